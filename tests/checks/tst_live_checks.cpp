#include "base/blocks/LineMap.h"
#include "base/checks/LiveChecks.h"
#include "base/checks/ProgramCheck.h"
#include "base/firmware/BoardChoice.h"
#include "base/firmware/Boards.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"
#include "support/FaultyPrograms.h"
#include "support/ScriptedDialogs.h"
#include "support/StudentProgram.h"
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QtTest>

#include <memory>

namespace {

const QDeadlineTimer noDeadline(QDeadlineTimer::Forever);

// Every block of the program that carries a problem's mark, with what it says.
QStringList marks(const Workspace &workspace)
{
    QList<Block *> marked;
    for (const StackPtr &head : workspace.heads())
        Workspace::markedBlocks(head.get(), marked, noDeadline);
    QStringList lines;
    for (const Block *block : qAsConst(marked))
        lines.append(ProgramCheck::describe(*block->problem()));
    return lines;
}

// The program of the lesson: a button on pin 2 read and printed.
Block *readButton(StudentProgram &student)
{
    student.put("Serial.begin(9600)");
    Block *show = student.put("Serial.println(%s)");
    return student.plugValue(show, 0, "digitalRead(%d)", {"2"});
}

// A copy of the palette block dropped under the Start head, its slot typed, as the
// student does it.
Block *dropUnderStart(Workspace &workspace, const QString &codeCall, const QString &text)
{
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const StackPtr &entry : workspace.library().category(category).blocks) {
            if (entry->codeCall != codeCall)
                continue;
            Block *block = workspace.appendHead(StackPtr(new Block(*entry)));
            workspace.setSlotText(block->slot(0), text);
            workspace.joinBelow(block, workspace.findStartHead());
            return block;
        }
    }
    return nullptr;
}

} // namespace

// The checks before a compile, run again while the student edits.
class TestLiveChecks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void marksFollowEditsWithoutACompile();
    void onlyChangesOfTheProgramStartALook_data();
    void onlyChangesOfTheProgramStartALook();
    void theBoardStartsALook();
    void compilerMarksStayUntilTheNextCompile();
    void aLookInSlicesFindsWhatAWholeLookFinds_data();
    void aLookInSlicesFindsWhatAWholeLookFinds();
    void aChangeDuringALookStartsItAgain();
    void aLookWaitsForAnOperationToEnd();
    void runNowEndsTheLookUnderWay();

private:
    std::unique_ptr<TestEnvironment> m_environment;
    std::unique_ptr<Workspace> m_workspace;
    std::unique_ptr<BoardChoice> m_board;
    std::unique_ptr<LiveChecks> m_checks;
};

void TestLiveChecks::init()
{
    m_environment = std::make_unique<TestEnvironment>();
    ScriptedDialogs::install();
    m_workspace = std::make_unique<Workspace>();
    m_board = std::make_unique<BoardChoice>();
    m_checks = std::make_unique<LiveChecks>(*m_workspace, *m_board);
}

void TestLiveChecks::cleanup()
{
    m_checks.reset();
    m_board.reset();
    m_workspace.reset();
    m_environment.reset();
}

// Setting the pin up takes the warning away from the block that reads it at once.
void TestLiveChecks::marksFollowEditsWithoutACompile()
{
    StudentProgram student(*m_workspace);
    Block *read = readButton(student);
    QVERIFY(m_checks->pending());
    QVERIFY(m_checks->proceed(noDeadline));
    QVERIFY(!m_checks->pending());
    QVERIFY(read->problem());
    QCOMPARE(read->problem()->kind, Problem::Kind::Warning);

    QVERIFY(dropUnderStart(*m_workspace, "pinMode(%d, INPUT)", "2"));
    QVERIFY(m_checks->pending());
    QVERIFY(m_checks->proceed(noDeadline));
    QCOMPARE(marks(*m_workspace), QStringList());

    // Typing another pin brings it back.
    m_workspace->typeSlotText(read->slot(0), QStringLiteral("3"));
    QVERIFY(m_checks->proceed(noDeadline));
    QCOMPARE(marks(*m_workspace).size(), 1);
    QCOMPARE(read->problem()->kind, Problem::Kind::Warning);
}

void TestLiveChecks::onlyChangesOfTheProgramStartALook_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<bool>("looks");
    QTest::newRow("marks") << 0 << false;
    QTest::newRow("selection") << 1 << false;
    QTest::newRow("positions") << 2 << false;
    QTest::newRow("history") << 3 << false;
    QTest::newRow("a slot's text") << 4 << true;
    QTest::newRow("a variable") << 5 << true;
}

void TestLiveChecks::onlyChangesOfTheProgramStartALook()
{
    QFETCH(int, change);
    QFETCH(bool, looks);
    StudentProgram student(*m_workspace);
    Block *wait = student.put("delay(%n*1000)");
    QVERIFY(m_checks->proceed(noDeadline));
    QVERIFY(wait->problem());
    // The look's own marks are no change of the program.
    QVERIFY(!m_checks->pending());
    QSignalSpy reports(m_workspace.get(), &Workspace::changed);
    switch (change) {
    case 0:
        m_workspace->markProblems({});
        break;
    case 1:
        m_workspace->selectWithin(QRect(-10000, -10000, 20000, 20000));
        break;
    case 2:
        m_workspace->moveHead(m_workspace->findStartHead(), QPoint(300, 300));
        break;
    case 3:
        m_workspace->markSaved();
        break;
    case 4:
        m_workspace->typeSlotText(wait->slot(0), QStringLiteral("1"));
        break;
    default:
        student.createVariable("x", 1);
        break;
    }
    QVERIFY(!reports.isEmpty());
    QCOMPARE(m_checks->pending(), looks);
}

