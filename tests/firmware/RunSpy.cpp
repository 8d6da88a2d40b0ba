/*
 * Collects a run's signals from construction on, so the spy must exist before the run starts.
 */
#include "RunSpy.h"

#include "base/firmware/ToolchainRun.h"

RunSpy::RunSpy(ToolchainRun *run)
    : m_progress(run, &ToolchainRun::progressUpdated)
    , m_finished(run, &ToolchainRun::uploadFinished)
{}

bool RunSpy::waitForEnd(int timeoutMs)
{
    // QSignalSpy::wait waits for a new signal, so a run that has already ended is checked first.
    return finished() || m_finished.wait(timeoutMs);
}

int RunSpy::exitCode() const
{
    // Needs at least one finished run; after several, the latest counts.
    return m_finished.constLast().constFirst().toInt();
}

QList<int> RunSpy::progress() const
{
    QList<int> values;
    for (const QList<QVariant> &arguments : m_progress)
        values.append(arguments.constFirst().toInt());
    return values;
}
