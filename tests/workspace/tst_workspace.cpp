/*
 * Exercises a Workspace and its blocks library directly, without a window. Stacks are built with
 * addStack() and hangBelow(), given positions and sizes by hand where hit tests or rubber-band
 * selection need them, and then checked through the raw Block pointers the test kept. The first
 * tests look at the state an operation leaves behind; the last ones connect to the changed signal
 * and check what is reported, how often and when. Each test makes its own Workspace, so no blocks
 * carry over, and a function ending in _data supplies the rows for the test of the same name.
 */
#include "base/blocks/LineMap.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

namespace {

// The caller owns the block, which starts at (0, 0). Placeholders such as %n in the label give a
// block its arguments for getArg() and setArg(); the default label has none.
StackPtr statement(const QString &label = "void:Включить вывод на экран")
{
    return StackPtr(new Block(Block::Call, 0, 0, label, "Serial.begin(9600)", Qt::red));
}

// Hangs `block` under `above` (which must be the last block of its chain).
Block *hangBelow(Block *above, StackPtr block)
{
    // The links are plain pointers, so ownership has to be released here; otherwise the block
    // would be freed when the parameter goes out of scope, leaving above->next dangling.
    Block *raw = block.release();
    above->next = raw;
    raw->prev = above;
    return raw;
}

// A stack of `count` statements put onto the workspace; returns its blocks from the top.
QList<Block *> addStack(Workspace &workspace, int count)
{
    // The head exists before the loop starts, so a count below 1 still gives a stack of one block.
    StackPtr head = statement();
    QList<Block *> blocks{head.get()};
    while (blocks.size() < count)
        blocks.append(hangBelow(blocks.last(), statement()));
    // Only the smart pointer moves, not the blocks, so the pointers in the list stay usable for as
    // long as the workspace keeps the stack.
    workspace.appendHead(std::move(head));
    return blocks;
}

// Only the line and the message differ between the errors of these tests: applyErrors() is judged
// by the line, and the message tells afterwards which error a block received.
SourceCodeError errorAt(int line, const QString &message)
{
    return SourceCodeError{"sketch.ino", line, 1, "In function", message};
}

} // namespace

// Lets Changes be stored in a QVariant, which addColumn and QFETCH need for the "reported" column.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Workspace::Changes)

class TestWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsEmpty();
    void startHeadIsMadeByTheLibrary();
    void signatureLookupIsExact();
    void functionHeadersInHeadOrder();
    void arrangeHeadsLinesThemUp();
    void hitTestListTakesTheLastDrawnFirst();
    void deleteStackRemovesObjectVariables();
    void deleteStackIgnoresBlocksThatAreNotHeads();
    void deleteStackTellsWhatLeftAndUnselectsIt();
    void collectSelectionFindsRuns_data();
    void collectSelectionFindsRuns();
    void applyErrorsMarksTheStatementsOfTheirLines();
    void errorsStayUntilCleared();
    void operationsReportWhatTheyChanged_data();
    void operationsReportWhatTheyChanged();
    void aBatchIsReportedOnceWhenItEnds();
    void reportsComeWhenTheChangeIsComplete();

private:
    ScriptedDialogs *m_dialogs = nullptr;
};

void TestWorkspace::init()
{
    // Qt Test calls init() before every test function and again before every data row, so each run
    // begins with newly installed dialogs.
    m_dialogs = ScriptedDialogs::install();
}

void TestWorkspace::startsEmpty()
{
    Workspace workspace;
    QVERIFY(workspace.isEmpty());
    QCOMPARE(workspace.findStartHead(), nullptr);
    // The library is filled as soon as the workspace is made, although there are no stacks yet.
    // The size_t cast gives both sides of QCOMPARE the same type.
    QCOMPARE(workspace.library().category(BlocksLibrary::Conditions).blocks.size(), size_t(16));
}

