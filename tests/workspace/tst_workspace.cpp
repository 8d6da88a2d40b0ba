#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

namespace {

StackPtr statement(const QString &label = "void:Включить вывод на экран")
{
    return StackPtr(new Block(Block::Call, 0, 0, label, "Serial.begin(9600)", Qt::red));
}

// Hangs `block` under `above` (which must be the last block of its chain).
Block *hangBelow(Block *above, StackPtr block)
{
    Block *raw = block.release();
    above->next = raw;
    raw->prev = above;
    return raw;
}

// A stack of `count` statements put onto the workspace; returns its blocks from the top.
QList<Block *> addStack(Workspace &workspace, int count)
{
    StackPtr head = statement();
    QList<Block *> blocks{head.get()};
    while (blocks.size() < count)
        blocks.append(hangBelow(blocks.last(), statement()));
    workspace.appendHead(std::move(head));
    return blocks;
}

SourceCodeError errorAt(int line, const QString &message)
{
    return SourceCodeError{"sketch.ino", line, 1, "In function", message};
}

} // namespace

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
    void applyErrorsMarksChainBlocksByLine();
    void errorsStayUntilCleared();

private:
    ScriptedDialogs *m_dialogs = nullptr;
};

void TestWorkspace::init()
{
    m_dialogs = ScriptedDialogs::install();
}

void TestWorkspace::startsEmpty()
{
    Workspace workspace;
    QVERIFY(workspace.isEmpty());
    QCOMPARE(workspace.findStartHead(), nullptr);
    QCOMPARE(workspace.library().category(BlocksLibrary::Conditions).blocks.size(), size_t(16));
}

void TestWorkspace::startHeadIsMadeByTheLibrary()
{
    Workspace workspace;
    workspace.appendHead(statement());
    workspace.addStartHead();
    Block *start = workspace.findStartHead();
    QVERIFY(start);
    QCOMPARE(start, workspace.heads().back().get());
    QCOMPARE(start->objectType, int(Block::StartHead));
    QCOMPARE(QPoint(start->x, start->y), QPoint(100, 100));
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
    const StackPtr same = statement("void:blink");
    const StackPtr otherCase = statement("void:Blink");
    QVERIFY(workspace.hasHeadWithSignature(same.get()));
    QVERIFY(!workspace.hasHeadWithSignature(otherCase.get()));
}

void TestWorkspace::functionHeadersInHeadOrder()
{
    Workspace workspace;
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    Block *first = workspace.appendHead(StackPtr(new Block(16, 0, 0, "void:a", "a()", Qt::red)));
    workspace.addStartHead();
    QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    Block *second = workspace.appendHead(StackPtr(new Block(16, 0, 0, "int:b", "b()", Qt::red)));
    QCOMPARE(workspace.functionHeaders(), QList<Block *>({first, second}));
}

void TestWorkspace::arrangeHeadsLinesThemUp()
{
    Workspace workspace;
    for (int i = 0; i < 3; ++i)
        workspace.appendHead(statement())->y = 300 + i;
    workspace.arrangeHeads();
    QList<QPoint> positions;
    for (const StackPtr &head : workspace.heads())
        positions.append(QPoint(head->x, head->y));
    QCOMPARE(positions, QList<QPoint>({{50, 50}, {250, 50}, {450, 50}}));
}

