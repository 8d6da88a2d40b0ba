// Builds synthetic programs of 1 000, 10 000 and 100 000 blocks through the model API and
// times what the program does with them: the sketch generation that runs on every
// refresh, the checks before a compile (with the marking of what they find), saving and
// loading the project. Given the benchmark program generator (model_benchmark
// make_program.py), it also checks the programs of 5 000 and 50 000 statements that it
// writes, whole and in the slices of the look that follows each edit.
// Prints one line per figure:
//     <figure> N=<n> median_ms=<m> runs=<k>
// and the memory a load needs, measured in a fresh process:
//     load_memory N=<n> kib=<k>   (growth of the peak resident size during the load)
//     loaded_heap N=<n> kib=<k>   (heap still in use by the loaded program afterwards)

#include "base/checks/LiveChecks.h"
#include "base/checks/ProgramCheck.h"
#include "base/core/StderrDialogs.h"
#include "base/firmware/BoardChoice.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "gui/blocks/BlockMetrics.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int runs = 9;
const QString board = QStringLiteral("ARDUINO_UNO");
const QString memoryOption = QStringLiteral("--load-memory");

QtMessageHandler defaultHandler = nullptr;

// The model logs a debug line for many blocks it makes.
void dropDebugMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtDebugMsg)
        defaultHandler(type, context, text);
}

// Makes the process ready to run the model headless.
std::unique_ptr<QGuiApplication> startApplication(int &argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    auto application = std::make_unique<QGuiApplication>(argc, argv);
    defaultHandler = qInstallMessageHandler(dropDebugMessages);
    Dialogs::install(std::make_unique<StderrDialogs>());
    // Fonts are loaded on first use; that belongs to start-up, not to any figure.
    BlockMetrics::current();
    return application;
}

// Writes a program the way a student builds one: statements and compound blocks
// copied from the palette, values plugged two or three levels deep, texts typed into
// slots, variables, hardware objects and functions of the user.
class ProgramSynthesizer
{
public:
    explicit ProgramSynthesizer(Workspace &workspace)
        : m_workspace(workspace)
        , m_library(workspace.library())
    {}

    void build(int blockCount)
    {
        createVariables();
        createFunctions();
        std::vector<Block *> generated{addHead(m_library.createStartHead())};
        for (const Block *function : m_functions)
            generated.push_back(addHead(StackPtr(new Block(*function, Block::FunctionHeader))));
        const int generatedCount = blockCount - blockCount / 10;
        for (size_t i = 0; i < generated.size(); ++i)
            fillStack(generated[i], (generatedCount - m_count) / int(generated.size() - i));
        // The last tenth lies about in loose stacks, which the sketch leaves out.
        const int looseStacks = std::clamp(blockCount / 400, 5, 250);
        for (int i = 0; i < looseStacks; ++i)
            fillLooseStack(i, (blockCount - m_count) / (looseStacks - i));
    }

    int blockCount() const { return m_count; }
    int compoundPercentage() const { return 100 * m_compounds / std::max(1, m_statements); }

private:
    static constexpr int variableCount = 36;
    static constexpr int servoCount = 4;
    static constexpr int functionCount = 24;
    static constexpr int maximumDepth = 4;

    void createVariables()
    {
        static const int types[] = {1, 2, 3, 4, 5, 11};
        for (int i = 0; i < variableCount; ++i)
            m_library.createVariable(QStringLiteral("перем%1").arg(i), types[i % 6], Qt::darkGreen);
        for (int i = 0; i < servoCount; ++i)
            m_library.createVariable(QStringLiteral("servo%1").arg(i), 7, Qt::darkCyan);
    }

    void createFunctions()
    {
        for (int i = 0; i < functionCount; ++i) {
            m_library.restoreFunction(QStringLiteral("void:действие%1 %int %float").arg(i),
                                      QStringLiteral("dejstvie%1(%d, %f)").arg(i),
                                      m_library.functionColour,
                                      {QStringLiteral("шаги"), QStringLiteral("скорость")});
            m_functions.push_back(m_library.category(BlocksLibrary::MyBlocks).blocks.back().get());
        }
    }

