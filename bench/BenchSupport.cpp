/*
 * Sets up a process for window benchmarks, then times work and waits on asynchronous results.
 * finishes() builds on waitFor(), which keeps the event loop turning so that signals can arrive.
 */
#include "BenchSupport.h"

#include "base/app/Preferences.h"
#include "base/core/StderrDialogs.h"
#include "base/firmware/ToolchainRun.h"
#include "base/workspace/Workspace.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

WindowBenchEnvironment::WindowBenchEnvironment(int &argc, char **argv)
{
    // Qt reads the platform when the application is constructed, so this comes first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    m_application = std::make_unique<QApplication>(argc, argv);
    qputenv("HOME", m_home.path().toUtf8());
    preferences() = Preferences();
    Dialogs::install(std::make_unique<StderrDialogs>());
}

WindowBenchEnvironment::~WindowBenchEnvironment() = default;

double
medianMs(int runs, const std::function<void(int)> &work, const std::function<void()> &prepare)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work(i);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 15 runs this is index 7; an even count takes the upper middle. At least one run is
    // needed.
    return times[times.size() / 2];
}

// A plain statement halfway down the first stack.
Block *middleStatement(Workspace &workspace)
{
    std::vector<Block *> chain;
    for (Block *b = workspace.heads().front().get(); b; b = b->next)
        chain.push_back(b);
    // Searches only downwards from the middle, so the result is null if no plain statement
    // follows.
    for (size_t i = chain.size() / 2; i < chain.size(); ++i) {
        Block *b = chain[i];
        if (!b->isCompound() && b->objectType != Block::EndBar && b->objectType != Block::ElseBar)
            return b;
    }
    return nullptr;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    // Asked again, so a condition met in the last pass still counts.
    return done();
}

bool finishes(ToolchainRun &run, const std::function<void()> &start)
{
    // Stays -1 until the signal comes, so a timeout counts as failure.
    int exitCode = -1;
    const QMetaObject::Connection connection = QObject::connect(
            &run, &ToolchainRun::uploadFinished, [&exitCode](int code) { exitCode = code; });
    start();
    waitFor([&] { return !run.isRunning() && exitCode >= 0; }, buildTimeoutMs);
    // The lambda refers to a local, so it must not outlive this call.
    QObject::disconnect(connection);
    return exitCode == 0;
}