void TestWorkspace::startHeadIsMadeByTheLibrary()
{
    Workspace workspace;
    // An ordinary stack goes in first, so that findStartHead() has to pick the start head by what
    // it is and not merely return the first head.
    workspace.appendHead(statement());
    workspace.addStartHead();
    Block *start = workspace.findStartHead();
    QVERIFY(start);
    QCOMPARE(start, workspace.heads().back().get());
    QCOMPARE(start->objectType, int(Block::StartHead));
    QCOMPARE(QPoint(start->x, start->y), QPoint(100, 100));
    // The trailing spaces are part of the signature, and the comparison is exact.
    QCOMPARE(start->signature, QString("void: Старт      "));
    QCOMPARE(start->codeCall, QString());
    QCOMPARE(start->view.mainColor, QColor(216, 121, 93));
    QCOMPARE(start->next, nullptr);
    QVERIFY(!workspace.isEmpty());
}

void TestWorkspace::signatureLookupIsExact()
{
    Workspace workspace;
    workspace.appendHead(statement("void:blink"));
    // These two blocks are never put onto the workspace: the lookup goes by the signature text,
    // not by the identity of the block, and letter case counts.
    const StackPtr same = statement("void:blink");
    const StackPtr otherCase = statement("void:Blink");
    QVERIFY(workspace.hasHeadWithSignature(same.get()));
    QVERIFY(!workspace.hasHeadWithSignature(otherCase.get()));
}

void TestWorkspace::functionHeadersInHeadOrder()
{
    Workspace workspace;
    // The expected message has to be registered before the statement that prints it. Qt Test also
    // fails the test if a registered message never arrives, so there is one registration for each
    // block of this type.
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    Block *first = workspace.appendHead(StackPtr(new Block(16, 0, 0, "void:a", "a()", Qt::red)));
    // The start head stands between the two functions in head order and must be left out of the
    // result.
    workspace.addStartHead();
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    Block *second = workspace.appendHead(StackPtr(new Block(16, 0, 0, "int:b", "b()", Qt::red)));
    QCOMPARE(workspace.functionHeaders(), QList<Block *>({first, second}));
}

void TestWorkspace::arrangeHeadsLinesThemUp()
{
    Workspace workspace;
    // The differing heights, 300, 301 and 302, make sure the common y of 50 comes from arranging
    // and was not there before.
    for (int i = 0; i < 3; ++i)
        workspace.appendHead(statement())->y = 300 + i;
    workspace.arrangeHeads(1000);
    QList<QPoint> positions;
    for (const StackPtr &head : workspace.heads())
        positions.append(QPoint(head->x, head->y));
    // The row starts at (50, 50) and the heads follow 200 apart in head order: x is 50, 250 and
    // 450.
    QCOMPARE(positions, QList<QPoint>({{50, 50}, {250, 50}, {450, 50}}));
}

void TestWorkspace::hitTestListTakesTheLastDrawnFirst()
{
    Workspace workspace;
    const QList<Block *> lower = addStack(workspace, 2);
    const QList<Block *> upper = addStack(workspace, 1);
    // Hit testing reads position and size, so they are set by hand. The blocks cover y from 0 to
    // 20 and from 30 to 50 for the lower stack, and from 10 to 30 for the upper one.
    for (Block *b : lower + upper) {
        b->x = 0;
        b->width = 100;
        b->height = 20;
    }
    lower[0]->y = 0;
    lower[1]->y = 30;
    upper[0]->y = 10;
    // At y 15 both lower[0] and upper[0] are hit, and the head appended later wins. At y 40 only
    // lower[1] is hit, which shows that the search goes down the chain and not just over the
    // heads. A miss and an empty list both give null.
    QCOMPARE(Workspace::hitTestList(workspace.heads(), 50, 15), upper[0]);
    QCOMPARE(Workspace::hitTestList(workspace.heads(), 50, 40), lower[1]);
    QCOMPARE(Workspace::hitTestList(workspace.heads(), 50, 60), nullptr);
    QCOMPARE(Workspace::hitTestList(BlockList(), 50, 15), nullptr);
}