    Block *addHead(StackPtr head)
    {
        m_count += chainSize(head.get());
        return m_workspace.appendHead(std::move(head));
    }

    // Hangs statements under `head` (inside a function header, before its end bar)
    // until the program has grown by `budget` blocks.
    void fillStack(Block *head, int budget)
    {
        const int target = m_count + budget;
        Block *bar = head->next;
        Block *last = head;
        while (m_count < target)
            last = appendStatement(last, startDepth(target));
        if (bar)
            link(last, bar);
    }

    void fillLooseStack(int index, int budget)
    {
        const int target = m_count + budget;
        StackPtr first = statement(startDepth(target));
        first->x = 50 + 240 * (index % 20);
        first->y = 50 + 400 * (index / 20);
        Block *head = addHead(std::move(first));
        Block *last = head->next ? fillBodies(head, 1) : head;
        while (m_count < target)
            last = appendStatement(last, startDepth(target));
    }

    // Close to the end of a budget only simple statements are added, so that the program
    // does not overshoot its size by a whole nest of compound blocks.
    int startDepth(int target) const { return target - m_count < 15 ? maximumDepth : 0; }

    // Appends one statement below `last`, with its bodies when it is compound, and
    // returns the new last block of the chain.
    Block *appendStatement(Block *last, int depth)
    {
        Block *block = statement(depth).release();
        m_count += chainSize(block);
        link(last, block);
        return block->next ? fillBodies(block, depth + 1) : block;
    }

    // Fills the body (both bodies of an if-else) of a compound block whose bars still
    // follow it directly; returns its end bar.
    Block *fillBodies(Block *compound, int depth)
    {
        Block *above = compound;
        for (Block *bar = compound->next;; bar = bar->next) {
            Block *last = above;
            for (int i = int(m_random.bounded(1, 4)); i > 0; --i)
                last = appendStatement(last, depth);
            link(last, bar);
            if (bar->objectType == Block::EndBar)
                return bar;
            above = bar;
        }
    }

    StackPtr statement(int depth)
    {
        ++m_statements;
        // Two in five below the deepest level, so that about a third of all statements are
        // compound.
        if (depth < maximumDepth && m_random.bounded(5) < 2)
            return compound();
        switch (m_random.bounded(6)) {
        case 0:
            return typed(copy(BlocksLibrary::Controls, "delay(%n*1000)"), 0);
        case 1:
            return withValues(copy(BlocksLibrary::Math, "%n = %n"), variable(), arithmetic(2));
        case 2:
            return withValues(copy(BlocksLibrary::Controls, "Serial.println(%s)"), variable());
        case 3:
            return typed(copy(BlocksLibrary::Controls, "digitalWrite(%d, HIGH)"), 0);
        case 4:
            return typed(withValues(copy(BlocksLibrary::Motion, "%s.write(%d)"), servo()), 1);
        default:
            return typed(typed(StackPtr(new Block(*pick(m_functions))), 0), 1);
        }
    }

    StackPtr compound()
    {
        ++m_compounds;
        static const int types[] = {Block::If, Block::IfElse, Block::WhileLoop};
        const int type = types[m_random.bounded(3)];
        const char *codeCall = type == Block::WhileLoop ? "while(%b) {" : "if(%b) {";
        return withValues(copy(BlocksLibrary::Conditions, codeCall, type), condition());
    }

    // A comparison, or two of them joined by "and" (three levels deep).
    StackPtr condition()
    {
        if (m_random.bounded(2) == 0)
            return comparison();
        return withValues(copy(BlocksLibrary::Conditions, "%b && %b"), comparison(), comparison());
    }

    StackPtr comparison()
    {
        return typed(withValues(copy(BlocksLibrary::Conditions, "%a < %a"), variable()), 1);
    }

    StackPtr arithmetic(int depth)
    {
        StackPtr sum = withValues(copy(BlocksLibrary::Math, "(%n + %n)"), variable());
        if (depth > 1)
            return withValues(std::move(sum), nullptr, arithmetic(depth - 1));
        return typed(std::move(sum), 1);
    }

