#include "PictureExport.h"

#include "base/core/Dialogs.h"
#include "base/core/SafeFile.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/workspace/ProgramPicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>

namespace {

// Block geometry is measured in screen pixels at this resolution.
constexpr int screenDpi = 96;

QString pictureFilter()
{
    return QStringLiteral("PNG (*.png);;SVG (*.svg);;PDF (*.pdf)");
}

// How a picture lies on pages of `size` device pixels at `dotsPerInch`: at the size it has
// on the screen, scaled down when it is wider than a page or one of its blocks is taller.
struct Pages
{
    double scale;
    PageSplit split;
};

Pages pagesFor(const ProgramPicture &picture, const QSize &size, int dotsPerInch)
{
    const double scale = std::min({dotsPerInch / double(screenDpi),
                                   size.width() / double(picture.size().width()),
                                   size.height() / double(PageSplit::tallest(picture.rows()))});
    return {scale, PageSplit(picture.rows(), std::max(1, int(size.height() / scale)))};
}

} // namespace

PictureExport::PictureExport(const Workspace &workspace)
    : m_workspace(workspace)
{}

void PictureExport::exportPicture(const QString &dialogStart)
{
    const QString title = tr("Экспорт картинки");
    const ProgramPicture picture(m_workspace);
    if (!hasBlocks(picture, title))
        return;
    QString path = Dialogs::instance().saveFileName(title, dialogStart, pictureFilter());
    if (path.isEmpty())
        return;
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty()) {
        suffix = QStringLiteral("png");
        path += QStringLiteral(".png");
    }
    const QByteArray data = encode(picture, suffix, title);
    if (data.isEmpty())
        return;
    QString errorText;
    if (!writeFileAtomically(path, data, errorText))
        Dialogs::instance().message(
                {title, writeFailureText(path, errorText), Dialogs::Icon::Warning});
}

void PictureExport::print()
{
    const QString title = tr("Печать");
    const ProgramPicture picture(m_workspace);
    if (!hasBlocks(picture, title))
        return;
    Dialogs::instance().print(
            title, [&picture](QPagedPaintDevice &device) { paintPages(picture, device); });
}

QByteArray
PictureExport::encode(const ProgramPicture &picture, const QString &suffix, const QString &title)
{
    if (suffix == QLatin1String("svg"))
        return svg(picture);
    if (suffix == QLatin1String("pdf"))
        return pdf(picture);
    if (suffix == QLatin1String("png")) {
        Background background = Background::White;
        return askBackground(background) ? png(picture, background) : QByteArray();
    }
    Dialogs::instance().message({title,
                                 tr("Картинку можно сохранить в файл PNG, SVG или PDF: имя "
                                    "файла должно кончаться на .png, .svg или .pdf."),
                                 Dialogs::Icon::Warning});
    return QByteArray();
}

bool PictureExport::hasBlocks(const ProgramPicture &picture, const QString &title) const
{
    if (!picture.isEmpty())
        return true;
    Dialogs::instance().message(
            {title, tr("На рабочем поле нет блоков."), Dialogs::Icon::Information});
    return false;
}

bool PictureExport::askBackground(Background &background)
{
    const int answer = Dialogs::instance().ask(nullptr,
                                               tr("Экспорт картинки"),
                                               tr("Какой фон дать картинке?"),
                                               {tr("Белый"), tr("Прозрачный"), tr("Отмена")});
    if (answer != 0 && answer != 1)
        return false;
    background = answer == 0 ? Background::White : Background::Transparent;
    return true;
}

QImage PictureExport::image(const ProgramPicture &picture, double scale, Background background)
{
    const auto blocks = picture.painter(BlockPainter::Slots::Pictures, scale);
    QImage image(BlockMetrics::scaled(picture.size(), scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(background == Background::White ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    picture.paint(painter, *blocks);
    return image;
}

QByteArray PictureExport::png(const ProgramPicture &picture, Background background)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImage picturePixels = image(picture, pngScale, background);
    // The printed size stays that of the screen.
    const int dotsPerMetre = qRound(screenDpi * pngScale / 0.0254);
    picturePixels.setDotsPerMeterX(dotsPerMetre);
    picturePixels.setDotsPerMeterY(dotsPerMetre);
    picturePixels.save(&buffer, "PNG");
    return bytes;
}

QByteArray PictureExport::svg(const ProgramPicture &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(screenDpi);
    generator.setSize(picture.size());
    generator.setViewBox(QRect(QPoint(), picture.size()));
    generator.setTitle(QStringLiteral("Zolvex Studio"));
    const auto blocks = picture.painter(BlockPainter::Slots::Drawn, 1);
    QPainter painter(&generator);
    picture.paint(painter, *blocks);
    painter.end();
    return bytes;
}

QByteArray PictureExport::pdf(const ProgramPicture &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Zolvex Studio"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    paintPages(picture, writer);
    return bytes;
}

void PictureExport::paintPages(const ProgramPicture &picture, QPagedPaintDevice &device)
{
    const Pages pages
            = pagesFor(picture, QSize(device.width(), device.height()), device.logicalDpiX());
    const auto blocks = picture.painter(BlockPainter::Slots::Drawn, pages.scale);
    const std::vector<int> &tops = pages.split.tops();
    QPainter painter(&device);
    for (size_t page = 0; page < tops.size(); ++page) {
        if (page > 0)
            device.newPage();
        const int bottom = page + 1 < tops.size() ? tops[page + 1] : picture.size().height();
        painter.save();
        painter.scale(pages.scale, pages.scale);
        painter.translate(0, -tops[page]);
        picture.paintPage(painter, *blocks, tops[page], bottom);
        painter.restore();
    }
}