void TestWorkspace::deleteStackRemovesObjectVariables()
{
    Workspace workspace;
    BlocksLibrary &library = workspace.library();
    QVERIFY(library.createVariable("servo1", 7, QColor(85, 123, 194)));
    QVERIFY(library.createVariable("count", 1, Qt::red));
    // Counted after the variables were made, because creating servo1 adds a block to the Motion
    // category and deleting its setup block must take exactly that one away again.
    const size_t motionBlocks = library.category(BlocksLibrary::Motion).blocks.size();

    StackPtr stack = statement();
    Block *head = stack.get();
    // The setup block hangs second in the chain, so deleteStack() has to look through the whole
    // stack and not only at its head.
    Block *setup = hangBelow(head,
                             StackPtr(new Block(Block::ObjectSetup,
                                                0,
                                                0,
                                                "Servo:Настроить серво %Servo на пин %int",
                                                "%s.attach(%d)",
                                                Qt::red)));
    // The text of the first argument is what ties the setup block to the variable: servo1 goes
    // with it, while count, which the stack does not name, stays.
    setup->getArg(0)->setLineEditText("servo1");
    workspace.appendHead(std::move(stack));
    workspace.deleteStack(head);

    QVERIFY(workspace.isEmpty());
    QVERIFY(!library.variableNameExists("servo1"));
    QVERIFY(library.variableNameExists("count"));
    QCOMPARE(library.category(BlocksLibrary::Motion).blocks.size(), motionBlocks - 1);
}

void TestWorkspace::deleteStackIgnoresBlocksThatAreNotHeads()
{
    Workspace workspace;
    QVERIFY(workspace.library().createVariable("servo1", 7, Qt::blue));
    const QList<Block *> stack = addStack(workspace, 2);
    // This block is never handed to the workspace and stays owned by the local StackPtr. If
    // deleteStack() freed it, it would be freed a second time at the end of the test.
    StackPtr setup(
            new Block(Block::ObjectSetup, 0, 0, "Servo:Серво %Servo", "%s.attach(%d)", Qt::red));
    setup->getArg(0)->setLineEditText("servo1");

    // Neither call may do anything: stack[1] is in the middle of a chain and setup is not on the
    // workspace. The link between the two blocks and the variable servo1 must both survive.
    workspace.deleteStack(stack[1]);
    workspace.deleteStack(setup.get());
    QCOMPARE(workspace.heads().size(), size_t(1));
    QCOMPARE(stack[0]->next, stack[1]);
    QVERIFY(workspace.library().variableNameExists("servo1"));
}

void TestWorkspace::deleteStackTellsWhatLeftAndUnselectsIt()
{
    Workspace workspace;
    const QList<Block *> doomed = addStack(workspace, 3);
    const QList<Block *> kept = addStack(workspace, 1);
    // The doomed blocks lie at y 0, 30 and 60 and the kept one at x 200, all inside the selection
    // rectangle, which reaches from -10 to 389 across and from -10 to 89 down.
    for (int i = 0; i < doomed.size(); ++i) {
        doomed[i]->y = 30 * i;
        doomed[i]->width = kept[0]->width = 100;
        doomed[i]->height = kept[0]->height = 20;
    }
    kept[0]->x = 200;
    workspace.selectWithin(QRect(-10, -10, 400, 100));
    QCOMPARE(workspace.selectedBlocks().size(), 4);
    QList<QSet<const Block *>> told;
    // Connected only after the selection was made, so the list holds just what the deletion tells.
    connect(&workspace,
            &Workspace::blocksRemoved,
            this,
            [&told](const QSet<const Block *> &removed) { told.append(removed); });

    workspace.deleteStack(doomed[0]);
    // One signal carries the whole stack. The doomed pointers are compared as addresses only and
    // must not be dereferenced after the deletion.
    QCOMPARE(told, (QList<QSet<const Block *>>{{doomed[0], doomed[1], doomed[2]}}));
    QCOMPARE(workspace.selectedBlocks(), QList<Block *>{kept[0]});
}

