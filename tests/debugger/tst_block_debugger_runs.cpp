#include "BoardUnderTest.h"
#include "BuildSandbox.h"
#include "SerialReader.h"

#include "base/blocks/TypeNames.h"
#include "base/debugger/BlockDebugger.h"
#include "base/firmware/ProgramUploader.h"
#include "base/firmware/ToolchainContract.h"
#include "base/library/BlocksLibrary.h"
#include "base/sketch/SketchGenerator.h"
#include "base/virtualboard/VirtualBoard.h"
#include "base/workspace/Workspace.h"
#include "support/ScriptedDialogs.h"
#include "support/StudentProgram.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

// Debugging programs of blocks on the real simulator, built by the real toolchain as a
// debug build: stepping visits the blocks in the order the program's logic runs them,
// breakpoints hold the program, the watch list shows what the program printed, and an edit
// ends the session.

namespace {

const QString outputOn = QStringLiteral("Serial.begin(9600)");
const QString print = QStringLiteral("Serial.println(%s)");
const QString wait = QStringLiteral("delay(%n*1000)");
const QString asOutput = QStringLiteral("pinMode(%d, OUTPUT)");
const QString high = QStringLiteral("digitalWrite(%d, HIGH)");
const QString low = QStringLiteral("digitalWrite(%d, LOW)");
const QString assign = QStringLiteral("%n = %n");
const QString plus = QStringLiteral("(%n + %n)");
const QString less = QStringLiteral("%a < %a");
const QString greater = QStringLiteral("%a > %a");
const QString ifThen = QStringLiteral("if(%b) {");
const QString whileTrue = QStringLiteral("while(%b) {");
// The firmware reaches its next block within milliseconds; a step over a wait takes the
// wait's time on the simulated clock, which keeps pace with the wall clock.
constexpr int stepTimeoutMs = 5000;

// A program of blocks and its blocks in the order they were made.
using Builder = std::function<QList<Block *>(StudentProgram &student)>;

// A slot of "any" type beside an int variable takes numbers, as the window makes it once
// the variable is dropped in; a text typed into a slot of "any" type would be a string.
void takesNumbers(Block *owner, int index)
{
    owner->getArg(index)->returnType = TypeNames::Int;
}

// "x = <value>".
Block *setVariable(StudentProgram &student, const QString &name, const QString &value)
{
    Block *block = student.put(assign, {QString(), value});
    student.plugVariable(block, 0, "int:" + name);
    takesNumbers(block, 1);
    return block;
}

// "x = x + 1".
Block *increment(StudentProgram &student, const QString &name)
{
    Block *block = student.put(assign);
    student.plugVariable(block, 0, "int:" + name);
    Block *sum = student.plugValue(block, 1, plus, {QString(), QStringLiteral("1")});
    student.plugVariable(sum, 0, "int:" + name);
    return block;
}

// A compound block whose condition compares a variable with a number.
Block *openComparing(StudentProgram &student,
                     const QString &codeCall,
                     int objectType,
                     const QString &comparison,
                     const QString &name,
                     const QString &number)
{
    Block *block = student.open(codeCall, objectType);
    Block *condition = student.plugValue(block, 0, comparison, {QString(), number});
    student.plugVariable(condition, 0, "int:" + name);
    takesNumbers(condition, 1);
    return block;
}

// The rows of the watch list that show pins, as "Вывод 13 = 1".
QStringList pinRows(const QList<WatchList::Entry> &entries)
{
    QStringList rows;
    for (const WatchList::Entry &entry : entries) {
        if (entry.name.startsWith(QStringLiteral("Вывод ")))
            rows << entry.name + " = " + entry.value;
    }
    return rows;
}

Block *printVariable(StudentProgram &student, const QString &name)
{
    Block *block = student.put(print);
    student.plugVariable(block, 0, "int:" + name);
    return block;
}

QList<Block *> straightLine(StudentProgram &s)
{
    return {s.put(outputOn), s.put(asOutput, {"13"}), s.put(high, {"13"}), s.put(low, {"13"})};
}

QList<Block *> serialOutput(StudentProgram &s)
{
    return {s.put(outputOn),
            s.put(print, {"Привет"}),
            s.put(print, {"42"}),
            s.put(print, {"Пока"})};
}

QList<Block *> delays(StudentProgram &s)
{
    return {s.put(asOutput, {"13"}),
            s.put(high, {"13"}),
            s.put(wait, {"0.05"}),
            s.put(low, {"13"}),
            s.put(wait, {"0.05"})};
}

// A long wait, then printing without the output set up: the serial buffer fills, and the
// printing waits for ever inside the Arduino core.
QList<Block *> longWaitThenPrintingThatStalls(StudentProgram &s)
{
    s.createVariable("x", TypeNames::Int);
    QList<Block *> blocks{
            s.put(asOutput, {"13"}), s.put(high, {"13"}), s.put(wait, {"1.5"}), s.put(low, {"13"})};
    Block *loop = s.open(whileTrue, Block::WhileLoop);
    s.plugValue(loop, 0, QStringLiteral("true"));
    blocks << loop << printVariable(s, "x") << s.put(wait, {"0"});
    s.close();
    return blocks;
}

QList<Block *> nestedIfElse(StudentProgram &s)
{
    s.createVariable("x", TypeNames::Int);
    QList<Block *> blocks{s.put(outputOn), setVariable(s, "x", "5")};
    blocks << openComparing(s, ifThen, Block::IfElse, greater, "x", "3");
    blocks << openComparing(s, ifThen, Block::IfElse, greater, "x", "10");
    blocks << s.put(print, {"A"});
    s.otherwise();
    blocks << s.put(print, {"B"});
    s.close();
    s.otherwise();
    blocks << s.put(print, {"C"});
    s.close();
    blocks << s.put(print, {"D"});
    return blocks;
}

QList<Block *> ifWithFalseCondition(StudentProgram &s)
{
    s.createVariable("x", TypeNames::Int);
    QList<Block *> blocks{s.put(outputOn), setVariable(s, "x", "1")};
    blocks << openComparing(s, ifThen, Block::If, greater, "x", "3");
    blocks << s.put(print, {"A"});
    s.close();
    blocks << s.put(print, {"B"});
    return blocks;
}

QList<Block *> whileWithCondition(StudentProgram &s)
{
    s.createVariable("i", TypeNames::Int);
    QList<Block *> blocks{s.put(outputOn), setVariable(s, "i", "0")};
    blocks << openComparing(s, whileTrue, Block::WhileLoop, less, "i", "2");
    blocks << increment(s, "i");
    s.close();
    blocks << printVariable(s, "i");
    return blocks;
}

QList<Block *> labelsAndJumps(StudentProgram &s)
{
    s.createVariable("i", TypeNames::Int);
    QList<Block *> blocks{s.put(outputOn), setVariable(s, "i", "0")};
    blocks << s.put(QStringLiteral("%v:"), {"again"});
    blocks << increment(s, "i");
    blocks << openComparing(s, ifThen, Block::If, less, "i", "3");
    blocks << s.put(QStringLiteral("goto %v"), {"again"});
    s.close();
    blocks << printVariable(s, "i");
    return blocks;
}

QList<Block *> functionCalledTwice(StudentProgram &s)
{
    const Block *header = s.function("void:показать %int", "pokazat(%d)", {"число"});
    Block *shown = s.put(print);
    s.plugParameter(shown, 0, header, 0);
    s.startChain();
    return {s.put(outputOn),
            s.put("pokazat(%d)", {"1"}),
            s.put("pokazat(%d)", {"2"}),
            s.put(print, {"end"}),
            shown};
}

QList<Block *> blinkWithCounter(StudentProgram &s)
{
    s.createVariable("count", TypeNames::Int);
    QList<Block *> blocks{s.put(outputOn), setVariable(s, "count", "0"), s.put(asOutput, {"13"})};
    Block *loop = s.open(whileTrue, Block::WhileLoop);
    s.plugValue(loop, 0, QStringLiteral("true"));
    blocks << loop;
    blocks << increment(s, "count") << printVariable(s, "count") << s.put(high, {"13"})
           << s.put(wait, {"0.02"}) << s.put(low, {"13"}) << s.put(wait, {"0.02"});
    s.close();
    return blocks;
}

QList<Block *> nestedWhileLoops(StudentProgram &s)
{
    s.createVariable("i", TypeNames::Int);
    s.createVariable("j", TypeNames::Int);
    QList<Block *> blocks{s.put(outputOn), setVariable(s, "i", "0")};
    blocks << openComparing(s, whileTrue, Block::WhileLoop, less, "i", "2");
    blocks << setVariable(s, "j", "0");
    blocks << openComparing(s, whileTrue, Block::WhileLoop, less, "j", "2");
    blocks << increment(s, "j");
    s.close();
    blocks << increment(s, "i");
    s.close();
    blocks << printVariable(s, "i");
    return blocks;
}

// A loop that tests nothing around an "if" on a switch that is off, then on: the "if" found
// false, or its "then" that jumps over the "else", leaves by a jump straight to the loop's
// top.
QList<Block *> loopAroundAnIf(StudentProgram &s, const QString &value, int objectType)
{
    s.createVariable("x", TypeNames::Int);
    QList<Block *> blocks{s.put(outputOn), setVariable(s, "x", value)};
    Block *loop = s.open(whileTrue, Block::WhileLoop);
    s.plugValue(loop, 0, QStringLiteral("true"));
    blocks << loop;
    blocks << openComparing(s, ifThen, objectType, greater, "x", "3");
    blocks << s.put(print, {"A"});
    if (objectType == Block::IfElse) {
        s.otherwise();
        blocks << s.put(print, {"B"});
    }
    s.close();
    s.close();
    return blocks;
}

QList<Block *> loopAroundAFalseIf(StudentProgram &s)
{
    return loopAroundAnIf(s, QStringLiteral("1"), Block::If);
}

QList<Block *> loopAroundATrueIf(StudentProgram &s)
{
    return loopAroundAnIf(s, QStringLiteral("5"), Block::If);
}

QList<Block *> loopAroundATrueIfElse(StudentProgram &s)
{
    return loopAroundAnIf(s, QStringLiteral("5"), Block::IfElse);
}

QList<Block *> loopAroundAFalseIfElse(StudentProgram &s)
{
    return loopAroundAnIf(s, QStringLiteral("1"), Block::IfElse);
}

} // namespace

class TestBlockDebuggerRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void steppingVisitsBlocksInTheProgramsOrder_data();
    void steppingVisitsBlocksInTheProgramsOrder();
    void breakpointInAFunctionHoldsOnEachCall();
    void watchListShowsWhatTheProgramPrinted();
    void stepOverPrintingSendsTheWholeLine();
    void slowMotionLightsEveryBlock();
    void pauseInsideTheCoreLightsTheCallingBlock();
    void editWhileHeldEndsTheSession();
    void programChangedDuringTheBuildBeginsNoSession();
    void blocksDeletedDuringAStepAreNeverLit();
    void normalUploadEndsTheSession();

private:
    // Builds the program, uploads it as a debug build and waits until it is held at its
    // first block; its blocks in the order the builder made them.
    QList<Block *> start(const Builder &builder);
    // Whether the debugger reaches the state within the time.
    bool waitFor(BlockDebugger::State state, int timeoutMs = stepTimeoutMs);
    // The index of the held block among `blocks`, -1 for none.
    int held(const QList<Block *> &blocks) const;
    // The endings told so far.
    QList<BlockDebugger::Ending> endings() const { return m_endings; }
    // Where the debug build's function of that name begins.
    quint32 functionAddress(const QByteArray &name) const;
    QString describe(const QList<int> &visits, const QList<Block *> &blocks) const;

    std::unique_ptr<BuildSandbox> m_sandbox;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<BoardUnderTest> m_rig;
    std::unique_ptr<BlockDebugger> m_debugger;
    QList<BlockDebugger::Ending> m_endings;
    QString m_sketch;
};

