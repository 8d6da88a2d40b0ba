// The block debugger against its speed goals, with the real toolchain and the real
// simulator of the run tree, on a debug build of a program of blocks:
// - step latency: from asking for a step to the next block being lit (the program's
//   blocks have no waits, so the time is the debugger's and the simulator's own);
// - watch rate: how often the watch list of 20 variables is refreshed while the program
//   runs at full speed;
// - the simulator's speed, simulated against wall time, while the program runs with
//   breakpoints set (on blocks that are never reached, so that it never stops).
// Usage: debugger_benchmark [RUN_DIR [SECONDS]]: the run tree (by default this build's; give
// an optimised one) and how long the rates are measured, 10 s by default.

#include "BenchSupport.h"

#include "base/blocks/TypeNames.h"
#include "base/core/StderrDialogs.h"
#include "base/debugger/BlockDebugger.h"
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
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int variableCount = 20;
constexpr int stepRuns = 200;

StackPtr copyOf(const BlocksLibrary &library, const QString &codeCall)
{
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const StackPtr &block : library.category(category).blocks) {
            if (block->codeCall == codeCall && !block->isVariable())
                return StackPtr(new Block(*block));
        }
    }
    return nullptr;
}

StackPtr variableBlock(const BlocksLibrary &library, const QString &signature)
{
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const StackPtr &block : library.category(category).blocks) {
            if (block->isVariable() && block->signature == signature)
                return StackPtr(new Block(*block));
        }
    }
    return nullptr;
}

Block *hangUnder(Block *above, StackPtr block)
{
    Block *first = block.release();
    Block *last = first->lastInChain();
    last->next = above->next;
    if (above->next)
        above->next->prev = last;
    above->next = first;
    first->prev = above;
    return first->isCompound() ? first : last;
}

void plug(Block *owner, int index, StackPtr value)
{
    // The slot's placeholder goes with the returned stack.
    owner->setArg(std::move(value), index);
}

