/*
 * Makes FIFOs and devices with POSIX calls, checks later that they are still there, and runs work
 * that could block on them in a forked child with a deadline. The device and linked values listed
 * by specialFileKinds() are the ones makeSpecialFile() chooses by.
 */
#include "SpecialFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

} // namespace

bool makeFifo(const QString &path)
{
    return ::mkfifo(native(path).constData(), 0600) == 0;
}

bool makeDevice(const QString &path, const QString &device)
{
    struct stat info = {};
    if (::stat(native(device).constData(), &info) != 0)
        return false;
    // Making a device node needs root; st_mode carries its type and permissions, st_rdev its
    // device numbers.
    if (::geteuid() == 0)
        return ::mknod(native(path).constData(), info.st_mode, info.st_rdev) == 0;
    return QFile::link(device, path);
}

QList<SpecialFileKind> specialFileKinds()
{
    const QString zero = QStringLiteral("/dev/zero");
    return {{"FIFO", QString(), false},
            {"endless device", zero, false},
            {"link to a FIFO", QString(), true},
            {"link to an endless device", zero, true}};
}

bool makeSpecialFile(const QString &path, const QString &device, bool linked)
{
    if (!linked)
        return device.isEmpty() ? makeFifo(path) : makeDevice(path, device);
    const QString fifo = path + QStringLiteral(".fifo");
    return (device.isEmpty() ? makeFifo(fifo) && QFile::link(fifo, path)
                             : QFile::link(device, path));
}

bool isSpecial(const QString &path)
{
    // stat() follows links, so a link to a FIFO passes and a regular file put in its place does
    // not.
    struct stat info = {};
    return ::stat(native(path).constData(), &info) == 0
           && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode));
}

std::optional<int> resultInChild(const std::function<int()> &work, int timeoutMs)
{
    const pid_t child = ::fork();
    // _exit() skips the exit handlers inherited from the parent. A result of 256 would arrive as
    // 0.
    if (child == 0)
        ::_exit(work() & 0xff);
    if (child < 0)
        return std::nullopt;
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    // With WNOHANG, 0 means the child still runs.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (clock.elapsed() > timeoutMs) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        QThread::msleep(10);
    }
    // A child ended by a signal also answers nothing, like a timeout.
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}