Q_DECLARE_METATYPE(Builder)

void TestBlockDebuggerRuns::initTestCase()
{
    qRegisterMetaType<BoardReport>();
    m_sandbox = std::make_unique<BuildSandbox>();
}

void TestBlockDebuggerRuns::init()
{
    ScriptedDialogs::install();
    m_workspace = std::make_unique<Workspace>();
    m_rig = std::make_unique<BoardUnderTest>(QStringLiteral(ZOLVEX_RUN_DIR),
                                             m_sandbox->buildFolder());
    m_rig->uploader().setEnvironmentValue(QLatin1String(ToolchainContract::Variable::debugBuild),
                                          QLatin1String(ToolchainContract::Variable::debugBuildOn));
    m_debugger = std::make_unique<BlockDebugger>(m_rig->board(), *m_workspace);
    m_endings.clear();
    connect(m_debugger.get(),
            &BlockDebugger::sessionEnded,
            this,
            [this](BlockDebugger::Ending why) { m_endings << why; });
}

void TestBlockDebuggerRuns::cleanup()
{
    m_debugger.reset();
    m_rig.reset();
    m_workspace.reset();
}

void TestBlockDebuggerRuns::cleanupTestCase()
{
    m_sandbox.reset();
}

QList<Block *> TestBlockDebuggerRuns::start(const Builder &builder)
{
    StudentProgram student(*m_workspace);
    const QList<Block *> blocks = builder(student);
    SketchGenerator generator;
    const GeneratedSketch &sketch = generator.generateSketch(m_workspace->findStartHead(),
                                                             m_workspace->functionHeaders(),
                                                             m_workspace->library().variables(),
                                                             QStringLiteral("ARDUINO_UNO"));
    m_sketch = sketch.text;
    m_debugger->prepare(sketch.lines);
    if (!m_rig->run(m_sketch) || !waitFor(BlockDebugger::State::Paused))
        return {};
    return blocks;
}