// while (true) { v0 = v0 + 1; … v19 = v19 + 1; if (v0 < v0) { v0 = 0 } }: twenty variables
// that keep changing, and a block (in the "if") that is never reached.
Block *buildProgram(Workspace &workspace)
{
    BlocksLibrary &library = workspace.library();
    workspace.addStartHead();
    Block *last = workspace.findStartHead();
    Block *loop = hangUnder(last, copyOf(library, QStringLiteral("while(%b) {")));
    plug(loop, 0, copyOf(library, QStringLiteral("true")));
    last = loop;
    for (int i = 0; i < variableCount; ++i) {
        const QString name = QStringLiteral("v%1").arg(i);
        library.createVariable(name, TypeNames::Int, Qt::blue);
        StackPtr assignment = copyOf(library, QStringLiteral("%n = %n"));
        plug(assignment.get(), 0, variableBlock(library, "int:" + name));
        StackPtr sum = copyOf(library, QStringLiteral("(%n + %n)"));
        plug(sum.get(), 0, variableBlock(library, "int:" + name));
        sum->getArg(1)->setLineEditText(QStringLiteral("1"));
        plug(assignment.get(), 1, std::move(sum));
        last = hangUnder(last, std::move(assignment));
    }
    StackPtr check = copyOf(library, QStringLiteral("if(%b) {"));
    // v0 < v0: never true, whatever v0 has come to (it overflows within a second).
    StackPtr never = copyOf(library, QStringLiteral("%a < %a"));
    plug(never.get(), 0, variableBlock(library, QStringLiteral("int:v0")));
    plug(never.get(), 1, variableBlock(library, QStringLiteral("int:v0")));
    plug(check.get(), 0, std::move(never));
    Block *condition = hangUnder(last, std::move(check));
    StackPtr reset = copyOf(library, QStringLiteral("%n = %n"));
    plug(reset.get(), 0, variableBlock(library, QStringLiteral("int:v0")));
    reset->getArg(1)->setLineEditText(QStringLiteral("0"));
    reset->getArg(1)->returnType = TypeNames::Int;
    return hangUnder(condition, std::move(reset));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QGuiApplication application(argc, argv);
    Dialogs::install(std::make_unique<StderrDialogs>());
    const QString runDir
            = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(ZOLVEX_RUN_DIR))
                      .absolutePath();
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 10;
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral(".cache")).toUtf8());
    const QString folder = home.filePath(QStringLiteral("build")) + '/';
    QDir().mkpath(folder);

    Workspace workspace;
    const Block *neverReached = buildProgram(workspace);
    SketchGenerator generator;
    const GeneratedSketch &sketch = generator.generateSketch(workspace.findStartHead(),
                                                             workspace.functionHeaders(),
                                                             workspace.library().variables(),
                                                             boardDefine("Arduino Uno"));
    VirtualBoard board(runDir);
    ProgramCompiler compiler(runDir);
    ProgramUploader uploader(runDir);
    uploader.setEnvironmentValue(QLatin1String(ToolchainContract::Variable::virtualBoard),
                                 board.handOverAddress());
    uploader.setEnvironmentValue(QLatin1String(ToolchainContract::Variable::debugBuild),
                                 QLatin1String(ToolchainContract::Variable::debugBuildOn));
    BlockDebugger debugger(board, workspace);
    const QString port = virtualBoardPort();
    if (!SketchWriter(folder, QStringLiteral("sketch")).writeSketch(sketch.text)
        || !finishes(compiler, [&] { compiler.start(folder, "sketch", port, 0, 0); })) {
        std::printf("debugger: the program did not compile\n");
        return 1;
    }
    debugger.prepare(sketch.lines);
    if (!finishes(uploader, [&] { uploader.start(folder, "sketch", port, 0, 0); })
        || !waitFor([&] { return debugger.state() == BlockDebugger::State::Paused; }, 10000)) {
        std::printf("debugger: the debug build did not start held\n");
        return 1;
    }

    std::vector<double> latencies;
    const Block *lit = nullptr;
    QObject::connect(&debugger, &BlockDebugger::runningBlockChanged, [&lit](const Block *block) {
        lit = block;
    });
    for (int run = 0; run < stepRuns; ++run) {
        lit = nullptr;
        QElapsedTimer timer;
        timer.start();
        debugger.step();
        if (!waitFor([&] { return lit && debugger.state() == BlockDebugger::State::Paused; }, 5000))
            break;
        latencies.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("debug_step_to_lit_block N=%d median_ms=%.2f max_ms=%.2f runs=%d\n",
                int(latencies.size()),
                median(latencies),
                latencies.empty() ? 0.0 : latencies.back(),
                int(latencies.size()));
    std::fflush(stdout);

    debugger.toggleBreakpoint(neverReached);
    int watchUpdates = 0;
    int fullWatchLists = 0;
    QObject::connect(&debugger, &BlockDebugger::watchesChanged, [&] {
        ++watchUpdates;
        fullWatchLists += debugger.watches().size() >= variableCount;
    });
    struct Frame
    {
        qint64 wallNs;
        qint64 simulatedUs;
    };
    std::vector<Frame> frames;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&board, &VirtualBoard::reported, [&](const BoardReport &report) {
        frames.push_back({clock.nsecsElapsed(), report.timeUs});
    });
    debugger.resume();
    waitFor([] { return false; }, 1000);
    watchUpdates = fullWatchLists = 0;
    frames.clear();
    clock.restart();
    waitFor([] { return false; }, seconds * 1000);
    const double wall = clock.nsecsElapsed() / 1e9;
    std::printf("debug_watch_updates_20_variables N=%d per_second=%.1f full_lists=%d\n",
                seconds,
                watchUpdates / wall,
                fullWatchLists);
    if (frames.size() >= 2) {
        const double simulated = (frames.back().simulatedUs - frames.front().simulatedUs) / 1e6;
        const double frameWall = (frames.back().wallNs - frames.front().wallNs) / 1e9;
        std::printf("debug_speed_with_breakpoints N=%d simulated_s=%.3f wall_s=%.3f "
                    "real_time_share=%.3f held=%d\n",
                    seconds,
                    simulated,
                    frameWall,
                    simulated / frameWall,
                    debugger.state() == BlockDebugger::State::Paused);
    }
    std::fflush(stdout);
    return 0;
}
