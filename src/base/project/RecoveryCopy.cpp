#include "RecoveryCopy.h"

#include "ProgramSnapshot.h"
#include "SketchWriter.h"
#include "base/core/Dialogs.h"
#include "base/core/SafeFile.h"
#include "base/core/SpecialFiles.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QtConcurrent>

#include <algorithm>

namespace {

// The copy is written this long after the last change, so that a gesture or a burst of
// typing costs one write...
constexpr qint64 quietTime = 3000;
// ...but a user who never pauses still gets one this often.
constexpr qint64 longestWait = 30000;
// Writing may take at most one part in this many of the time, however large the program.
constexpr qint64 costFactor = 50;
// How soon to look again when the time to write comes while the mouse button is down.
constexpr qint64 gestureRetry = 500;

const QString projectKey = QStringLiteral("project");

bool samePath(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    if (!canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath())
        return true;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
           == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// The folder is read before the window appears: a FIFO there would block the start for
// ever, and a device such as /dev/zero never ends. Such a file counts as missing.
bool ignoredAsSpecial(const QString &path)
{
    if (!isSpecialFile(path))
        return false;
    qWarning() << "Recovery folder: not a regular file, ignored: " << path;
    return true;
}

QString sessionName()
{
    return QStringLiteral("%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

qint64 RecoveryCopy::steadyClock()
{
    return QDeadlineTimer::current().deadline();
}

RecoveryCopy::RecoveryCopy(const QString &folder, Workspace &workspace, Busy busy, Clock clock)
    : m_folder(folder)
    , m_workspace(workspace)
    , m_busy(std::move(busy))
    , m_clock(std::move(clock))
    , m_session(sessionName())
    , m_lock(lockPath(m_session))
{
    QDir().mkpath(m_folder);
    // Only a process that is no longer running leaves a lock that may be taken over.
    m_lock.setStaleLockTime(0);
    if (!m_lock.tryLock(0))
        qWarning() << "Recovery folder cannot be locked: " << m_folder;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopy::writeWhenIdle);
    connect(&m_writing, &QFutureWatcherBase::finished, this, [this] {
        if (std::exchange(m_writeUnderWay, false))
            written(m_writing.result(), m_writeStarted);
    });
    connect(&workspace, &Workspace::changed, this, &RecoveryCopy::follow);
}

RecoveryCopy::~RecoveryCopy()
{
    discard();
}

QString RecoveryCopy::copyPath(const QString &session) const
{
    return QDir(m_folder).filePath(session + QStringLiteral(".zvx"));
}

QString RecoveryCopy::originPath(const QString &session) const
{
    return QDir(m_folder).filePath(session + QStringLiteral(".json"));
}

QString RecoveryCopy::lockPath(const QString &session) const
{
    return QDir(m_folder).filePath(session + QStringLiteral(".lock"));
}

void RecoveryCopy::setProjectPath(const QString &projectPath)
{
    if (projectPath == m_projectPath)
        return;
    m_projectPath = projectPath;
    // The copy's origin names the project.
    fallBehind();
}

void RecoveryCopy::follow(Workspace::Changes what)
{
    // Every step of the history, and every undo and redo, is reported as History: a drop
    // that only moves a stack is a step, though it changes no block. Blocks also brings the
    // text being typed into a slot, shown before its step is recorded. A pan, a selection or
    // a mark is nothing the copy holds.
    if (what & (Workspace::Change::Blocks | Workspace::Change::History))
        fallBehind();
}

void RecoveryCopy::fallBehind()
{
    if (!m_workspace.isModified()) {
        discard();
        return;
    }
    if (!m_pendingSince)
        m_pendingSince = m_clock();
    schedule();
}

void RecoveryCopy::schedule()
{
    const qint64 now = m_clock();
    qint64 wait = std::min(quietTime, longestWait - (now - *m_pendingSince));
    if (m_lastWrite)
        wait = std::max(wait, costFactor * m_writeCost - (now - *m_lastWrite));
    m_timer.start(int(std::max<qint64>(wait, 0)));
}

void RecoveryCopy::writeWhenIdle()
{
    // A large program takes a moment to write: never in the middle of a drag.
    if (m_busy())
        m_timer.start(int(gestureRetry));
    else
        writeInBackground();
}

bool RecoveryCopy::writeNow()
{
    finishBackgroundWrite();
    m_timer.stop();
    const qint64 started = m_clock();
    const std::optional<QString> failure
            = write(m_folder, originPath(m_session), copyPath(), snapshot());
    written(failure, started);
    return !failure;
}

void RecoveryCopy::writeInBackground()
{
    // One write at a time; the next is due when this one is done.
    if (m_writeUnderWay) {
        m_timer.start(int(gestureRetry));
        return;
    }
    m_timer.stop();
    m_writeStarted = m_clock();
    m_writeUnderWay = true;
    // The worker gets a snapshot of its own, which nothing changes under it.
    m_writing.setFuture(QtConcurrent::run(
            &RecoveryCopy::write, m_folder, originPath(m_session), copyPath(), snapshot()));
}

RecoveryCopy::Snapshot RecoveryCopy::snapshot()
{
    // From here on, changes are new to the copy.
    m_pendingSince.reset();
    return {std::make_shared<const ProgramSnapshot>(m_workspace),
            QJsonDocument(QJsonObject{{projectKey, m_projectPath}}).toJson(QJsonDocument::Compact)};
}

std::optional<QString> RecoveryCopy::write(const QString &folder,
                                           const QString &originPath,
                                           const QString &copyPath,
                                           const Snapshot &snapshot)
{
    QDir().mkpath(folder);
    QString error;
    if (!writeFileAtomically(originPath, snapshot.origin, error))
        return error;
    return SketchWriter::writeSnapshot(*snapshot.program, copyPath);
}

void RecoveryCopy::written(const std::optional<QString> &failure, qint64 started)
{
    m_lastWrite = m_clock();
    m_writeCost = *m_lastWrite - started;
    if (!failure) {
        m_written = true;
        return;
    }
    // Told once a session: the program goes on, and every later change tries again.
    if (!m_failureTold)
        tellWriteFailure(*failure);
}

void RecoveryCopy::finishBackgroundWrite()
{
    if (!std::exchange(m_writeUnderWay, false))
        return;
    m_writing.waitForFinished();
    written(m_writing.result(), m_writeStarted);
}

void RecoveryCopy::tellWriteFailure(const QString &error)
{
    // Set before the box, whose event loop may bring the next failed attempt.
    m_failureTold = true;
    qWarning() << "Recovery copy not written: " << copyPath() << error;
    Dialogs::instance().message(
            {tr("Копия для восстановления"),
             tr("Несохраненная работа не защищена: копию для ее восстановления после сбоя не "
                "удается записать в папку\n%1\n\n%2\n\nСохраняйте проект, чтобы не потерять "
                "изменения.")
                     .arg(QDir::toNativeSeparators(m_folder), error),
             Dialogs::Icon::Warning});
}

void RecoveryCopy::discard()
{
    finishBackgroundWrite();
    m_timer.stop();
    m_pendingSince.reset();
    if (!m_written)
        return;
    QFile::remove(copyPath());
    QFile::remove(originPath(m_session));
    m_written = false;
}

RecoveryCopy::Orphan RecoveryCopy::orphan(const QString &session) const
{
    QFile origin(originPath(session));
    QString projectPath;
    if (!ignoredAsSpecial(originPath(session)) && origin.open(QIODevice::ReadOnly))
        projectPath = QJsonDocument::fromJson(origin.read(1 << 16))
                              .object()
                              .value(projectKey)
                              .toString();
    return Orphan{session, projectPath, QFileInfo(copyPath(session)).lastModified()};
}

std::optional<RecoveryCopy::Orphan> RecoveryCopy::claimNewestOrphan(const QString &projectPath)
{
    const QFileInfoList copies
            = QDir(m_folder).entryInfoList({QStringLiteral("*.zvx")}, QDir::Files, QDir::Time);
    for (const QFileInfo &copy : copies) {
        const QString session = copy.completeBaseName();
        // A lock that is no file cannot tell whether its program still runs.
        if (session == m_session || ignoredAsSpecial(copy.filePath())
            || ignoredAsSpecial(lockPath(session)))
            continue;
        auto lock = std::make_unique<QLockFile>(lockPath(session));
        lock->setStaleLockTime(0);
        // A lock that cannot be taken belongs to a program that is still running.
        if (!lock->tryLock(0))
            continue;
        Orphan found = orphan(session);
        if (projectPath.isEmpty() || samePath(found.projectPath, projectPath)) {
            m_claimed = std::move(lock);
            return found;
        }
    }
    return std::nullopt;
}

void RecoveryCopy::offerRestore(const Restore &restore,
                                const QString &projectPath,
                                QWidget *parent)
{
    const std::optional<Orphan> found = claimNewestOrphan(projectPath);
    if (!found)
        return;
    const QString when = QLocale().toString(found->written, QLocale::ShortFormat);
    const QString text = found->projectPath.isEmpty()
                                 ? tr("Программа завершилась, не сохранив новый проект (последнее "
                                      "изменение: %1).\n\nВосстановить его?")
                                           .arg(when)
                                 : tr("Программа завершилась, не сохранив изменения проекта\n%1\n"
                                      "(последнее изменение: %2).\n\nВосстановить их?")
                                           .arg(QDir::toNativeSeparators(found->projectPath), when);
    const int answer = Dialogs::instance().ask(
            parent,
            tr("Восстановление работы"),
            text,
            {tr("Восстановить"), tr("Не восстанавливать"), tr("Спросить позже")});
    if (answer == 0)
        this->restore(restore, *found);
    else
        release(*found, answer == 1);
}

void RecoveryCopy::restore(const Restore &restore, const Orphan &orphan)
{
    if (!restore(copyPath(orphan.session), orphan.projectPath)) {
        release(orphan, false);
        return;
    }
    m_projectPath = orphan.projectPath;
    // The work now lives in this program's copy; the old one goes once that is written.
    release(orphan, writeNow());
}

void RecoveryCopy::release(const Orphan &orphan, bool remove)
{
    if (remove) {
        QFile::remove(copyPath(orphan.session));
        QFile::remove(originPath(orphan.session));
    }
    m_claimed.reset();
}
