#pragma once

#include "base/core/PageSplit.h"
#include "gui/blocks/SlotStamps.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class BlockPainter;
class ProgramPicture;
class QIODevice;
class QPagedPaintDevice;

// Writes a picture of the program as a PNG, SVG or PDF file, on any thread: what it draws
// was copied out of the program, and the stamps of the picture's slots were made, on the
// GUI thread beforehand. It writes in steps, after each of which it asks whether to go on.
class PictureWriter
{
    Q_DECLARE_TR_FUNCTIONS(PictureWriter)

public:
    enum class Format { Png, Svg, Pdf };
    enum class Background { White, Transparent };
    // Told how many steps are done; answers whether to go on.
    using Step = std::function<bool(int done)>;
    // PNG files are made at twice the screen's resolution, sharp on a projector and on paper.
    static constexpr double pngScale = 2;

    // How a picture lies on pages: `scale` device pixels a unit, and where the pages begin.
    struct Pages
    {
        double scale;
        PageSplit split;
    };

    // Draws the picture with `stamps` made for it (a PNG at their scale).
    PictureWriter(std::shared_ptr<const ProgramPicture> picture,
                  SlotStamps stamps,
                  Format format,
                  Background background = Background::White);
    ~PictureWriter();

    // The stamps a picture in `format` is drawn with, none made yet: a PNG `scale` device
    // pixels a unit.
    static SlotStamps stampsFor(Format format, double scale = pngScale);
    // How many steps writing the picture takes.
    static int steps(const ProgramPicture &picture, Format format, double scale = pngScale);
    // Writes the file into `device`; false when a step said to stop or the picture could
    // not be made, which errorString() then tells. The device's own failures are its to
    // tell.
    bool write(QIODevice &device, const Step &step = {});
    QString errorString() const { return m_error; }

    // The size of a PNG of the picture, drawn `scale` device pixels a unit.
    static QSize pngSize(const ProgramPicture &picture, double scale = pngScale);
    // The picture on sheets of `size` device pixels at `dotsPerInch`: at the size it has on
    // the screen, scaled down when it is wider than a sheet or one of its blocks is taller.
    static Pages pages(const ProgramPicture &picture, const QSize &size, int dotsPerInch);
    // The pages of a PDF file: A4 sheets with margins of 15 mm.
    static Pages pdfPages(const ProgramPicture &picture);
    // Draws the picture on the pages of `device`.
    static bool paintPages(const ProgramPicture &picture,
                           BlockPainter &blocks,
                           QPagedPaintDevice &device,
                           const Step &step = {});

private:
    static int stripRows(const QSize &png);
    bool writePng(QIODevice &device, const Step &step);
    bool writeSvg(QIODevice &device, const Step &step);
    // A whole SVG file of the rows from `first` to before `last`; with none, its header
    // and its end.
    QByteArray svgOf(int first, int last) const;
    bool writePdf(QIODevice &device, const Step &step);
    bool fail(const QString &error);

    const std::shared_ptr<const ProgramPicture> m_picture;
    const Format m_format;
    const Background m_background;
    const double m_scale;
    const std::unique_ptr<BlockPainter> m_blocks;
    QString m_error;
};
