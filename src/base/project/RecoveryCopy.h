#pragma once

#include "base/workspace/Workspace.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class ProgramSnapshot;
class QWidget;

// Keeps a copy of the unsaved program in the recovery folder, so that a crash, a kill or
// a power cut loses at most the last few seconds of work. Every running program has its
// own copy, named after its session and guarded by a lock file that dies with the
// process: a copy whose lock can be taken was left by a program that did not end cleanly.
class RecoveryCopy : public QObject
{
    Q_OBJECT

public:
    // A copy left behind by a session that ended without cleaning up.
    struct Orphan
    {
        QString session;
        QString projectPath; // empty for a project that was never saved
        QDateTime written;
    };

    // Answers whether the user is in the middle of a gesture, which a write would stall.
    using Busy = std::function<bool()>;
    // Milliseconds on a clock that never jumps; the waits before a write are measured on it.
    using Clock = std::function<qint64()>;
    static qint64 steadyClock();

    // The copy follows the reports of `workspace`: every change of an unsaved program that
    // the copy holds (re)starts the wait before the copy is written; a program with nothing
    // unsaved needs no copy.
    RecoveryCopy(const QString &folder, Workspace &workspace, Busy busy, Clock clock = steadyClock);
    // A clean end: the copy is no longer needed.
    ~RecoveryCopy() override;

    // The project that the program is the work of; empty for a new one.
    void setProjectPath(const QString &projectPath);
    // Writes the copy at once; false when it cannot be written. The first failure of the
    // session is logged and told to the user, who would otherwise trust in a copy that
    // is not there.
    bool writeNow();
    // Takes the program as it is now and writes it on a worker thread, so that the window
    // waits neither for the file's text nor for the disk; a failure is told as writeNow()
    // tells it.
    void writeInBackground();

    // Opens the copy at `copyPath` as unsaved changes to the project at `projectPath`, or
    // as a new project when that is empty; false when it could not be opened.
    using Restore = std::function<bool(const QString &copyPath, const QString &projectPath)>;
    // Offers the newest orphan through the dialogs seam: the one of `projectPath` when a
    // project was opened, any one otherwise.
    void offerRestore(const Restore &restore, const QString &projectPath, QWidget *parent);

    QString copyPath() const { return copyPath(m_session); }

private:
    QString copyPath(const QString &session) const;
    QString originPath(const QString &session) const;
    QString lockPath(const QString &session) const;
    std::optional<Orphan> claimNewestOrphan(const QString &projectPath);
    Orphan orphan(const QString &session) const;
    void tellWriteFailure(const QString &error);
    void follow(Workspace::Changes what);
    // The program has changed since the copy was taken.
    void fallBehind();
    void restore(const Restore &restore, const Orphan &orphan);
    void release(const Orphan &orphan, bool remove);
    void discard();
    void schedule();
    void writeWhenIdle();
    // What the copy and its origin file hold, taken as the program is now: nothing
    // changes it under a worker that writes it.
    struct Snapshot
    {
        std::shared_ptr<const ProgramSnapshot> program;
        QByteArray origin;
    };
    Snapshot snapshot();
    // Writes both files; the system's reason when one cannot be written.
    static std::optional<QString> write(const QString &folder,
                                        const QString &originPath,
                                        const QString &copyPath,
                                        const Snapshot &snapshot);
    void written(const std::optional<QString> &failure, qint64 started);
    // Lets a write under way finish: nothing may write the copy after it is removed.
    void finishBackgroundWrite();

    const QString m_folder;
    Workspace &m_workspace;
    Busy m_busy;
    Clock m_clock;
    const QString m_session;
    QLockFile m_lock;
    // The lock of an orphan being offered, so that two programs starting at once never
    // offer the same work.
    std::unique_ptr<QLockFile> m_claimed;
    QTimer m_timer;
    // The write under way on a worker, with the reason it failed if it did.
    QFutureWatcher<std::optional<QString>> m_writing;
    bool m_writeUnderWay = false;
    qint64 m_writeStarted = 0;
    QString m_projectPath;
    // When the first change that no copy holds yet was seen; bounds how long a busy user
    // waits.
    std::optional<qint64> m_pendingSince;
    std::optional<qint64> m_lastWrite;
    qint64 m_writeCost = 0;
    bool m_written = false;
    bool m_failureTold = false;
};