// The pins' names are the board's: the NodeMCU calls GPIO 4 D2.
void TestLiveChecks::theBoardStartsALook()
{
    StudentProgram student(*m_workspace);
    Block *setup = student.put("pinMode(%d, OUTPUT)", {"D2"});
    QVERIFY(m_checks->proceed(noDeadline));
    QVERIFY(setup->problem());
    m_board->setBoard(QStringLiteral("NodeMCU v3"));
    QVERIFY(m_checks->pending());
    QVERIFY(m_checks->proceed(noDeadline));
    QCOMPARE(marks(*m_workspace), QStringList());
}

// What the compiler said of a block is told until the next compile, or until that block
// changes; the checks keep their own marks beside it.
void TestLiveChecks::compilerMarksStayUntilTheNextCompile()
{
    StudentProgram student(*m_workspace);
    Block *print = student.put("Serial.println(%s)", {"abc"});
    Block *wait = student.put("delay(%n*1000)", {"1"});
    SourceCodeError error;
    error.line = 1;
    error.message = QStringLiteral("'abc' was not declared in this scope");
    QList<SourceCodeError> errors{error};
    m_workspace->applyErrors(errors, LineMap{{1, print}});
    QVERIFY(print->error());

    m_workspace->typeSlotText(wait->slot(0), QString());
    QVERIFY(m_checks->proceed(noDeadline));
    QVERIFY(print->error());
    QVERIFY(print->problem());
    QVERIFY(wait->problem());
}

void TestLiveChecks::aLookInSlicesFindsWhatAWholeLookFinds_data()
{
    QTest::addColumn<int>("program");
    const QList<FaultyPrograms::Program> programs = FaultyPrograms::programs();
    for (int i = 0; i < programs.size(); ++i)
        QTest::addRow("%s", qPrintable(programs.at(i).name)) << i;
}

// A deadline already passed still lets each slice look at one block.
void TestLiveChecks::aLookInSlicesFindsWhatAWholeLookFinds()
{
    QFETCH(int, program);
    FaultyPrograms::programs().at(program).build(*m_workspace);
    int slices = 1;
    while (!m_checks->proceed(QDeadlineTimer(0)))
        ++slices;
    QVERIFY(slices > 1);
    const QStringList sliced = marks(*m_workspace);
    m_workspace->markProblems(ProgramCheck::run(*m_workspace));
    QCOMPARE(sliced, marks(*m_workspace));
}

// A stack deleted halfway through a look leaves nothing of it behind; brought back, it is
// looked at again.
void TestLiveChecks::aChangeDuringALookStartsItAgain()
{
    StudentProgram student(*m_workspace);
    Block *first = student.put("delay(%n*1000)");
    for (int i = 0; i < 20; ++i)
        student.put("delay(%n*1000)");
    QVERIFY(m_checks->proceed(noDeadline));
    QCOMPARE(marks(*m_workspace).size(), 21);
    m_workspace->typeSlotText(first->slot(0), QStringLiteral("1"));
    for (int i = 0; i < 5; ++i)
        QVERIFY(!m_checks->proceed(QDeadlineTimer(0)));
    m_workspace->beginStep();
    m_workspace->deleteStack(m_workspace->findStartHead());
    m_workspace->endStep();
    QVERIFY(m_checks->pending());
    QVERIFY(m_checks->proceed(noDeadline));
    QCOMPARE(marks(*m_workspace), QStringList());

    QVERIFY(m_workspace->undo());
    QVERIFY(m_checks->proceed(noDeadline));
    QCOMPARE(marks(*m_workspace).size(), 20);
    QVERIFY(!first->problem());
}

// A box shown in the middle of an operation runs the event loop with the program half
// changed.
void TestLiveChecks::aLookWaitsForAnOperationToEnd()
{
    StudentProgram student(*m_workspace);
    student.put("delay(%n*1000)");
    {
        const Workspace::Batch batch(*m_workspace);
        QTest::qWait(LiveChecks::quietMs * 2);
        QVERIFY(m_checks->pending());
        QCOMPARE(marks(*m_workspace), QStringList());
    }
    QTRY_COMPARE_WITH_TIMEOUT(marks(*m_workspace).size(), 1, LiveChecks::quietMs * 10);
}

void TestLiveChecks::runNowEndsTheLookUnderWay()
{
    StudentProgram student(*m_workspace);
    Block *wait = student.put("delay(%n*1000)");
    QVERIFY(!m_checks->proceed(QDeadlineTimer(0)));
    const QList<Problem> problems = m_checks->runNow();
    QCOMPARE(problems.size(), 1);
    QVERIFY(wait->problem());
    QVERIFY(!m_checks->pending());
}

QTEST_MAIN(TestLiveChecks)
#include "tst_live_checks.moc"
