#include "BoardFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const char lockName[] = "program.lock";

QString namePrefix()
{
    return QCoreApplication::applicationName() + QLatin1Char('-');
}

// The lock in a folder of this user's, or an empty path when there is none: a folder without
// may be one that a program is still setting up. Links are not followed to find either.
QString lockIn(const QFileInfo &folder)
{
#ifdef Q_OS_UNIX
    if (folder.ownerId() != ::geteuid())
        return QString();
#endif
    const QFileInfo lock(QDir(folder.absoluteFilePath()).filePath(QLatin1String(lockName)));
    return !folder.isSymLink() && lock.isFile() && !lock.isSymLink() ? lock.absoluteFilePath()
                                                                     : QString();
}

// Removes the folders that killed or crashed programs of this user left.
void removeAbandonedFolders()
{
    const QFileInfoList folders
            = QDir::temp().entryInfoList({namePrefix() + QStringLiteral("??????")},
                                         QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &folder : folders) {
        const QString lockPath = lockIn(folder);
        if (lockPath.isEmpty())
            continue;
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        // The lock goes first, as it is inside. QDir::removeRecursively removes links, not
        // what they lead to.
        lock.unlock();
        QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

} // namespace

BoardFolder::BoardFolder()
    : m_folder(QDir::temp().filePath(namePrefix() + QStringLiteral("XXXXXX")))
    , m_lock(m_folder.filePath(QLatin1String(lockName)))
{
    // Only a process that is no longer running leaves a lock that may be taken over.
    m_lock.setStaleLockTime(0);
    m_lock.tryLock(0);
    removeAbandonedFolders();
}