void TestWorkspace::collectSelectionFindsRuns_data()
{
    // Each inner list of "stacks" is one stack, with a flag per block from the top saying whether
    // it is selected.
    QTest::addColumn<QList<QList<bool>>>("stacks");
    QTest::addColumn<QList<QPoint>>("starts"); // (stack, block) of each run start
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("nothing selected")
            << QList<QList<bool>>{{false, false}} << QList<QPoint>{} << QList<int>{};
    QTest::newRow("middle of four") << QList<QList<bool>>{{false, true, true, false}}
                                    << QList<QPoint>{{0, 1}} << QList<int>{2};
    QTest::newRow("run at chain end")
            << QList<QList<bool>>{{false, true, true}} << QList<QPoint>{{0, 1}} << QList<int>{2};
    // In the first stack the flags 1, 0, 1, 1, 0, 1 give runs at blocks 0, 2 and 5 with lengths 1,
    // 2 and 1. The second stack gives none, and the third gives one run of 2, since a run never
    // crosses into another stack.
    QTest::newRow("two runs, two stacks")
            << QList<QList<bool>>{{true, false, true, true, false, true}, {false}, {true, true}}
            << QList<QPoint>{{0, 0}, {0, 2}, {0, 5}, {2, 0}} << QList<int>{1, 2, 1, 2};
}

void TestWorkspace::collectSelectionFindsRuns()
{
    QFETCH(QList<QList<bool>>, stacks);
    QFETCH(QList<QPoint>, starts);
    QFETCH(QList<int>, lengths);

    Workspace workspace;
    QList<QList<Block *>> blocks;
    for (const QList<bool> &flags : stacks) {
        blocks.append(addStack(workspace, flags.size()));
        for (int i = 0; i < flags.size(); ++i)
            blocks.last()[i]->selected = flags[i];
    }
    // Turns the (stack, block) pairs into the real blocks, which exist only now: x picks the
    // stack, y the block in it.
    QList<Block *> expectedStarts;
    for (const QPoint &p : starts)
        expectedStarts.append(blocks[p.x()][p.y()]);

    // The stale 99 shows that collectSelection() replaces what the list held instead of appending
    // to it.
    QList<int> runLengths{99};
    QCOMPARE(workspace.collectSelection(runLengths), expectedStarts);
    QCOMPARE(runLengths, lengths);
}

// The errors go to the statements that wrote their lines in the sketch that was compiled,
// whatever line a block was given by a sketch generated since or before: a loose stack
// that once was part of the program writes no line.
void TestWorkspace::applyErrorsMarksTheStatementsOfTheirLines()
{
    Workspace workspace;
    QList<Block *> first = addStack(workspace, 1);
    first.append(hangBelow(first[0], statement("void:Подождать %n секунд")));
    const QList<Block *> loose = addStack(workspace, 1);
    StackPtr value(new Block(Block::Arithmetic, 0, 0, "n:%n  +  %n", "(%n + %n)", Qt::green));
    Block *plugged = value.get();
    first[1]->setArg(std::move(value), 0);
    // Misleading on purpose: codeLine says 12 for the block that the line map puts at 9, and 9 for
    // the loose stack that the map does not name. The map has to win in both cases.
    first[0]->codeLine = 12;
    loose[0]->codeLine = 9;

    QList<SourceCodeError> errors
            = {errorAt(9, "first"), errorAt(9, "second"), errorAt(42, "nowhere")};
    workspace.applyErrors(errors, {{9, first[0]}, {10, first[1]}});

    // applyErrors() takes the list by reference and empties it, including the error that found no
    // block.
    QVERIFY(errors.isEmpty());
    QVERIFY(workspace.errorsShown());
    QCOMPARE(first[0]->error()->message, QString("first"));
    QCOMPARE(loose[0]->error(), nullptr);
    QCOMPARE(first[1]->error(), nullptr);
    QCOMPARE(plugged->error(), nullptr);
}

