#pragma once

#include "base/core/PngWriter.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <optional>

// How large a picture of the program may be for each way of keeping it, each limit with
// its reason: what goes beyond is refused before anything is drawn, with what to do
// instead. The memory a picture takes while it is written is bounded apart from these:
// a PNG is drawn a strip at a time, SVG and PDF files are written as they are drawn.
// SVG and PDF have no limit of their own that a program reaches: single-precision viewers
// place SVG shapes exactly up to 16 777 216 units, and a 50 000-block program is 2.2
// million tall; a PDF reader takes 8 388 607 objects (PDF 1.4), and Qt's writer takes
// five a page.
class PictureLimits
{
    Q_DECLARE_TR_FUNCTIONS(PictureLimits)

public:
    // Qt's raster painter draws nothing farther than this from an image's left edge (its
    // device coordinates are 16-bit); a PNG is drawn in strips, so only its width is bound.
    static constexpr int widestPng = 32767;
    // libpng, with which Qt and most programs read PNG files, refuses taller images.
    static constexpr int tallestPng = PngWriter::largestSide;
    // Qt's print preview draws every page on the window's thread before it shows one and
    // keeps them all: about 1.3 ms and 100 KB a page, measured on a 5 000-block program,
    // so that these pages take a third of a second and 25 MB.
    static constexpr int mostPrintedPages = 250;

    // Why a PNG of `pixels` cannot be written; nothing when it can.
    static std::optional<QString> png(const QSize &pixels);
    // Why `pages` cannot be printed; nothing when they can.
    static std::optional<QString> print(int pages);
};
