// The virtual board against its speed goals, with the real toolchain and the real
// simulator of the run tree:
// - how far simulated time keeps up with the wall clock over 60 s of a busy sketch;
// - the simulator's share of a core while the sketch only waits in delay();
// - the time from pressing upload to the first line in the terminal for the sample
//   program with its serial output switched on, warm (the Arduino core already compiled),
//   the terminal taking the port back after the upload.
// Usage: virtual_board_benchmark [RUN_DIR [SECONDS]]: the run tree to take the toolchain
// and the simulator from (by default the one of this build; give an optimised one, since
// the simulator's own speed is measured) and the length of the busy run, 60 s by default.

#include "BenchSupport.h"

#include "base/core/StderrDialogs.h"
#include "base/firmware/Boards.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ProgramUploader.h"
#include "base/firmware/ToolchainContract.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/virtualboard/VirtualBoard.h"
#include "base/workspace/Workspace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int uploadRuns = 5;

// Both parts are pasted between the braces as they are, so each must consist of whole lines ending
// in a line feed; an empty part leaves an empty function.
QString unoSketch(const QString &setup, const QString &loop)
{
    return "#define " + boardDefine(QStringLiteral("Arduino Uno")) + " 1\n\nvoid setup() {\n"
           + setup + "}\n\nvoid loop() {\n" + loop + "}\n";
}

QString sampleSketch()
{
    Workspace workspace;
    if (!SketchWriter(QString(), QString())
                 .loadProject(workspace, QStringLiteral(ZOLVEX_SAMPLE_PROJECT)))
        return QString();
    return SketchGenerator()
            .generateSketch(workspace.findStartHead(),
                            workspace.functionHeaders(),
                            workspace.library().variables(),
                            boardDefine(QStringLiteral("Arduino Uno")))
            .text;
}

// The simulator started by this process, from /proc; -1 when there is none.
qint64 simulatorPid()
{
    // Names that are not processes are listed too; they fail either to open or to match the
    // command name below, as does a process that ends during the search.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command stands in parentheses and may itself contain spaces or parentheses, so
        // fields are counted from the last one: "812 (name) S 700" gives S as field 0 and the
        // parent's pid, 700, as field 1.
        const int end = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(end + 2).split(' ');
        // The kernel cuts command names to 15 characters, hence the shortened name. Only a direct
        // child of this process matches.
        if (text.contains("(zolvex-simulato") && fields.value(1).toLongLong() == ::getpid())
            return entry.toLongLong();
    }
    return -1;
}

// User and system CPU time of a process, in seconds.
double cpuSeconds(qint64 pid)
{
    // The times count from the start of the process, so a caller measures a span as the difference
    // of two readings. A pid without a process, -1 included, gives 0.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // After the command: state is field 0, utime field 11, stime field 12.
    return (fields.value(11).toDouble() + fields.value(12).toDouble())
           / double(::sysconf(_SC_CLK_TCK));
}

class Bench
{
public:
    explicit Bench(const QString &runDir)
        : m_board(runDir)
        , m_compiler(runDir)
        , m_uploader(runDir)
    {
        m_clock.start();
        m_folder = QDir::toNativeSeparators(m_home.filePath(QStringLiteral("build")) + '/');
        QDir().mkpath(m_folder);
        m_uploader.setEnvironmentValue(QLatin1String(ToolchainContract::Variable::virtualBoard),
                                       m_board.handOverAddress());
        QObject::connect(&m_board, &VirtualBoard::reported, [this](const BoardReport &report) {
            m_frames.push_back({m_clock.nsecsElapsed(), report.timeUs * 1000});
        });
    }

    bool compile(const QString &sketch)
    {
        return SketchWriter(m_folder, QStringLiteral("sketch")).writeSketch(sketch)
               && finishes(m_compiler, [this] {
                      m_compiler.start(
                              m_folder, QStringLiteral("sketch"), virtualBoardPort(), 0, 0);
                  });
    }

    // Needs a preceding compile(), which leaves the sketch in the same folder under the same name.
    bool upload()
    {
        return finishes(m_uploader, [this] {
            m_uploader.start(m_folder, QStringLiteral("sketch"), virtualBoardPort(), 0, 0);
        });
    }