void TestWorkspace::errorsStayUntilCleared()
{
    Workspace workspace;
    const QList<Block *> stack = addStack(workspace, 2);
    const LineMap lines = {{9, stack[0]}, {10, stack[1]}};

    QList<SourceCodeError> errors = {errorAt(9, "old")};
    workspace.applyErrors(errors, lines);
    // The list has to be filled again because the first call emptied it. The second call adds its
    // mark and leaves the one on stack[0] in place.
    errors = {errorAt(10, "new")};
    workspace.applyErrors(errors, lines);
    QCOMPARE(stack[0]->error()->message, QString("old"));
    QCOMPARE(stack[1]->error()->message, QString("new"));

    workspace.clearErrors();
    QVERIFY(!workspace.errorsShown());
    QCOMPARE(stack[0]->error(), nullptr);
    QCOMPARE(stack[1]->error(), nullptr);

    // Without errors shown, clearing touches nothing.
    stack[0]->setError(errorAt(9, "manual"));
    // The error was set on the block itself and not through applyErrors(), so errorsShown() is
    // still false and clearErrors() leaves the block alone.
    workspace.clearErrors();
    QVERIFY(stack[0]->error());
}

using Change = Workspace::Change;
using Changes = Workspace::Changes;

void TestWorkspace::operationsReportWhatTheyChanged_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<Changes>("reported");
    // Joining, setting a slot's text and deleting also report History, as they can be undone,
    // whereas typing into a slot reports Blocks alone.
    QTest::newRow("a stack joined below, as a step")
            << "join" << (Change::Blocks | Change::History);
    QTest::newRow("a stack moved") << "move" << Changes(Change::Positions);
    QTest::newRow("all stacks scrolled") << "scroll" << Changes(Change::Positions);
    // Empty Changes mean that no signal at all may arrive, not a signal with nothing in it.
    QTest::newRow("scrolled nowhere") << "scroll by nothing" << Changes();
    QTest::newRow("a slot typed into") << "type" << Changes(Change::Blocks);
    QTest::newRow("a slot's text set, as a step")
            << "set text" << (Change::Blocks | Change::History);
    QTest::newRow("selected with the rubber band") << "select" << Changes(Change::Selection);
    QTest::newRow("a selection of nothing, again") << "select nothing" << Changes();
    QTest::newRow("the selection deleted")
            << "delete selection" << (Change::Blocks | Change::Selection | Change::History);
    QTest::newRow("problems marked") << "mark" << Changes(Change::Marks);
    QTest::newRow("undone") << "undo"
                            << (Change::Blocks | Change::Positions | Change::History);
    QTest::newRow("saved") << "save" << Changes(Change::History);
    QTest::newRow("cleared for a load")
            << "clear"
            << (Change::Blocks | Change::Marks | Change::Selection | Change::History
                | Change::Library);
}