bool TestBlockDebuggerRuns::waitFor(BlockDebugger::State state, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (m_debugger->state() != state && timer.elapsed() < timeoutMs)
        QTest::qWait(5);
    return m_debugger->state() == state;
}

int TestBlockDebuggerRuns::held(const QList<Block *> &blocks) const
{
    return blocks.indexOf(const_cast<Block *>(m_debugger->runningBlock()));
}

quint32 TestBlockDebuggerRuns::functionAddress(const QByteArray &name) const
{
    for (const QByteArray &line : m_rig->board().debugListings().symbols.split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.last() == name)
            return columns.first().toUInt(nullptr, 16);
    }
    return 0;
}

QString TestBlockDebuggerRuns::describe(const QList<int> &visits,
                                        const QList<Block *> &blocks) const
{
    const QStringList lines = m_sketch.split('\n');
    QStringList described;
    for (const int index : visits) {
        const Block *block = blocks.value(index);
        described << QString::number(index) + ": "
                             + (block ? lines.value(block->codeLine - 1).trimmed() : "?");
    }
    return described.join(" | ");
}

void TestBlockDebuggerRuns::steppingVisitsBlocksInTheProgramsOrder_data()
{
    QTest::addColumn<Builder>("builder");
    QTest::addColumn<QList<int>>("visits");
    // Indices into the blocks as each builder lists them. A "while" is visited where its
    // condition is tested: before the body, after each run of it, and once more when it
    // fails; "while true" tests nothing and is visited where the body jumps back. A label
    // is no code: it is stepped over.
    QTest::newRow("straight line") << Builder(straightLine) << QList<int>{0, 1, 2, 3};
    QTest::newRow("serial output") << Builder(serialOutput) << QList<int>{0, 1, 2, 3};
    QTest::newRow("delays") << Builder(delays) << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("nested if/else") << Builder(nestedIfElse) << QList<int>{0, 1, 2, 3, 5, 7};
    QTest::newRow("if with a false condition")
            << Builder(ifWithFalseCondition) << QList<int>{0, 1, 2, 4};
    QTest::newRow("while with a condition")
            << Builder(whileWithCondition) << QList<int>{0, 1, 2, 3, 2, 3, 2, 4};
    QTest::newRow("labels and jumps")
            << Builder(labelsAndJumps) << QList<int>{0, 1, 3, 4, 5, 3, 4, 5, 3, 4, 6};
    QTest::newRow("function with a parameter, called twice")
            << Builder(functionCalledTwice) << QList<int>{0, 1, 4, 2, 4, 3};
    QTest::newRow("blink with counter")
            << Builder(blinkWithCounter) << QList<int>{0, 1, 2, 4, 5, 6, 7, 8, 9, 3, 4, 5};
    QTest::newRow("nested while loops")
            << Builder(nestedWhileLoops)
            << QList<int>{0, 1, 2, 3, 4, 5, 4, 5, 4, 6, 2, 3, 4, 5, 4, 5, 4, 6, 2, 7};
    // Every step moves: the loop's jump back is a step whichever way its body went.
    QTest::newRow("loop around a false if")
            << Builder(loopAroundAFalseIf) << QList<int>{0, 1, 3, 2, 3, 2, 3};
    QTest::newRow("loop around a true if")
            << Builder(loopAroundATrueIf) << QList<int>{0, 1, 3, 4, 2, 3, 4, 2};
    QTest::newRow("loop around a true if/else")
            << Builder(loopAroundATrueIfElse) << QList<int>{0, 1, 3, 4, 2, 3, 4, 2};
    QTest::newRow("loop around a false if/else")
            << Builder(loopAroundAFalseIfElse) << QList<int>{0, 1, 3, 5, 2, 3, 5, 2};
}

