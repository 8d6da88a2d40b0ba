#pragma once

#include <QTemporaryDir>

#include <functional>
#include <memory>

class Block;
class QApplication;
class ToolchainRun;
class Workspace;

// What a benchmark of the window needs: the offscreen platform, no log, a private home
// folder with fresh preferences, and boxes printed instead of shown.
class WindowBenchEnvironment
{
public:
    WindowBenchEnvironment(int &argc, char **argv);
    ~WindowBenchEnvironment();

    QString home() const { return m_home.path(); }

private:
    std::unique_ptr<QApplication> m_application;
    QTemporaryDir m_home;
};

// The median of `runs` timed runs of `work`, given the run's index, in milliseconds;
// `prepare` runs before each, untimed.
double
medianMs(int runs, const std::function<void(int)> &work, const std::function<void()> &prepare = {});

// Runs the event loop until `done` holds or `timeoutMs` is over; whether it holds.
bool waitFor(const std::function<bool()> &done, int timeoutMs);
// Starts a run of the toolchain and waits, up to ten minutes, for it to end; whether it
// succeeded.
bool finishes(ToolchainRun &run, const std::function<void()> &start);
constexpr int buildTimeoutMs = 600000;

// A plain statement halfway down the first stack.
Block *middleStatement(Workspace &workspace);
