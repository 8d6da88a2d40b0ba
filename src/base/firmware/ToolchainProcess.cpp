#include "ToolchainProcess.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif

ToolchainProcess::ToolchainProcess(QObject *parent)
    : QProcess(parent)
{}

// Every process of the group is asked to end and tidies up on its own (the compiler
// removes its half-written output), while the leader is ended at once, so that reaping it
// takes no time: the window never waits for the toolchain to finish.
ToolchainProcess::~ToolchainProcess()
{
    if (state() == NotRunning)
        return;
#ifdef Q_OS_UNIX
    signalGroup(SIGTERM);
#endif
    kill();
    waitForFinished();
}

void ToolchainProcess::endTree()
{
#ifdef Q_OS_UNIX
    signalGroup(SIGKILL);
#else
    kill();
#endif
}

QString ToolchainProcess::missingProgram() const
{
    QFile launcher(program());
    if (!QFileInfo(launcher).isExecutable() || !launcher.open(QIODevice::ReadOnly))
        return program();
    const QByteArray firstLine = launcher.readLine().trimmed();
    if (!firstLine.startsWith("#!"))
        return program();
    const QString interpreter = QFile::decodeName(firstLine.mid(2).simplified().split(' ').first());
    return QFileInfo(interpreter).isExecutable() ? program() : interpreter;
}

// Runs in the child between fork and exec: the child leads a new group, whose id is its
// process id.
void ToolchainProcess::setupChildProcess()
{
#ifdef Q_OS_UNIX
    ::setpgid(0, 0);
#endif
}

#ifdef Q_OS_UNIX
void ToolchainProcess::signalGroup(int signal)
{
    // A group id of 0 or 1 would reach this program's own group or every process.
    const qint64 pid = processId();
    if (state() != NotRunning && pid > 1)
        ::kill(-pid_t(pid), signal);
}
#endif