void TestBlockDebuggerRuns::steppingVisitsBlocksInTheProgramsOrder()
{
    QFETCH(Builder, builder);
    QFETCH(QList<int>, visits);
    const QList<Block *> blocks = start(builder);
    QVERIFY(!blocks.isEmpty());
    QList<int> seen{held(blocks)};
    while (seen.size() < visits.size()) {
        m_debugger->step();
        if (!waitFor(BlockDebugger::State::Paused))
            break;
        seen << held(blocks);
    }
    QVERIFY2(seen == visits,
             qPrintable("seen " + describe(seen, blocks) + "\nwanted " + describe(visits, blocks)));
}

void TestBlockDebuggerRuns::breakpointInAFunctionHoldsOnEachCall()
{
    const QList<Block *> blocks = start(functionCalledTwice);
    QVERIFY(!blocks.isEmpty());
    Block *inFunction = blocks.at(4);
    m_debugger->toggleBreakpoint(inFunction);
    for (int call = 0; call < 2; ++call) {
        m_debugger->resume();
        QVERIFY(waitFor(BlockDebugger::State::Paused));
        QCOMPARE(held(blocks), 4);
    }
    // The program ends after the second call: it runs on, not held anywhere.
    m_debugger->resume();
    QVERIFY(!waitFor(BlockDebugger::State::Paused, 1000));
    QCOMPARE(m_debugger->runningBlock(), nullptr);
}

void TestBlockDebuggerRuns::watchListShowsWhatTheProgramPrinted()
{
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(terminal.isOpen());
    const QList<Block *> blocks = start(blinkWithCounter);
    QVERIFY(!blocks.isEmpty());
    // Held after the wait that follows the printing: the line is out on the serial line.
    m_debugger->toggleBreakpoint(blocks.at(8));
    for (int round = 1; round <= 3; ++round) {
        m_debugger->resume();
        QVERIFY(waitFor(BlockDebugger::State::Paused));
        QCOMPARE(held(blocks), 8);
        QSignalSpy watches(m_debugger.get(), &BlockDebugger::watchesChanged);
        QVERIFY(watches.wait(stepTimeoutMs));
        const QList<WatchList::Entry> entries = m_debugger->watches();
        QVERIFY(!entries.isEmpty());
        QCOMPARE(entries.first().name, QStringLiteral("count"));
        const QByteArray value = entries.first().value.toLatin1();
        const QList<QByteArray> printed = terminal.readUntil(value + "\r\n").split('\n');
        QVERIFY(printed.size() >= 2);
        QCOMPARE(printed.at(printed.size() - 2), value + '\r');
        QCOMPARE(value, QByteArray::number(round));
        // Pin 13, set high before the wait, is the only pin the program drives.
        QCOMPARE(pinRows(entries), (QStringList{"Вывод 13 = 1"}));
    }
}