    void pacing(int seconds)
    {
        // The volatile variable keeps the compiler from removing the arithmetic, and without a
        // delay the loop never idles.
        if (!compile(unoSketch(QStringLiteral("    pinMode(13, OUTPUT);\n"),
                               QStringLiteral("    static volatile float x = 1;\n"
                                              "    x = x * 1.0001f + 0.5f;\n"
                                              "    digitalWrite(13, !digitalRead(13));\n")))
            || !upload()) {
            std::printf("pacing: the busy sketch did not run\n");
            return;
        }
        // The first frames come while the board settles.
        waitFor([] { return false; }, 1000);
        m_frames.clear();
        m_clock.start();
        waitFor([] { return false; }, seconds * 1000);
        // A single frame spans no time, so there would be nothing to divide by.
        if (m_frames.size() < 2)
            return;
        const Frame &first = m_frames.front();
        const Frame &last = m_frames.back();
        // Both clocks are taken relative to the first frame, which cancels their different
        // starting points. A frame 10.000 s later by the wall and 10.004 s later in simulated time
        // is 4 ms ahead. The first frame itself counts as 0, so the result is never negative.
        qint64 mostAhead = std::numeric_limits<qint64>::min();
        for (const Frame &frame : m_frames)
            mostAhead = std::max(mostAhead,
                                 (frame.simulatedNs - first.simulatedNs)
                                         - (frame.wallNs - first.wallNs));
        const double wall = (last.wallNs - first.wallNs) / 1e9;
        const double simulated = (last.simulatedNs - first.simulatedNs) / 1e9;
        // A negative deviation means the simulation fell behind: 59.7 s simulated in 60 s is -0.5
        // percent.
        std::printf("pacing_busy_sketch N=%d wall_s=%.3f simulated_s=%.3f "
                    "deviation_percent=%.3f most_ahead_ms=%.3f frames=%d\n",
                    seconds,
                    wall,
                    simulated,
                    (simulated - wall) * 100 / wall,
                    mostAhead / 1e6,
                    int(m_frames.size()));
        std::fflush(stdout);
    }

    void cpuInDelay(int seconds)
    {
        if (!compile(unoSketch({}, QStringLiteral("    delay(1000);\n"))) || !upload()) {
            std::printf("cpu: the waiting sketch did not run\n");
            return;
        }
        const qint64 pid = simulatorPid();
        // The condition is never met, so this waits out the full second and keeps the start of the
        // sketch out of the reading.
        waitFor([] { return false; }, 1000);
        const double before = cpuSeconds(pid);
        QElapsedTimer wall;
        wall.start();
        waitFor([] { return false; }, seconds * 1000);
        const double used = cpuSeconds(pid) - before;
        // 1.0 is one core fully used; 0.4 s of CPU time over 20 s gives 0.020.
        std::printf("simulator_cpu_in_delay N=%d core_share=%.3f\n",
                    seconds,
                    used / (wall.nsecsElapsed() / 1e9));
        std::fflush(stdout);
    }

    // The terminal lets go of the port for the upload and opens it again after, as the
    // program's does; the board restarts then.
    void uploadToFirstLine()
    {
        if (!compile(sampleSketch())) {
            std::printf("upload: the sample program did not compile\n");
            return;
        }
        std::vector<double> times;
        for (int run = 0; run < uploadRuns; ++run) {
            QElapsedTimer timer;
            timer.start();
            if (!upload())
                break;
            const int terminal = ::open(m_board.serialDevice().toLocal8Bit().constData(),
                                        O_RDWR | O_NOCTTY | O_NONBLOCK);
            QByteArray received;
            const bool heard = waitFor(
                    [&] {
                        char buffer[256];
                        for (ssize_t count; (count = ::read(terminal, buffer, sizeof buffer)) > 0;)
                            received.append(buffer, int(count));
                        return received.contains("\r\n");
                    },
                    buildTimeoutMs);
            ::close(terminal);
            if (!heard)
                break;
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        if (times.empty())
            return;
        std::sort(times.begin(), times.end());
        std::printf("upload_to_first_terminal_line_warm N=%d median_ms=%.1f max_ms=%.1f runs=%d\n",
                    int(times.size()),
                    times[times.size() / 2],
                    times.back(),
                    int(times.size()));
        std::fflush(stdout);
    }

private:
    // The two times have different origins, so only differences between frames can be compared.
    struct Frame
    {
        qint64 wallNs;
        qint64 simulatedNs;
    };

    // Declared first and so destroyed last: the folder is removed only after the compiler and the
    // uploader are gone.
    QTemporaryDir m_home;
    QString m_folder;
    VirtualBoard m_board;
    ProgramCompiler m_compiler;
    ProgramUploader m_uploader;
    QElapsedTimer m_clock;
    std::vector<Frame> m_frames;
};

} // namespace

int main(int argc, char *argv[])
{
    // Read when the application object is constructed, so it must be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication application(argc, argv);
    Dialogs::install(std::make_unique<StderrDialogs>());
    const QString runDir
            = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZOLVEX_RUN_DIR);
    // Text that is not a number reads as 0 and is raised to 1.
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 60;
    // An empty home keeps the user's own settings and caches out of the runs. It is set before the
    // bench exists, so that the processes it starts inherit it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache")).toUtf8());
    Bench bench(QDir(runDir).absolutePath());
    // The compile at its start fills the new cache before any upload is timed.
    bench.uploadToFirstLine();
    bench.pacing(seconds);
    // At most 20 s: the default of 60 gives 20, while 5 stays 5.
    bench.cpuInDelay(std::min(seconds, 20));
    return 0;
}
