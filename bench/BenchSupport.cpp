#include "BenchSupport.h"

#include "app/Preferences.h"
#include "core/StderrDialogs.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

WindowBenchEnvironment::WindowBenchEnvironment(int &argc, char **argv)
{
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
    return times[times.size() / 2];
}
