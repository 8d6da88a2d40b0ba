#pragma once

#include <QList>
#include <QSignalSpy>

class ToolchainRun;

// Watches the runs of a compiler or uploader: the progress values they emit and their
// ends.
class RunSpy
{
public:
    explicit RunSpy(ToolchainRun *run);

    // Waits until a run has finished; false when none finished within the time.
    bool waitForEnd(int timeoutMs = 60000);
    bool finished() const { return !m_finished.isEmpty(); }
    int exitCode() const;
    QList<int> progress() const;

private:
    QSignalSpy m_progress;
    QSignalSpy m_finished;
};
