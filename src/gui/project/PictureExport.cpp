/*
 * Saves the workspace's picture as PNG, SVG or PDF without blocking the window, and prints it.
 * exportPicture() asks and checks, start() opens the file and the progress display, makeStamps()
 * prepares the slots in slices on the GUI thread, and a worker then writes the file. finish()
 * commits the result or reports the failure. m_writing holds the running export from start() to
 * finish(); while it is set, another export is refused.
 */
#include "PictureExport.h"

#include "base/core/Dialogs.h"
#include "base/core/SafeFile.h"
#include "base/core/SafeFileDevice.h"
#include "base/project/PictureLimits.h"
#include "gui/workspace/ProgramPicture.h"

#include <QDir>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QTimer>
#include <QtConcurrent>

#include <atomic>

namespace {

// How many stamps of slots are made in one go before the window has its turn: one takes
// some 60 µs, so these are a few milliseconds.
constexpr int stampsPerSlice = 50;

QString pictureFilter()
{
    return QStringLiteral("PNG (*.png);;SVG (*.svg);;PDF (*.pdf)");
}

} // namespace

// Everything a worker needs, taken on the GUI thread: the picture, and the stamps of its
// slots, made there a slice at a time. The file is put in place, or dropped, on the GUI
// thread again.
struct PictureExport::Writing
{
    // `fields` reads this->picture because the parameter of that name has been moved from by then;
    // `picture` must therefore stay declared before `fields`.
    Writing(const QString &title,
            const QString &path,
            std::shared_ptr<const ProgramPicture> picture,
            PictureWriter::Format format,
            PictureWriter::Background background)
        : title(title)
        , path(path)
        , picture(std::move(picture))
        , format(format)
        , background(background)
        , stamps(PictureWriter::stampsFor(format))
        , fields(this->picture->slotFields())
        , file(path)
    {}

    const QString title;
    const QString path;
    const std::shared_ptr<const ProgramPicture> picture;
    const PictureWriter::Format format;
    const PictureWriter::Background background;
    SlotStamps stamps;
    const std::vector<SlotStamps::Field> fields;
    size_t stamped = 0;
    std::unique_ptr<PictureWriter> writer;
    SafeFile file;
    std::unique_ptr<Dialogs::Progress> progress;
    // Atomic because the GUI thread sets it while the worker reads it.
    std::atomic<bool> cancelled{false};
};

PictureExport::PictureExport(const Workspace &workspace)
    : m_workspace(workspace)
{
    connect(&m_worker, &QFutureWatcherBase::finished, this, &PictureExport::finish);
}

// The worker uses both this object and m_writing, so it must have ended before they go. The flag
// makes its next progress report answer false, which shortens the wait.
PictureExport::~PictureExport()
{
    if (!m_writing)
        return;
    m_writing->cancelled = true;
    m_worker.waitForFinished();
}

// Returns without finished() when the user cancels or a check refuses; the signal comes only from
// start() and finish().
void PictureExport::exportPicture(const QString &dialogStart, QWidget *window)
{
    const QString title = tr("Экспорт картинки");
    if (m_writing) {
        Dialogs::instance().message(
                {title,
                 tr("Картинка ещё сохраняется в файл %1. Дождитесь конца или отмените её.")
                         .arg(QDir::toNativeSeparators(m_writing->path)),
                 Dialogs::Icon::Information});
        return;
    }
    const auto picture = std::make_shared<const ProgramPicture>(m_workspace);
    if (!hasBlocks(*picture, title))
        return;
    QString path = Dialogs::instance().saveFileName(title, dialogStart, pictureFilter());
    if (path.isEmpty())
        return;
    // A folder chosen is told as a folder, not written beside.
    QString suffix = QFileInfo(path).suffix().toLower();
    // "plan" becomes "plan.png", while "my.plan" keeps its suffix and is refused by formatOf().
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
    start(std::make_unique<Writing>(title, path, picture, *format, background), window);
}

