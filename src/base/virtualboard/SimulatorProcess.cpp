#include "SimulatorProcess.h"

#ifdef Q_OS_LINUX
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

SimulatorProcess::SimulatorProcess(int serialLine, QObject *parent)
    : ToolchainProcess(parent)
    , m_serialLine(serialLine)
{}

// Runs in the child between fork and exec.
void SimulatorProcess::setupChildProcess()
{
    ToolchainProcess::setupChildProcess();
#ifdef Q_OS_LINUX
    // A program that crashes or is killed cannot end its simulator itself.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (m_serialLine == serialDescriptor)
        ::fcntl(m_serialLine, F_SETFD, 0);
    else if (m_serialLine >= 0)
        ::dup2(m_serialLine, serialDescriptor);
#endif
}