    StackPtr variable()
    {
        const Variable &v = m_library.variables().at(int(m_random.bounded(variableCount)));
        return StackPtr(new Block(*m_library.category(v.category).blocks.at(size_t(v.index))));
    }

    StackPtr servo()
    {
        const Variable &v
                = m_library.variables().at(variableCount + int(m_random.bounded(servoCount)));
        return StackPtr(new Block(*m_library.category(v.category).blocks.at(size_t(v.index))));
    }

    StackPtr copy(int category, const char *codeCall, int objectType = -1) const
    {
        const BlockList &blocks = m_library.category(category).blocks;
        const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const StackPtr &block) {
            return block->codeCall == QLatin1String(codeCall)
                   && (objectType < 0 || block->objectType == objectType);
        });
        if (found == blocks.end())
            qFatal("The palette has no block \"%s\"", codeCall);
        return StackPtr(new Block(**found));
    }

    // Plugs the values into the block's first slots; a null value leaves its slot alone.
    static StackPtr withValues(StackPtr block, StackPtr first, StackPtr second = nullptr)
    {
        plug(block.get(), 0, std::move(first));
        plug(block.get(), 1, std::move(second));
        return block;
    }

    static void plug(Block *parent, int index, StackPtr value)
    {
        if (!value)
            return;
        value->setInSlot(true);
        value->parent = parent;
        value->argIndex = index;
        parent->setArg(std::move(value), index);
    }

    StackPtr typed(StackPtr block, int index)
    {
        const QString text = QString::number(m_random.bounded(100));
        block->getArg(index)->setLineEditText(text);
        return block;
    }

    const Block *pick(const std::vector<const Block *> &blocks)
    {
        return blocks.at(size_t(m_random.bounded(int(blocks.size()))));
    }

    static void link(Block *above, Block *below)
    {
        above->next = below;
        below->prev = above;
    }

    // A block that has just been made, with its bars, and the value blocks plugged into
    // them; empty slots do not count.
    static int chainSize(const Block *first)
    {
        int size = 0;
        for (const Block *block = first; block; block = block->next)
            size += treeSize(block);
        return size;
    }

    // The block and the value blocks plugged into it.
    static int treeSize(const Block *block)
    {
        int size = 1;
        for (int i = 0; i < block->argCount(); ++i) {
            const Block *argument = block->getArg(i);
            if (argument->objectType != Block::SlotPlaceholder)
                size += treeSize(argument);
        }
        return size;
    }

    Workspace &m_workspace;
    BlocksLibrary &m_library;
    QRandomGenerator m_random{20261216};
    std::vector<const Block *> m_functions;
    int m_count = 0;
    int m_statements = 0;
    int m_compounds = 0;
};

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median of `runs` timings; `prepare` runs before each of them, untimed.
double median(const std::function<void()> &work, const std::function<void()> &prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        times.push_back(milliseconds(work));
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[runs / 2];
}

void printTime(const char *figure, int n, double ms)
{
    std::printf("%s N=%d median_ms=%.2f runs=%d\n", figure, n, ms, runs);
    std::fflush(stdout);
}

void benchmarkGeneration(Workspace &workspace, int n)
{
    SketchGenerator generator;
    printTime("generate", n, median([&] {
                  generator.generateSketch(workspace.findStartHead(),
                                           workspace.functionHeaders(),
                                           workspace.library().variables(),
                                           board);
              }));
}

// What the UI manager does before a compile, painting aside.
void benchmarkChecks(Workspace &workspace, int n)
{
    printTime("check", n, median([&] { workspace.markProblems(ProgramCheck::run(workspace)); }));
}

