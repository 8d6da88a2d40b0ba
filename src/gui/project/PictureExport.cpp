#include "PictureExport.h"

#include "base/core/Dialogs.h"
#include "base/core/SafeFile.h"
#include "base/core/SafeFileDevice.h"
#include "base/project/PictureLimits.h"
#include "gui/workspace/ProgramPicture.h"

#include <QFileInfo>
#include <QPagedPaintDevice>

namespace {

QString pictureFilter()
{
    return QStringLiteral("PNG (*.png);;SVG (*.svg);;PDF (*.pdf)");
}

} // namespace

PictureExport::PictureExport(const Workspace &workspace)
    : m_workspace(workspace)
{}

void PictureExport::exportPicture(const QString &dialogStart)
{
    const QString title = tr("Экспорт картинки");
    const auto picture = std::make_shared<const ProgramPicture>(m_workspace);
    if (!hasBlocks(*picture, title))
        return;
    QString path = Dialogs::instance().saveFileName(title, dialogStart, pictureFilter());
    if (path.isEmpty())
        return;
    // A folder chosen is told as a folder, not written beside.
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty() && !QFileInfo(path).isDir()) {
        suffix = QStringLiteral("png");
        path += QStringLiteral(".png");
    }
    if (const std::optional<QString> problem = writeTargetProblem(path)) {
        Dialogs::instance().message({title, *problem, Dialogs::Icon::Warning});
        return;
    }
    const std::optional<PictureWriter::Format> format = formatOf(suffix, title);
    if (!format || !fits(*picture, *format, title))
        return;
    PictureWriter::Background background = PictureWriter::Background::White;
    if (*format == PictureWriter::Format::Png && !askBackground(background))
        return;
    PictureWriter writer(picture, *format, background);
    SafeFile file(path);
    QString failure;
    if (!file.open()) {
        failure = file.errorString();
    } else {
        SafeFileDevice device(file);
        if (!writer.write(device))
            failure = writer.errorString();
        else if (!file.commit())
            failure = file.errorString();
    }
    if (!failure.isEmpty())
        Dialogs::instance().message(
                {title, writeFailureText(path, failure), Dialogs::Icon::Warning});
}

void PictureExport::print()
{
    const QString title = tr("Печать");
    const ProgramPicture picture(m_workspace);
    if (!hasBlocks(picture, title))
        return;
    const int pages = PictureWriter::pdfPages(picture).split.pageCount();
    if (const std::optional<QString> refused = PictureLimits::print(pages)) {
        Dialogs::instance().message({title, *refused, Dialogs::Icon::Warning});
        return;
    }
    const auto blocks = picture.painter(BlockPainter::Slots::Drawn, 1);
    Dialogs::instance().print(title, [&](QPagedPaintDevice &device) {
        PictureWriter::paintPages(picture, *blocks, device);
    });
}

std::optional<PictureWriter::Format> PictureExport::formatOf(const QString &suffix,
                                                             const QString &title)
{
    if (suffix == QLatin1String("png"))
        return PictureWriter::Format::Png;
    if (suffix == QLatin1String("svg"))
        return PictureWriter::Format::Svg;
    if (suffix == QLatin1String("pdf"))
        return PictureWriter::Format::Pdf;
    Dialogs::instance().message({title,
                                 tr("Картинку можно сохранить в файл PNG, SVG или PDF: имя "
                                    "файла должно кончаться на .png, .svg или .pdf."),
                                 Dialogs::Icon::Warning});
    return std::nullopt;
}

bool PictureExport::fits(const ProgramPicture &picture,
                         PictureWriter::Format format,
                         const QString &title)
{
    if (format != PictureWriter::Format::Png)
        return true;
    const std::optional<QString> refused = PictureLimits::png(PictureWriter::pngSize(picture));
    if (refused)
        Dialogs::instance().message({title, *refused, Dialogs::Icon::Warning});
    return !refused;
}

bool PictureExport::hasBlocks(const ProgramPicture &picture, const QString &title) const
{
    if (!picture.isEmpty())
        return true;
    Dialogs::instance().message(
            {title, tr("На рабочем поле нет блоков."), Dialogs::Icon::Information});
    return false;
}

bool PictureExport::askBackground(PictureWriter::Background &background)
{
    const int answer = Dialogs::instance().ask(nullptr,
                                               tr("Экспорт картинки"),
                                               tr("Какой фон дать картинке?"),
                                               {tr("Белый"), tr("Прозрачный"), tr("Отмена")});
    if (answer != 0 && answer != 1)
        return false;
    background = answer == 0 ? PictureWriter::Background::White
                             : PictureWriter::Background::Transparent;
    return true;
}
