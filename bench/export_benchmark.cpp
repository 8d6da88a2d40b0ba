// Pictures of big programs, exported the way the user exports them, each run a whole
// process of its own so that its peak memory is its own: the 5 000-statement program as a
// PNG, the 50 000-statement one as an SVG and a PDF. For each: how long until the file is
// in place, how long the export held the window's thread when it was asked for, the
// longest the window's thread went without its 10 ms timer ticking while the picture was
// written, and the most memory held, with the program opened before it.
//
//     export_benchmark make_program.py

#include "base/app/Preferences.h"
#include "base/core/StderrDialogs.h"
#include "gui/app/UI_Manager.h"
#include "gui/project/SaveLoadPanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int runs = 3;
const char exportOption[] = "--export";

long peakResidentKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The user of the benchmark: names the file, takes a white background, and sees when the
// picture's box closes.
class BenchDialogs : public StderrDialogs
{
public:
    explicit BenchDialogs(const QString &path)
        : m_path(path)
    {}

    QString saveFileName(const QString &, const QString &, const QString &) override
    {
        return m_path;
    }
    int ask(QWidget *, const QString &, const QString &, const QStringList &) override { return 0; }
    std::unique_ptr<Progress> progress(const ProgressBox &, std::function<void()>) override
    {
        m_writing = true;
        return std::make_unique<Box>(m_writing);
    }

    bool writing() const { return m_writing; }

private:
    class Box : public Progress
    {
    public:
        explicit Box(bool &writing)
            : m_writing(writing)
        {}
        ~Box() override { m_writing = false; }
        void setDone(int) override {}

    private:
        bool &m_writing;
    };

    const QString m_path;
    bool m_writing = false;
};

// The child: opens the project as the window does and exports it into `picture`.
int exportPicture(int argc, char *argv[], const QString &project, const QString &picture)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QApplication app(argc, argv);
    auto installed = std::make_unique<BenchDialogs>(picture);
    BenchDialogs &dialogs = *installed;
    Dialogs::install(std::move(installed));
    preferences() = Preferences();
    QWidget host;
    host.resize(1600, 900);
    UI_Manager manager(host.size(), &host, QString(), nullptr, QRect(0, 0, 1920, 1080));
    manager.openProject(project);
    const long openedKib = peakResidentKib();

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    clock.start();
    manager.saveLoadPanel().exportPicture();
    const qint64 asked = clock.elapsed();
    lastTick = asked;
    ticks.start();
    while (dialogs.writing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 written = clock.elapsed();
    std::printf("written %d\n", QFileInfo(picture).size() > 0 ? 1 : 0);
    std::printf("export_ms %lld\nasked_ms %lld\ngap_ms %lld\n", written, asked, longestGap);
    std::printf("opened_kib %ld\npeak_kib %ld\n", openedKib, peakResidentKib());
    return 0;
}

struct Run
{
    double exportMs = -1;
    double askedMs = -1;
    double gapMs = -1;
    long openedKib = -1;
    long peakKib = -1;
    bool written = false;
};

Run runOnce(const QString &project, const QString &picture)
{
    QFile::remove(picture);
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QLatin1String(exportOption), project, picture});
    // The PDF of 50 000 statements takes half a minute on a loaded machine.
    child.waitForFinished(600000);
    Run run;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            continue;
        const QByteArray &name = words[0];
        const double value = words[1].toDouble();
        if (name == "written")
            run.written = value == 1;
        else if (name == "export_ms")
            run.exportMs = value;
        else if (name == "asked_ms")
            run.askedMs = value;
        else if (name == "gap_ms")
            run.gapMs = value;
        else if (name == "opened_kib")
            run.openedKib = long(value);
        else if (name == "peak_kib")
            run.peakKib = long(value);
    }
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void measure(const QString &generator, int statements, const QString &format, const QString &folder)
{
    const QString project = QString("%1/program_%2.zvx").arg(folder).arg(statements);
    if (!QFileInfo::exists(project))
        QProcess::execute("python3", {generator, QString::number(statements), project});
    const QString picture = QString("%1/picture_%2.%3").arg(folder).arg(statements).arg(format);
    std::vector<double> exported, asked, gaps;
    long opened = 0;
    long peak = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(project, picture);
        if (!run.written) {
            std::printf("export_%s N=%d not written\n", qPrintable(format), statements);
            return;
        }
        exported.push_back(run.exportMs);
        asked.push_back(run.askedMs);
        gaps.push_back(run.gapMs);
        opened = std::max(opened, run.openedKib);
        peak = std::max(peak, run.peakKib);
    }
    const QByteArray name = format.toUtf8();
    std::printf("export_%s N=%d median_ms=%.0f runs=%d\n",
                name.constData(),
                statements,
                median(exported),
                runs);
    std::printf("export_%s_window_held N=%d median_ms=%.0f runs=%d\n",
                name.constData(),
                statements,
                median(asked),
                runs);
    std::printf("export_%s_longest_tick_gap N=%d median_ms=%.0f runs=%d\n",
                name.constData(),
                statements,
                median(gaps),
                runs);
    std::printf("export_%s_peak_resident N=%d mib=%.1f opened_mib=%.1f runs=%d\n",
                name.constData(),
                statements,
                peak / 1024.0,
                opened / 1024.0,
                runs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && qstrcmp(argv[1], exportOption) == 0)
        return exportPicture(
                argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: export_benchmark make_program.py\n");
        return 2;
    }
    // Fresh preferences in a home of its own, which the children inherit.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    const QString generator = QString::fromLocal8Bit(argv[1]);
    measure(generator, 5000, "png", home.path());
    measure(generator, 50000, "svg", home.path());
    measure(generator, 50000, "pdf", home.path());
    return 0;
}
