// From "Compile" to the running program on the virtual board, as the program goes there:
// the real toolchain and simulator of a run tree, the run's compile and upload one after
// the other, and the terminal panel on the board's port, which lets go of it for the upload
// and takes it back after, as the program's does. The program runs once the terminal shows
// its first line. A small sketch and one that fills most of an Uno's flash, each changed
// before every run so that the compile has a sketch to build (the Arduino core is built
// before the first run).
// Usage: upload_benchmark [RUN_DIR [RUNS]]: the run tree (by default the one of this build;
// give an optimised one) and the runs per sketch, 5 by default.

#include "BenchSupport.h"

#include "base/core/StderrDialogs.h"
#include "base/firmware/BoardChoice.h"
#include "base/firmware/Boards.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ProgramUploader.h"
#include "base/firmware/ToolchainContract.h"
#include "base/project/SketchWriter.h"
#include "base/virtualboard/VirtualBoard.h"
#include "gui/core/Surface.h"
#include "gui/serial/SerialTerminalPanel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Bytes of a table in the flash that make the large sketch about 30 KB of firmware.
constexpr int largeTableBytes = 28000;

QString sketchText(int run, int tableBytes)
{
    QString table;
    if (tableBytes > 0) {
        QStringList bytes;
        for (int i = 0; i < tableBytes; ++i)
            bytes.append(QString::number((i * 7 + run) & 0xff));
        table = QStringLiteral("const unsigned char table[] PROGMEM = {%1};\n")
                        .arg(bytes.join(','));
    }
    const QString use = tableBytes > 0 ? QStringLiteral(
                                "    Serial.println(pgm_read_byte(&table[analogRead(0)]));\n")
                                       : QString();
    return "#define " + boardDefine(QStringLiteral("Arduino Uno")) + " 1\n" + table
           + "\nvoid setup() {\n    Serial.begin(9600);\n    Serial.println(\"run "
           + QString::number(run) + "\");\n" + use + "}\n\nvoid loop() {\n}\n";
}

struct Times
{
    double compileMs;
    double uploadMs;
    double runningMs;
};

class Bench
{
public:
    explicit Bench(const QString &runDir)
        : m_board(runDir)
        , m_compiler(runDir)
        , m_uploader(runDir)
        , m_background(new Surface(QSize(10, 10), nullptr, &m_host))
        , m_terminal(m_background, &m_host, {QString(), 38, QPoint(2, 0), 200}, m_choice)
    {
        m_folder = QDir::toNativeSeparators(m_home.filePath(QStringLiteral("build")) + '/');
        QDir().mkpath(m_folder);
        m_uploader.setEnvironmentValue(QLatin1String(ToolchainContract::Variable::virtualBoard),
                                       m_board.handOverAddress());
        m_choice.setVirtualBoardDevice(m_board.serialDevice());
        m_choice.setPort(virtualBoardPort());
        QObject::connect(&m_terminal,
                         &SerialTerminalPanel::outputShown,
                         [this](const QString &text) { m_shown += text; });
    }

    void measure(const char *name, int tableBytes, int runs)
    {
        // The Arduino core and the board come up once, untimed.
        if (!once(0, tableBytes)) {
            std::printf("%s: the sketch did not run\n", name);
            return;
        }
        std::vector<Times> times;
        for (int run = 1; run <= runs; ++run) {
            Times timed{};
            if (!once(run, tableBytes, &timed))
                break;
            times.push_back(timed);
        }
        if (times.empty())
            return;
        const auto median = [&times](double Times::*field) {
            std::vector<double> values;
            for (const Times &t : times)
                values.push_back(t.*field);
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        std::printf("compile_to_running_%s N=%d median_ms=%.1f compile_ms=%.1f upload_ms=%.1f "
                    "runs=%d\n",
                    name,
                    tableBytes,
                    median(&Times::runningMs),
                    median(&Times::compileMs),
                    median(&Times::uploadMs),
                    int(times.size()));
        std::fflush(stdout);
    }

private:
    bool once(int run, int tableBytes, Times *times = nullptr)
    {
        const QString expected = QStringLiteral("run %1\r\n").arg(run);
        if (!SketchWriter(m_folder, QStringLiteral("sketch"))
                     .writeSketch(sketchText(run, tableBytes)))
            return false;
        QElapsedTimer clock;
        clock.start();
        if (!finishes(m_compiler, [this] {
                m_compiler.start(m_folder, QStringLiteral("sketch"), virtualBoardPort(), 0, 0);
            }))
            return false;
        const double compiled = clock.nsecsElapsed() / 1e6;
        m_shown.clear();
        m_terminal.lendPort();
        const bool uploaded = finishes(m_uploader, [this] {
            m_uploader.start(m_folder, QStringLiteral("sketch"), virtualBoardPort(), 0, 0);
        });
        const double sent = clock.nsecsElapsed() / 1e6;
        m_terminal.takePortBack();
        if (!uploaded || !waitFor([&] { return m_shown.contains(expected); }, 30000))
            return false;
        if (times)
            *times = {compiled, sent - compiled, clock.nsecsElapsed() / 1e6};
        return true;
    }

    QTemporaryDir m_home;
    QString m_folder;
    VirtualBoard m_board;
    ProgramCompiler m_compiler;
    ProgramUploader m_uploader;
    BoardChoice m_choice;
    QWidget m_host;
    Surface *m_background;
    SerialTerminalPanel m_terminal;
    QString m_shown;
};

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache")).toUtf8());
    QApplication application(argc, argv);
    Dialogs::install(std::make_unique<StderrDialogs>());
    const QString runDir
            = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZOLVEX_RUN_DIR);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    Bench bench(QDir(runDir).absolutePath());
    bench.measure("small", 0, runs);
    bench.measure("large", largeTableBytes, runs);
    return 0;
}
