// Opening a big program as the user does, given on the command line, measured as whole
// processes: the benchmark starts itself once per run to open the program in the main
// window, and that process says so at the window's first paint and quits. The parent
// times each process from its start to that word and to its end, and each reports the
// most memory it held resident.
//
//     open_benchmark make_program.py [N...]        (N = 50000 when none is given)

#include "base/app/Preferences.h"
#include "base/app/Translations.h"
#include "base/core/StderrDialogs.h"
#include "gui/app/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int runs = 5;
const char shownWord[] = "shown";
const char openOption[] = "--open";

// Quits the event loop once its window has been painted for the first time.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            std::printf("%s\n", shownWord);
            std::fflush(stdout);
            // What the paint of the window's other parts still does is part of showing it.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// The child: the program's own start on a project, on the offscreen platform.
int openProgram(int argc, char *argv[], const QString &path)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    Dialogs::install(std::make_unique<StderrDialogs>());
    registerTranslationResources();
    QTranslator translator;
    translator.load(selectTranslation(readUiLanguage()));
    app.installTranslator(&translator);
    int exitCode = 0;
    {
        MainWindow window(path);
        FirstPaint firstPaint;
        window.installEventFilter(&firstPaint);
        window.show();
        exitCode = app.exec();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
    return exitCode;
}

struct Run
{
    double shownMs = -1;
    double endedMs = -1;
    long peakKib = -1;
};

Run runOnce(const QString &path)
{
    QProcess child;
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(openOption), path});
    Run run;
    while (child.state() != QProcess::NotRunning || child.canReadLine()) {
        if (!child.canReadLine() && !child.waitForReadyRead(60000))
            break;
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == shownWord)
                run.shownMs = timer.nsecsElapsed() / 1e6;
            else if (line.startsWith("peak_rss_kib "))
                run.peakKib = line.mid(13).toLong();
        }
    }
    child.waitForFinished(60000);
    run.endedMs = timer.nsecsElapsed() / 1e6;
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(const QString &generator, int statements, const QString &folder)
{
    const QString path = QString("%1/program_%2.zvx").arg(folder).arg(statements);
    QProcess::execute("python3", {generator, QString::number(statements), path});
    runOnce(path); // warm-up: the file and the libraries in the page cache
    std::vector<double> shown, ended;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(path);
        shown.push_back(run.shownMs);
        ended.push_back(run.endedMs);
        peak = std::max(peak, run.peakKib);
    }
    std::printf("open_to_shown N=%d median_ms=%.1f runs=%d\n", statements, median(shown), runs);
    std::printf("open_whole_process N=%d median_ms=%.1f runs=%d\n", statements, median(ended), runs);
    std::printf("open_peak_resident N=%d mib=%.1f runs=%d\n", statements, peak / 1024.0, runs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], openOption) == 0)
        return openProgram(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: open_benchmark make_program.py [N...]\n");
        return 2;
    }
    // Fresh preferences in a home of its own, which the children inherit.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(QByteArray(argv[i]).toInt());
    if (sizes.empty())
        sizes = {50000};
    for (int statements : sizes)
        measure(QString::fromLocal8Bit(argv[1]), statements, home.path());
    return 0;
}