// The Arduino core sends all but the first byte of a line from an interrupt, over a
// millisecond each, while a step takes microseconds: held at the next block, the board has
// sent the whole line all the same.
void TestBlockDebuggerRuns::stepOverPrintingSendsTheWholeLine()
{
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(terminal.isOpen());
    const QList<Block *> blocks = start(serialOutput);
    QVERIFY(!blocks.isEmpty());
    m_debugger->step();
    QVERIFY(waitFor(BlockDebugger::State::Paused));
    m_debugger->step();
    QVERIFY(waitFor(BlockDebugger::State::Paused));
    QCOMPARE(held(blocks), 2);
    QCOMPARE(terminal.readUntil("Привет\r\n", stepTimeoutMs), QByteArray("Привет\r\n"));
    // Held there, the program sends nothing more.
    QCOMPARE(terminal.readUntil("4", 300), QByteArray("Привет\r\n"));
}

void TestBlockDebuggerRuns::slowMotionLightsEveryBlock()
{
    const QList<Block *> blocks = start(straightLine);
    QVERIFY(!blocks.isEmpty());
    QList<const Block *> lit;
    connect(m_debugger.get(),
            &BlockDebugger::runningBlockChanged,
            this,
            [&lit](const Block *block) { lit.append(block); });
    m_debugger->setBlockDelay(50);
    m_debugger->resume();
    QTRY_COMPARE_WITH_TIMEOUT(lit.size(), 3, stepTimeoutMs);
    QCOMPARE(lit, (QList<const Block *>{blocks.at(1), blocks.at(2), blocks.at(3)}));
    QCOMPARE(m_debugger->state(), BlockDebugger::State::Running);
    m_debugger->pause();
    QVERIFY(waitFor(BlockDebugger::State::Paused));
}

void TestBlockDebuggerRuns::pauseInsideTheCoreLightsTheCallingBlock()
{
    const QList<Block *> blocks = start(longWaitThenPrintingThatStalls);
    QVERIFY(!blocks.isEmpty());
    m_debugger->resume();
    QTest::qWait(500);
    m_debugger->pause();
    QVERIFY(waitFor(BlockDebugger::State::Paused));
    // Held inside the Arduino core's delay(), shown at the block that called it.
    QTRY_COMPARE_WITH_TIMEOUT(held(blocks), 2, stepTimeoutMs);
    // Held as the clock's interrupt comes, where nothing on the stack tells the block yet.
    m_debugger->resume();
    QVERIFY(waitFor(BlockDebugger::State::Running));
    m_rig->board().setStops({functionAddress(QByteArrayLiteral("__vector_16"))});
    QVERIFY(waitFor(BlockDebugger::State::Paused));
    QTRY_COMPARE_WITH_TIMEOUT(held(blocks), 2, stepTimeoutMs);
    // The step waits out the rest of the wait on the simulated clock, which may fall
    // behind the wall clock on a busy machine.
    m_debugger->step();
    QVERIFY(waitFor(BlockDebugger::State::Paused, 4 * stepTimeoutMs));
    QCOMPARE(held(blocks), 3);
    // Held deep inside the core's printing of a number, whose frames hold values that point
    // into the sketch's code: only the chain of calls leads back to the block.
    m_debugger->resume();
    QTest::qWait(300);
    m_debugger->pause();
    QVERIFY(waitFor(BlockDebugger::State::Paused));
    QTRY_COMPARE_WITH_TIMEOUT(held(blocks), 5, stepTimeoutMs);
}

