#pragma once

#include <QTemporaryDir>

#include <functional>
#include <memory>

class Block;
class QApplication;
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

// A plain statement halfway down the first stack.
Block *middleStatement(Workspace &workspace);