void PictureExport::start(std::unique_ptr<Writing> writing, QWidget *window)
{
    // Opened before m_writing is set, so a failure leaves no export running.
    if (!writing->file.open()) {
        Dialogs::instance().message({writing->title,
                                     writeFailureText(writing->path, writing->file.errorString()),
                                     Dialogs::Icon::Warning});
        emit finished();
        return;
    }
    m_writing = std::move(writing);
    Writing &running = *m_writing;
    // One scale serves both stages: 120 fields and 30 writer steps make 150, the stamps fill it to
    // 120, and the writer's step 10 then shows as 130.
    const int steps
            = int(running.fields.size()) + PictureWriter::steps(*running.picture, running.format);
    running.progress = Dialogs::instance().progress(
            {running.title,
             tr("Картинка сохраняется в файл\n%1").arg(QDir::toNativeSeparators(running.path)),
             steps,
             QCoreApplication::translate("QMessageBox", "Отмена"),
             window},
            [&running] { running.cancelled = true; });
    makeStamps();
}

// Runs again from the event loop until the fields are used up, looking for a cancel before each
// slice. With one stamp per field, 120 fields take slices of 50, 50 and 20, and the last call goes
// on to start the worker.
void PictureExport::makeStamps()
{
    Writing &running = *m_writing;
    if (running.cancelled) {
        finish();
        return;
    }
    // A field is a widget, made on this thread: with thousands of different slots, the
    // window has its turn between slices.
    for (int made = 0; running.stamped < running.fields.size() && made < stampsPerSlice;)
        made += running.stamps.add(running.fields[running.stamped++]);
    running.progress->setDone(int(running.stamped));
    if (running.stamped < running.fields.size()) {
        QTimer::singleShot(0, this, &PictureExport::makeStamps);
        return;
    }
    // The stamps are moved into the writer, so running.stamps must not be used after this.
    running.writer = std::make_unique<PictureWriter>(
            running.picture, std::move(running.stamps), running.format, running.background);
    const int stamped = int(running.stamped);
    m_worker.setFuture(QtConcurrent::run([this, &running, stamped] {
        SafeFileDevice device(running.file);
        return running.writer->write(device, [this, &running, stamped](int done) {
            // Progress is shown by the GUI thread, so the worker only posts the number to it.
            QMetaObject::invokeMethod(
                    this,
                    [this, done = stamped + done] {
                        // A posted call can arrive after finish() has emptied m_writing.
                        if (m_writing)
                            m_writing->progress->setDone(done);
                    },
                    Qt::QueuedConnection);
            return !running.cancelled;
        });
    }));
}

// Reached from the watcher when the worker ends, or straight from makeStamps() on a cancel. Taking
// m_writing out first lets a receiver of finished() start the next export.
void PictureExport::finish()
{
    const std::unique_ptr<Writing> writing = std::move(m_writing);
    writing->progress.reset();
    // Must come before result(): after a cancel in makeStamps() the watcher has no future from
    // this export. A cancelled file is never committed.
    if (!writing->cancelled) {
        QString failure;
        if (!m_worker.result())
            failure = writing->writer->errorString();
        else if (!writing->file.commit())
            failure = writing->file.errorString();
        if (!failure.isEmpty())
            Dialogs::instance().message({writing->title,
                                         writeFailureText(writing->path, failure),
                                         Dialogs::Icon::Warning});
    }
    emit finished();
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
    // The function borrows the local picture and painter by reference, so it may be called only
    // while print() runs.
    Dialogs::instance().print(title, [&](QPagedPaintDevice &device) {
        PictureWriter::paintPages(picture, *blocks, device);
    });
}

// Expects the suffix in lower case, as exportPicture() passes it. It tells the user about an
// unknown one itself, so the caller just stops.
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
    // Only PNG is checked against a pixel size; the other formats pass.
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
    // The answer is the button's position: 0 is white, 1 transparent. Anything else counts as a
    // cancel and leaves `background` as it was.
    if (answer != 0 && answer != 1)
        return false;
    background = answer == 0 ? PictureWriter::Background::White
                             : PictureWriter::Background::Transparent;
    return true;
}