void TestBlockDebuggerRuns::editWhileHeldEndsTheSession()
{
    const QList<Block *> blocks = start(blinkWithCounter);
    QVERIFY(!blocks.isEmpty());
    // Held by a breakpoint set while the program runs at full speed: it reaches the firmware
    // at once, not at the next pause.
    m_debugger->resume();
    QTest::qWait(200);
    QCOMPARE(m_debugger->state(), BlockDebugger::State::Running);
    m_debugger->toggleBreakpoint(blocks.at(8));
    QVERIFY(waitFor(BlockDebugger::State::Paused));
    QCOMPARE(held(blocks), 8);
    // Held, the board's clock stands still.
    const qint64 heldAt = m_rig->nextReport().timeUs;
    QTest::qWait(200);
    QCOMPARE(m_rig->nextReport().timeUs, heldAt);
    m_workspace->setSlotText(blocks.at(6)->getArg(0), QStringLiteral("12"));
    QVERIFY(waitFor(BlockDebugger::State::Off, 1000));
    QCOMPARE(m_debugger->runningBlock(), nullptr);
    QVERIFY(m_debugger->watches().isEmpty());
    // Told once, however many edits follow.
    m_workspace->setSlotText(blocks.at(6)->getArg(0), QStringLiteral("11"));
    QCOMPARE(m_endings, QList<BlockDebugger::Ending>{BlockDebugger::Ending::ProgramChanged});
    // The board runs on by itself: its clock moves.
    const qint64 before = m_rig->nextReport().timeUs;
    QTest::qWait(200);
    QVERIFY(m_rig->nextReport().timeUs > before + 100000);
}

// A block dropped while the debug build is made: the build is of a program that is no longer
// the student's, so no session begins, and the student is told why.
void TestBlockDebuggerRuns::programChangedDuringTheBuildBeginsNoSession()
{
    StudentProgram student(*m_workspace);
    const QList<Block *> blocks = straightLine(student);
    SketchGenerator generator;
    const GeneratedSketch &sketch = generator.generateSketch(m_workspace->findStartHead(),
                                                             m_workspace->functionHeaders(),
                                                             m_workspace->library().variables(),
                                                             QStringLiteral("ARDUINO_UNO"));
    m_debugger->prepare(sketch.lines);
    m_workspace->setSlotText(blocks.at(1)->getArg(0), QStringLiteral("12"));
    QVERIFY(m_rig->run(sketch.text));
    QCOMPARE(m_endings, QList<BlockDebugger::Ending>{BlockDebugger::Ending::ChangedDuringBuild});
    QCOMPARE(m_debugger->state(), BlockDebugger::State::Off);
    QVERIFY(!BlockDebugger::explanation(m_endings.first()).isEmpty());
}

// The firmware's report of where a step held it comes after the student deleted the rest of
// the program: it speaks of blocks that are gone, which nothing may light or scroll to.
void TestBlockDebuggerRuns::blocksDeletedDuringAStepAreNeverLit()
{
    const QList<Block *> blocks = start(straightLine);
    QVERIFY(!blocks.isEmpty());
    QCOMPARE(held(blocks), 0);
    QList<const Block *> lit;
    connect(m_debugger.get(),
            &BlockDebugger::runningBlockChanged,
            this,
            [&lit](const Block *block) { lit << block; });
    m_debugger->step();
    Block *next = blocks.at(1);
    const QSet<const Block *> gone(blocks.begin() + 1, blocks.end());
    m_workspace->detach(next, next->lastInChain());
    m_workspace->deleteStack(next);
    // Long enough for the report of the step, and for any look at the program on a timer.
    QTest::qWait(300);
    for (const Block *block : qAsConst(lit))
        QVERIFY(!gone.contains(block));
    QCOMPARE(m_debugger->state(), BlockDebugger::State::Off);
    QCOMPARE(m_debugger->runningBlock(), nullptr);
}

void TestBlockDebuggerRuns::normalUploadEndsTheSession()
{
    QVERIFY(!start(straightLine).isEmpty());
    m_rig->uploader().setEnvironmentValue(QLatin1String(ToolchainContract::Variable::debugBuild),
                                          QString());
    QVERIFY(m_rig->run(m_sketch));
    QVERIFY(waitFor(BlockDebugger::State::Off, 1000));
    QVERIFY(!m_rig->board().isDebugBuild());
    QCOMPARE(m_endings, QList<BlockDebugger::Ending>{BlockDebugger::Ending::PlainFirmware});
}

QTEST_MAIN(TestBlockDebuggerRuns)
#include "tst_block_debugger_runs.moc"
