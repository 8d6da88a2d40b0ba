#include "PictureWriter.h"

#include "base/core/PngWriter.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/workspace/ProgramPicture.h"

#include <QBuffer>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <new>

namespace {

// Block geometry is measured in screen pixels at this resolution.
constexpr int screenDpi = 96;
// A strip of a PNG file, one step, holds at most this many rows, so that the steps come
// often however tall the picture...
constexpr int mostStripRows = 512;
// ...and at most this many bytes of pixels however wide it is: a row of the widest PNG
// (PngWriter::largestSide) takes 4 MB.
constexpr qint64 mostStripBytes = 64 << 20;
// The rows of an SVG file drawn in one step, some milliseconds of work.
constexpr int rowsPerStep = 100;
// PDF files are drawn at the resolution of Qt's PDF writer, finer than printers print.
constexpr int pdfResolution = 1200;

QPageLayout pdfLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       QPageLayout::Portrait,
                       QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// How Qt's SVG generator ends a file: the group of its first painter state, the document.
QByteArray svgEnd()
{
    return QByteArrayLiteral("</g>\n</svg>\n");
}

int stepsOf(int count, int perStep)
{
    return (count + perStep - 1) / perStep;
}

} // namespace

PictureWriter::PictureWriter(std::shared_ptr<const ProgramPicture> picture,
                             SlotStamps stamps,
                             Format format,
                             Background background)
    : m_picture(std::move(picture))
    , m_format(format)
    , m_background(background)
    , m_scale(stamps.scale())
    , m_blocks(std::make_unique<BlockPainter>(std::move(stamps)))
{}

PictureWriter::~PictureWriter() = default;

SlotStamps PictureWriter::stampsFor(Format format, double scale)
{
    if (format == Format::Png)
        return SlotStamps(BlockPainter::Slots::Pictures, scale);
    return SlotStamps(BlockPainter::Slots::Drawn, 1);
}

int PictureWriter::steps(const ProgramPicture &picture, Format format, double scale)
{
    switch (format) {
    case Format::Png: {
        const QSize png = pngSize(picture, scale);
        return stepsOf(png.height(), stripRows(png));
    }
    case Format::Svg:
        return stepsOf(picture.rowCount(), rowsPerStep);
    case Format::Pdf:
        return pdfPages(picture).split.pageCount();
    }
    return 0;
}

bool PictureWriter::write(QIODevice &device, const Step &step)
{
    // Qt's containers throw when memory runs out, which a worker must not pass on.
    try {
        switch (m_format) {
        case Format::Png:
            return writePng(device, step);
        case Format::Svg:
            return writeSvg(device, step);
        case Format::Pdf:
            return writePdf(device, step);
        }
    } catch (const std::bad_alloc &) {
        return fail(tr("Не хватает памяти, чтобы нарисовать картинку."));
    }
    return false;
}

QSize PictureWriter::pngSize(const ProgramPicture &picture, double scale)
{
    return BlockMetrics::scaled(picture.size(), scale);
}

int PictureWriter::stripRows(const QSize &png)
{
    const qint64 rowBytes = qint64(png.width()) * 4;
    return int(std::clamp<qint64>(mostStripBytes / rowBytes, 1, mostStripRows));
}

bool PictureWriter::writePng(QIODevice &device, const Step &step)
{
    const QSize size = pngSize(*m_picture, m_scale);
    // The printed size stays that of the screen.
    const int dotsPerMetre = qRound(screenDpi * m_scale / 0.0254);
    PngWriter png(device, size, dotsPerMetre, m_background == Background::Transparent);
    const int rows = stripRows(size);
    for (int top = 0, done = 0; top < size.height(); top += rows) {
        QImage strip(size.width(),
                     std::min(rows, size.height() - top),
                     QImage::Format_ARGB32_Premultiplied);
        if (strip.isNull())
            return fail(tr("Не хватает памяти, чтобы нарисовать картинку."));
        strip.fill(m_background == Background::White ? Qt::white : Qt::transparent);
        QPainter painter(&strip);
        painter.translate(0, -top);
        painter.scale(m_scale, m_scale);
        // A unit more each way, for the units that the strip's edges cut.
        m_picture->paintBand(painter,
                             *m_blocks,
                             int(top / m_scale) - 1,
                             int((top + strip.height()) / m_scale) + 1);
        painter.end();
        if (!png.write(strip))
            return fail(png.errorString());
        if (step && !step(++done))
            return false;
    }
    if (!png.finish())
        return fail(png.errorString());
    return true;
}

