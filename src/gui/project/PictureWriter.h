#pragma once

#include "base/core/PageSplit.h"

#include <QCoreApplication>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class BlockPainter;
class ProgramPicture;
class QIODevice;
class QPagedPaintDevice;

// Writes a picture of the program as a PNG, SVG or PDF file. It is made on the GUI thread,
// where the stamps of the picture's slots are made, and may then write on any thread:
// what it draws was copied out of the program beforehand. It writes in steps, after each
// of which it asks whether to go on.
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

    // A PNG is drawn `scale` device pixels a unit.
    PictureWriter(std::shared_ptr<const ProgramPicture> picture,
                  Format format,
                  Background background = Background::White,
                  double scale = pngScale);
    ~PictureWriter();

    // How many steps write() takes.
    int steps() const { return m_steps; }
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
    int stripRows() const;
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
    int m_steps = 0;
    QString m_error;
};