void TestWorkspace::hitTestListTakesTheLastDrawnFirst()
{
    Workspace workspace;
    const QList<Block *> lower = addStack(workspace, 2);
    const QList<Block *> upper = addStack(workspace, 1);
    for (Block *b : lower + upper) {
        b->x = 0;
        b->width = 100;
        b->height = 20;
    }
    lower[0]->y = 0;
    lower[1]->y = 30;
    upper[0]->y = 10;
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
    const size_t motionBlocks = library.category(BlocksLibrary::Motion).blocks.size();

    StackPtr stack = statement();
    Block *head = stack.get();
    Block *setup = hangBelow(head,
                             StackPtr(new Block(Block::ObjectSetup,
                                                0,
                                                0,
                                                "Servo:Настроить серво %Servo на пин %int",
                                                "%s.attach(%d)",
                                                Qt::red)));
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
    StackPtr setup(
            new Block(Block::ObjectSetup, 0, 0, "Servo:Серво %Servo", "%s.attach(%d)", Qt::red));
    setup->getArg(0)->setLineEditText("servo1");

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
    for (int i = 0; i < doomed.size(); ++i) {
        doomed[i]->y = 30 * i;
        doomed[i]->width = kept[0]->width = 100;
        doomed[i]->height = kept[0]->height = 20;
    }
    kept[0]->x = 200;
    workspace.selectWithin(QRect(-10, -10, 400, 100));
    QCOMPARE(workspace.selectedBlocks().size(), 4);
    QSet<const Block *> told;
    workspace.setRemovalListener([&told](const QSet<const Block *> &removed) { told += removed; });

    workspace.deleteStack(doomed[0]);
    QCOMPARE(told, (QSet<const Block *>{doomed[0], doomed[1], doomed[2]}));
    QCOMPARE(workspace.selectedBlocks(), QList<Block *>{kept[0]});
}

void TestWorkspace::collectSelectionFindsRuns_data()
{
    QTest::addColumn<QList<QList<bool>>>("stacks");
    QTest::addColumn<QList<QPoint>>("starts"); // (stack, block) of each run start
    QTest::addColumn<QList<int>>("lengths");
    QTest::newRow("nothing selected")
            << QList<QList<bool>>{{false, false}} << QList<QPoint>{} << QList<int>{};
    QTest::newRow("middle of four") << QList<QList<bool>>{{false, true, true, false}}
                                    << QList<QPoint>{{0, 1}} << QList<int>{2};
    QTest::newRow("run at chain end")
            << QList<QList<bool>>{{false, true, true}} << QList<QPoint>{{0, 1}} << QList<int>{2};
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
    QList<Block *> expectedStarts;
    for (const QPoint &p : starts)
        expectedStarts.append(blocks[p.x()][p.y()]);

    QList<int> runLengths{99};
    QCOMPARE(workspace.collectSelection(runLengths), expectedStarts);
    QCOMPARE(runLengths, lengths);
}

void TestWorkspace::applyErrorsMarksChainBlocksByLine()
{
    Workspace workspace;
    QList<Block *> first = addStack(workspace, 1);
    first.append(hangBelow(first[0], statement("void:Подождать %n секунд")));
    const QList<Block *> second = addStack(workspace, 1);
    StackPtr value(new Block(Block::Arithmetic, 0, 0, "n:%n  +  %n", "(%n + %n)", Qt::green));
    Block *plugged = value.get();
    first[1]->setArg(std::move(value), 0);
    first[0]->codeLine = 9;
    first[1]->codeLine = 10;
    plugged->codeLine = 10;
    second[0]->codeLine = 9;

    QList<SourceCodeError> errors
            = {errorAt(9, "first"), errorAt(9, "second"), errorAt(42, "nowhere")};
    workspace.applyErrors(errors);

    QVERIFY(errors.isEmpty());
    QVERIFY(workspace.errorsShown());
    QCOMPARE(first[0]->error()->message, QString("first"));
    QCOMPARE(second[0]->error()->message, QString("first"));
    QCOMPARE(first[1]->error(), nullptr);
    QCOMPARE(plugged->error(), nullptr);
}

void TestWorkspace::errorsStayUntilCleared()
{
    Workspace workspace;
    const QList<Block *> stack = addStack(workspace, 2);
    stack[0]->codeLine = 9;
    stack[1]->codeLine = 10;

    QList<SourceCodeError> errors = {errorAt(9, "old")};
    workspace.applyErrors(errors);
    errors = {errorAt(10, "new")};
    workspace.applyErrors(errors);
    QCOMPARE(stack[0]->error()->message, QString("old"));
    QCOMPARE(stack[1]->error()->message, QString("new"));

    workspace.clearErrors();
    QVERIFY(!workspace.errorsShown());
    QCOMPARE(stack[0]->error(), nullptr);
    QCOMPARE(stack[1]->error(), nullptr);

    // Without errors shown, clearing touches nothing.
    stack[0]->setError(errorAt(9, "manual"));
    workspace.clearErrors();
    QVERIFY(stack[0]->error());
}

QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"