bool PictureWriter::writeSvg(QIODevice &device, const Step &step)
{
    // Qt's generator keeps the whole drawing in memory until it ends (1.6 GB for a
    // 50 000-block program). Each step is drawn by a generator of its own, and the
    // drawings are written under the header of one.
    const QByteArray end = svgEnd();
    const QByteArray header = svgOf(0, 0).chopped(end.size());
    if (device.write(header) != header.size())
        return fail(device.errorString());
    const int rows = m_picture->rowCount();
    for (int first = 0, done = 0; first < rows; first += rowsPerStep) {
        const QByteArray part = svgOf(first, std::min(first + rowsPerStep, rows));
        if (!part.startsWith(header) || !part.endsWith(end))
            return fail(tr("Картинку SVG не удалось собрать из частей."));
        const QByteArray drawing
                = part.mid(header.size(), part.size() - header.size() - end.size());
        if (device.write(drawing) != drawing.size())
            return fail(device.errorString());
        if (step && !step(++done))
            return false;
    }
    if (device.write(end) != end.size())
        return fail(device.errorString());
    return true;
}

QByteArray PictureWriter::svgOf(int first, int last) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(screenDpi);
    generator.setSize(m_picture->size());
    generator.setViewBox(QRect(QPoint(), m_picture->size()));
    generator.setTitle(QStringLiteral("Zolvex Studio"));
    QPainter painter(&generator);
    // With nothing drawn, not even the painter's first state shows.
    if (first < last)
        m_picture->paintRows(painter, *m_blocks, first, last);
    painter.end();
    return bytes;
}

bool PictureWriter::writePdf(QIODevice &device, const Step &step)
{
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Zolvex Studio"));
    writer.setResolution(pdfResolution);
    writer.setPageLayout(pdfLayout());
    bool stopped = false;
    const Step counted = [&](int done) {
        stopped = step && !step(done);
        return !stopped;
    };
    if (paintPages(*m_picture, *m_blocks, writer, counted) || stopped)
        return !stopped;
    return fail(tr("Страницы PDF не удалось нарисовать."));
}

PictureWriter::Pages
PictureWriter::pages(const ProgramPicture &picture, const QSize &size, int dotsPerInch)
{
    const double scale = std::min({dotsPerInch / double(screenDpi),
                                   size.width() / double(picture.size().width()),
                                   size.height() / double(PageSplit::tallest(picture.rows()))});
    return {scale, PageSplit(picture.rows(), std::max(1, int(size.height() / scale)))};
}

PictureWriter::Pages PictureWriter::pdfPages(const ProgramPicture &picture)
{
    return pages(picture, pdfLayout().paintRectPixels(pdfResolution).size(), pdfResolution);
}

bool PictureWriter::paintPages(const ProgramPicture &picture,
                               BlockPainter &blocks,
                               QPagedPaintDevice &device,
                               const Step &step)
{
    const Pages laid = pages(picture, QSize(device.width(), device.height()), device.logicalDpiX());
    const std::vector<int> &tops = laid.split.tops();
    QPainter painter(&device);
    if (!painter.isActive())
        return false;
    for (size_t page = 0; page < tops.size(); ++page) {
        if (page > 0 && !device.newPage())
            return false;
        const int bottom = page + 1 < tops.size() ? tops[page + 1] : picture.size().height();
        painter.save();
        painter.scale(laid.scale, laid.scale);
        painter.translate(0, -tops[page]);
        picture.paintPage(painter, blocks, tops[page], bottom);
        painter.restore();
        if (step && !step(int(page) + 1))
            return false;
    }
    return true;
}

bool PictureWriter::fail(const QString &error)
{
    m_error = error;
    return false;
}