// Each operation is one report of everything it changed, however many changes it made;
// what changed nothing is not reported.
void TestWorkspace::operationsReportWhatTheyChanged()
{
    QFETCH(QString, operation);
    QFETCH(Changes, reported);
    Workspace workspace;
    const QList<Block *> upper = addStack(workspace, 2);
    const QList<Block *> lower = addStack(workspace, 2);
    for (Block *block : upper + lower) {
        block->width = 100;
        block->height = 20;
    }
    // Puts the lower stack at y 200, so that the "select" rectangle, y 150 to 249, takes it
    // without touching the upper one.
    lower[0]->y = lower[1]->y = 200;
    // Gives "undo" a step to take back. It runs before the signal is connected, so it does not
    // count among the reports.
    workspace.setSlotText(upper[0], "1");
    QList<Changes> reports;
    connect(&workspace, &Workspace::changed, this, [&reports](Changes what) { reports << what; });

    if (operation == "join")
        workspace.joinBelow(lower[0], upper[1]);
    else if (operation == "move")
        workspace.moveHead(lower[0], QPoint(40, 300));
    else if (operation == "scroll")
        workspace.moveHeads(QPoint(0, -30));
    else if (operation == "scroll by nothing")
        workspace.moveHeads(QPoint());
    else if (operation == "type")
        workspace.typeSlotText(upper[0], "12");
    else if (operation == "set text")
        workspace.setSlotText(upper[0], "12");
    else if (operation == "select")
        workspace.selectWithin(QRect(-10, 150, 400, 100));
    else if (operation == "select nothing")
        workspace.selectWithin(QRect(500, 500, 10, 10));
    else if (operation == "delete selection") {
        // The selection sends a report of its own, which is dropped so that only the deletion is
        // judged.
        workspace.selectWithin(QRect(-10, -10, 400, 300));
        reports.clear();
        workspace.deleteSelection();
    } else if (operation == "mark")
        workspace.markProblems({Problem{upper[0], Problem::Kind::Warning, "careful"}});
    else if (operation == "undo")
        QVERIFY(workspace.undo());
    else if (operation == "save")
        workspace.markSaved();
    else if (operation == "clear")
        workspace.clear();
    // Comparing the whole list checks the number of reports as well as their content: two signals
    // with the right flags between them would still fail.
    if (reported)
        QCOMPARE(reports, QList<Changes>{reported});
    else
        QVERIFY(reports.isEmpty());
}

void TestWorkspace::aBatchIsReportedOnceWhenItEnds()
{
    Workspace workspace;
    QList<Changes> reports;
    connect(&workspace, &Workspace::changed, this, [&reports](Changes what) { reports << what; });
    {
        const Workspace::Batch batch(workspace);
        addStack(workspace, 1);
        {
            // The end of the inner batch must not report, since the outer one is still open. Only
            // the destructor of the outermost batch sends the signal.
            const Workspace::Batch inner(workspace);
            addStack(workspace, 1);
        }
        workspace.moveHeads(QPoint(5, 5));
        workspace.library().clearVariables();
        QVERIFY(reports.isEmpty());
    }
    // Two stacks added, a move and the cleared variables come out as one combined value: Blocks,
    // Positions and Library.
    QCOMPARE(reports, QList<Changes>{Change::Blocks | Change::Positions | Change::Library});
}

// Whoever follows the program reads it whole at the report: the marks are on their blocks,
// the selection is what it now is.
void TestWorkspace::reportsComeWhenTheChangeIsComplete()
{
    Workspace workspace;
    const QList<Block *> stack = addStack(workspace, 2);
    stack[0]->width = stack[1]->width = 100;
    stack[0]->height = stack[1]->height = 20;
    stack[1]->y = 20;
    QStringList seen;
    // The state is read inside the slot, at the moment of the signal. A report sent before the
    // marks or the selection were in place would write the old numbers.
    connect(&workspace, &Workspace::changed, this, [&](Changes) {
        const auto marked = [](const Block *block) { return block->error() || block->problem(); };
        seen << QString("%1 marked, %2 selected")
                        .arg(std::count_if(stack.begin(), stack.end(), marked))
                        .arg(workspace.selectedBlocks().size());
    });
    QList<SourceCodeError> errors = {errorAt(9, "x")};
    workspace.applyErrors(errors, {{9, stack[0]}});
    workspace.selectWithin(QRect(-10, -10, 400, 100));
    workspace.clearSelection();
    workspace.markProblems({Problem{stack[1], Problem::Kind::Error, "wrong"}});
    // The error on stack[0] stays through both selection changes, and the problem on stack[1] then
    // adds to it, so the count of marked blocks goes 1, 1, 1, 2.
    QCOMPARE(seen,
             (QStringList{"1 marked, 0 selected",
                          "1 marked, 2 selected",
                          "1 marked, 0 selected",
                          "2 marked, 0 selected"}));
}

QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"