// The look that follows each edit, in slices between the window's events: the whole look,
// and its longest slice, which is how long a key pressed meanwhile may wait.
void benchmarkLiveChecks(Workspace &workspace, int n)
{
    const BoardChoice board;
    LiveChecks checks(workspace, board);
    std::vector<double> wholes;
    std::vector<double> longests;
    for (int i = 0; i < runs; ++i) {
        double longest = 0;
        const double whole = milliseconds([&] {
            for (bool done = false; !done;) {
                QElapsedTimer slice;
                slice.start();
                done = checks.proceed(QDeadlineTimer(LiveChecks::sliceMs));
                longest = std::max(longest, slice.nsecsElapsed() / 1e6);
            }
        });
        wholes.push_back(whole);
        longests.push_back(longest);
    }
    for (auto *times : {&wholes, &longests})
        std::nth_element(times->begin(), times->begin() + runs / 2, times->end());
    printTime("live_check", n, wholes[runs / 2]);
    printTime("live_check_longest_slice", n, longests[runs / 2]);
}

// The program of `statements` statements that the benchmark program generator writes.
void benchmarkChecksOfWrittenProgram(const QString &generator,
                                     int statements,
                                     const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("written%1.zvx").arg(statements));
    if (QProcess::execute(QStringLiteral("python3"), {generator, QString::number(statements), path})
        != 0)
        qFatal("The benchmark program generator failed");
    Workspace workspace;
    if (!SketchWriter(QString(), QString()).loadProject(workspace, path))
        qFatal("The written program cannot be loaded");
    benchmarkChecks(workspace, statements);
    benchmarkLiveChecks(workspace, statements);
}

void benchmarkSave(Workspace &workspace, const QString &path, int n)
{
    const SketchWriter writer{QString(), QString()};
    printTime("save", n, median([&] { writer.saveProject(workspace, path); }));
}

void benchmarkLoad(const QString &path, size_t heads, int n)
{
    const SketchWriter writer{QString(), QString()};
    std::unique_ptr<Workspace> loaded;
    const double ms = median([&] { writer.loadProject(*loaded, path); },
                             [&] { loaded = std::make_unique<Workspace>(); });
    if (loaded->heads().size() != heads)
        qFatal("The program loaded back with %zu stacks instead of %zu",
               loaded->heads().size(),
               heads);
    printTime("load", n, ms);
}

qint64 statusKib(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

qint64 heapKib()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd) / 1024;
}

// Runs in a process of its own, so that no memory freed by earlier figures is reused:
// the peak resident size is reset just before the load and read right after it.
int measureLoadMemory(const QString &path, int n)
{
    Workspace workspace;
    const SketchWriter writer{QString(), QString()};
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        qFatal("Cannot reset the peak resident size");
    clearRefs.close();
    const qint64 residentBefore = statusKib("VmRSS");
    const qint64 heapBefore = heapKib();
    writer.loadProject(workspace, path);
    std::printf("load_memory N=%d kib=%lld\n", n, statusKib("VmHWM") - residentBefore);
    std::printf("loaded_heap N=%d kib=%lld\n", n, heapKib() - heapBefore);
    return 0;
}

void benchmarkLoadMemory(const QString &path, int n)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {memoryOption, path, QString::number(n)});
    if (!child.waitForFinished(10 * 60 * 1000) || child.exitCode() != 0)
        qFatal("The load memory measurement failed");
}

void benchmark(int n, const QTemporaryDir &folder)
{
    Workspace workspace;
    ProgramSynthesizer synthesizer(workspace);
    synthesizer.build(n);
    std::fprintf(stderr,
                 "N=%d: %d blocks in %zu stacks, %d%% of the statements compound\n",
                 n,
                 synthesizer.blockCount(),
                 workspace.heads().size(),
                 synthesizer.compoundPercentage());

    const QString path = folder.filePath(QStringLiteral("program%1.zvx").arg(n));
    benchmarkGeneration(workspace, n);
    benchmarkChecks(workspace, n);
    benchmarkSave(workspace, path, n);
    benchmarkLoad(path, workspace.heads().size(), n);
    benchmarkLoadMemory(path, n);
}

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QGuiApplication> application = startApplication(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments.at(1) == memoryOption)
        return measureLoadMemory(arguments.at(2), arguments.at(3).toInt());

    const QTemporaryDir folder;
    if (arguments.size() == 2) {
        for (int statements : {5000, 50000})
            benchmarkChecksOfWrittenProgram(arguments.at(1), statements, folder);
    }
    for (int n : {1000, 10000, 100000})
        benchmark(n, folder);
    return 0;
}
