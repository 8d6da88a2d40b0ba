/*
 * Plays mouse gestures through a WindowDriver onto a real workspace and checks what becomes of the
 * blocks. The helpers build stacks that are handed to the workspace with `place`, and the tests
 * keep raw pointers to the blocks so that links, positions and the list of heads can be compared
 * after a drag. Snapping, slots and their types, pulling blocks out, deletion on the palette,
 * panning, selection and copying out of the palette are covered in turn. `init` gives a test a new
 * environment, new scripted dialogs and a new window, in that order, and `cleanup` takes the
 * window down again.
 */
#include "base/blocks/TypeNames.h"
#include "base/debugger/BlockDebugger.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Snapping.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/library/Palette.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestPrograms.h"
#include "support/WindowDriver.h"

#include <QtTest>

using namespace TestPrograms;

namespace {

// The signature holds no % marker, so this block has no slot, and tests that look at `next` and
// `prev` alone can use it freely.
StackPtr statement(const QString &label = "void:Включить вывод на экран")
{
    return make(Block::Call, label, "Serial.begin(9600)");
}

StackPtr ifBlock()
{
    return make(Block::If, "void:Если %bool то:", "if(%b) {");
}

StackPtr comparison()
{
    return make(Block::Comparison, "bool:  %a < %a  ", "%a < %a");
}

StackPtr assignment()
{
    return make(Block::Assignment, "a:%a  =  %a", "%n = %n");
}

StackPtr sum()
{
    return make(Block::Arithmetic, "n:%n  +  %n", "(%n + %n)");
}

// A point inside a block, clear of its slots.
QPoint grip(const Block *block)
{
    // The pointer is held close to the left edge at half height: a block at (100, 100) with a
    // height of 20 gives (104, 110).
    return QPoint(block->x + 4, block->y + block->height / 2);
}

QList<Block *> chain(Block *head)
{
    // Follows `next`, so values sitting in slots are left out, while the body and the end bar of a
    // compound block count as links of the same chain.
    QList<Block *> blocks;
    for (Block *b = head; b; b = b->next)
        blocks.append(b);
    return blocks;
}

QList<const Block *> heads(const Workspace &workspace)
{
    // Owning pointers are turned into raw ones so that the list can be compared with blocks a test
    // remembers. The order is that of the workspace, and some tests rely on it.
    QList<const Block *> list;
    for (const StackPtr &head : workspace.heads())
        list.append(head.get());
    return list;
}

} // namespace

class TestDragAndDrop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void snapsWithinTheRadiusOnly_data();
    void snapsWithinTheRadiusOnly();
    void joinsAboveAStack();
    void onlyASingleValueEntersASlot();
    void assignmentSlotsShareTheVariableType();
    void emptyComparisonGoesBackToAnyType();
    void valueTakesTheFirstSlotWithinReach();
    void statementComesOutOfTheMiddleAlone();
    void compoundBlockComesOutWithItsBody_data();
    void compoundBlockComesOutWithItsBody();
    void parameterIsCopiedOutOfItsHeader();
    void clickShowsTheErrorOfTheStatement();
    void clickBesideABlockTogglesItsBreakpoint();
    void slotClickStartsEditingWithinTenPixels_data();
    void slotClickStartsEditingWithinTenPixels();
    void droppingOntoThePaletteDeletes_data();
    void droppingOntoThePaletteDeletes();
    void clickOnAStackUnderThePaletteKeepsIt();
    void droppingASelectionOntoThePaletteDeletesEverySelectedStack();
    void rightDragPansEveryStack();
    void stacksStayWithinReach();
    void snappedBlockScrolledFarAwayCanBePulledOut();
    void farStacksDoNotSnap();
    void rubberBandSelectsWholeBlocksWithTheirBodies();
    void selectedRunMovesTogether();
    void paletteBlocksAreCopied();
    void secondStartHeadIsNotHandedOut();
    void firstFunctionCopyDefinesTheFunction();

private:
    // Returns the head, whose ownership has passed to the workspace. The head is made before the
    // loop, so a count below 1 still places one statement.
    Block *placeStatements(int count, const QPoint &at);

    // Declared before `m_window`, so that on destruction the window goes first and the environment
    // after it.
    std::unique_ptr<TestEnvironment> m_home;
    // A plain pointer that this class does not delete; `init` sets it anew for the next test.
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<WindowDriver> m_window;
};

void TestDragAndDrop::init()
{
    // The old environment has to be gone before the next is built. Assigning alone would construct
    // the new one while the old one still existed.
    m_home.reset();
    m_home = std::make_unique<TestEnvironment>();
    m_dialogs = ScriptedDialogs::install();
    m_window = std::make_unique<WindowDriver>();
}

void TestDragAndDrop::cleanup()
{
    // The window goes at the end of the test, while `m_home` stays until the next `init`, so the
    // window does not outlive the environment it ran in.
    m_window.reset();
}

Block *TestDragAndDrop::placeStatements(int count, const QPoint &at)
{
    StackPtr head = statement();
    // A new statement goes below the current last one, so a count of 3 takes two passes and gives
    // head, middle and last.
    for (int i = 1; i < count; ++i)
        hang(head->lastInChain(), statement());
    return m_window->place(std::move(head), at);
}

void TestDragAndDrop::snapsWithinTheRadiusOnly_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("snaps");
    // The two rows sit on either side of the limit: a distance equal to the radius no longer
    // snaps.
    QTest::newRow("19 pixels") << 19 << true;
    QTest::newRow("20 pixels") << 20 << false;
}

void TestDragAndDrop::snapsWithinTheRadiusOnly()
{
    QFETCH(int, distance);
    QFETCH(bool, snaps);
    // The rows are written for a radius of 20. If the radius changes, this line fails first and
    // says why.
    QCOMPARE(m_window->gesture().snapRadius(), 20);
    Block *target = placeStatements(1, QPoint(100, 100));
    Block *moving = placeStatements(1, QPoint(400, 400));
    // The same offset is added at both ends of the drag, so the block's corner, not the pointer,
    // lands on `goal`. With equal x the gap is purely vertical: for 19 the top edge stops 19
    // pixels below the target's bottom.
    const QPoint offset(4, 5);
    const QPoint goal(target->x, target->y + target->height + distance);
    m_window->dragAt(QPoint(400, 400) + offset, goal + offset);

    QCOMPARE(target->next == moving, snaps);
    // A snapped block stops being a head, which leaves one; otherwise both stacks remain and the
    // moved one lies exactly where it was dropped.
    QCOMPARE(m_window->workspace().heads().size(), size_t(snaps ? 1 : 2));
    if (!snaps)
        QCOMPARE(QPoint(moving->x, moving->y), goal);
}

void TestDragAndDrop::joinsAboveAStack()
{
    Block *oldTop = placeStatements(2, QPoint(100, 200));
    Block *moving = placeStatements(2, QPoint(400, 400));
    Block *movingLast = moving->next;
    // The moving stack's last tab comes 10 pixels above the old top's notch.
    const QPoint goal(100, 200 - (movingLast->y + movingLast->height - moving->y) - 10);
    // If the moving stack is 44 pixels tall, its top goes to y = 200 - 44 - 10 = 146 and its
    // bottom to 190, well within the radius. The grip's offset is added because the pointer, not
    // the corner, is what gets dragged.
    m_window->dragAt(grip(moving), goal + (grip(moving) - QPoint(moving->x, moving->y)));

    // The carried stack is now the head and the old top has left the list. Both directions of the
    // new link are checked, since a half-made link would pass a walk along `next`.
    QCOMPARE(heads(m_window->workspace()), QList<const Block *>{moving});
    QCOMPARE(movingLast->next, oldTop);
    QCOMPARE(oldTop->prev, movingLast);
    QCOMPARE(chain(moving).size(), 4);
}

void TestDragAndDrop::onlyASingleValueEntersASlot()
{
    Block *print = m_window->place(make(Block::Call, "void:Напечатать %a", "Serial.println(%s)"),
                                   QPoint(100, 100));
    Block *two = placeStatements(2, QPoint(400, 300));
    const Block *slot = print->getArg(0);
    // Held 2 pixels right of and 5 below its corner and released at the same offset in the slot,
    // the stack lands corner on corner. Distance therefore cannot be the reason it stays out.
    m_window->dragAt(QPoint(402, 305), QPoint(slot->x + 2, slot->y + 5));
    QCOMPARE(print->getArg(0), slot);
    QVERIFY(!two->inSlot);

    Block *value = m_window->place(variable("int:x"), QPoint(400, 500));
    m_window->dragAt(QPoint(402, 503), QPoint(slot->x + 2, slot->y + 3));
    // The value takes the placeholder's place as argument 0. It also has to leave the list of
    // heads, or the same block would be both a stack of its own and part of `print`.
    QCOMPARE(print->getArg(0), value);
    QVERIFY(value->inSlot);
    QCOMPARE(value->parent, print);
    QVERIFY(!m_window->workspace().heads().empty());
    QVERIFY(!heads(m_window->workspace()).contains(value));
}

void TestDragAndDrop::assignmentSlotsShareTheVariableType()
{
    Block *set = m_window->place(assignment(), QPoint(100, 100));
    Block *total = m_window->place(sum(), QPoint(400, 300));
    const Block *first = set->getArg(0);
    // Worked out once and used for both drops, which is possible because the refused sum leaves
    // the first slot where it was.
    const QPoint into(first->x + 2, first->y + 4);
    m_window->dragAt(QPoint(402, 303), into);
    QCOMPARE(set->getArg(0)->objectType, int(Block::SlotPlaceholder)); // not a variable

    Block *x = m_window->place(variable("int:x"), QPoint(400, 500));
    m_window->dragAt(QPoint(402, 503), into);
    QCOMPARE(set->getArg(0), x);
    // Filling the left side with an int variable changes the type of the empty right side as well.
    QCOMPARE(set->getArg(1)->returnType, int(TypeNames::Int));

    const Block *second = set->getArg(1);
    // The grip is computed from where `total` lies now, because the refused drop has already moved
    // it away from (400, 300).
    m_window->dragAt(QPoint(total->x + 2, total->y + 3), QPoint(second->x + 2, second->y + 4));
    QCOMPARE(set->getArg(1), total);
    // The sum keeps its own type: it still fits any numeric slot.
    QCOMPARE(total->returnType, int(TypeNames::Number));
}

void TestDragAndDrop::emptyComparisonGoesBackToAnyType()
{
    StackPtr condition = ifBlock();
    // The tree is put together by hand before it is placed, so no drop has yet had a say in the
    // slot types.
    Block *less = plug(condition.get(), 0, comparison());
    Block *x = plug(less, 0, variable("int:x"));
    // The second slot starts out as Int. Without this the final check for Any could pass although
    // nothing had been reset.
    less->getArg(1)->returnType = TypeNames::Int;
    m_window->place(std::move(condition), QPoint(100, 100));

    m_window->dragAt(grip(x), QPoint(500, 500));
    QVERIFY(!x->inSlot);
    // Taking out the one value frees both slots, including the one that `x` was not in.
    QCOMPARE(less->getArg(0)->returnType, int(TypeNames::Any));
    QCOMPARE(less->getArg(1)->returnType, int(TypeNames::Any));
}

void TestDragAndDrop::valueTakesTheFirstSlotWithinReach()
{
    Block *less = m_window->place(comparison(), QPoint(100, 100));
    Block *x = m_window->place(variable("int:x"), QPoint(400, 400));
    // Dropped halfway between the two slots, both within the radius.
    const QPoint first = less->getArg(0)->view.topPoint;
    const QPoint second = less->getArg(1)->view.topPoint;
    const QPoint between = (first + second) / 2;
    const qint64 radius = m_window->gesture().snapRadius();
    // Guards the premise of the test: if the slots lay further apart, one could be out of reach
    // and the result would say nothing about which of two is chosen.
    QVERIFY(Snapping::squaredLength(second - between) < radius * radius);
    // The pointer travels as far as the block's top connector has to, so the place where the block
    // is gripped does not matter.
    m_window->dragAt(grip(x), grip(x) + between - x->view.topPoint);
    QCOMPARE(less->getArg(0), x);
    // The second argument is still that slot's own placeholder, which means it was left empty.
    QCOMPARE(less->getArg(1), less->slot(1));
}

void TestDragAndDrop::statementComesOutOfTheMiddleAlone()
{
    Block *head = placeStatements(3, QPoint(100, 100));
    Block *middle = head->next;
    Block *last = middle->next;
    const QPoint at = grip(middle);

    // A move by (10, 10) is about 14 pixels long, less than the radius of 20, so the statement
    // falls back into its old place.
    m_window->dragAt(at, at + QPoint(10, 10)); // within the radius
    QCOMPARE(chain(head), QList<Block *>({head, middle, last}));

    m_window->dragAt(grip(middle), QPoint(600, 600));
    // The gap closes: `last` now hangs directly below `head`, and `middle` has become a second
    // head, listed after the first.
    QCOMPARE(chain(head), QList<Block *>({head, last}));
    QCOMPARE(chain(middle), QList<Block *>{middle});
    QCOMPARE(heads(m_window->workspace()), QList<const Block *>({head, middle}));
}

void TestDragAndDrop::compoundBlockComesOutWithItsBody_data()
{
    QTest::addColumn<bool>("byTheEndBar");
    QTest::newRow("by the block") << false;
    QTest::newRow("by its end bar") << true;
}

void TestDragAndDrop::compoundBlockComesOutWithItsBody()
{
    QFETCH(bool, byTheEndBar);
    // The raw pointers are taken before `std::move` gives the stacks away, since the owning
    // pointers are empty afterwards.
    StackPtr stack = statement();
    Block *head = stack.get();
    StackPtr owned = ifBlock();
    Block *condition = owned.get();
    hang(head, std::move(owned));
    hang(condition, statement());
    // Hung behind the last link of the compound, its end bar, this statement comes after the if
    // block and not into its body.
    Block *after = hang(condition->lastInChain(), statement());
    m_window->place(std::move(stack), QPoint(100, 100));
    // The chain from the if block runs if, body statement, end bar, so the bar is two steps on.
    // The next line confirms this before the drag relies on it.
    Block *endBar = condition->next->next;
    QCOMPARE(endBar->objectType, int(Block::EndBar));

    m_window->dragAt(grip(byTheEndBar ? endBar : condition), QPoint(700, 500));
    QCOMPARE(chain(head), QList<Block *>({head, after}));
    // The if block, its statement and its end bar make 3. Taken by either handle the group leaves
    // whole, and `after` closes up to `head`.
    QCOMPARE(chain(condition).size(), 3);
    QCOMPARE(condition->lastInChain(), endBar);
}

void TestDragAndDrop::parameterIsCopiedOutOfItsHeader()
{
    StackPtr header = make(Block::FunctionHeader, "void:go %int", "go(%d)");
    // The name given here and the %int of the signature come together in the copy as "int:steps".
    header->setParamNames({"steps"});
    Block *go = m_window->place(std::move(header), QPoint(100, 100));
    Block *parameter = go->getArg(0);

    m_window->dragAt(grip(parameter), QPoint(500, 500));
    // The header keeps the very same parameter block. What was dragged out is a new block, found
    // at the back of the list of heads.
    QCOMPARE(go->getArg(0), parameter);
    QCOMPARE(m_window->workspace().heads().size(), size_t(2));
    const Block *copy = m_window->workspace().heads().back().get();
    QCOMPARE(copy->signature, QString("int:steps"));
    QCOMPARE(copy->objectType, int(Block::VariableBlock));
    QVERIFY(!copy->inSlot);
}

void TestDragAndDrop::clickShowsTheErrorOfTheStatement()
{
    StackPtr stack = make(Block::Call, "void:Напечатать %a", "Serial.println(%s)");
    Block *x = plug(stack.get(), 0, variable("int:x"));
    Block *print = m_window->place(std::move(stack), QPoint(100, 100));
    print->setError(
            {"sketch.ino", 9, 5, "In function 'void setup()':\r\n ", "'y' was not declared"});

    // The click hits the variable in the slot, which has no error of its own, and still brings up
    // the error of the statement around it.
    m_window->clickAt(grip(x));
    // The box joins a heading, the context and the message. The line break characters inside the
    // context come through unchanged.
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Ошибка в программе:\n\nIn function 'void setup()':\r\n \n'y' was not "
                         "declared"});
    m_window->clickAt(grip(print));
    QCOMPARE(m_dialogs->boxes.size(), 2);

    // A drag is no click.
    m_window->dragAt(grip(print), QPoint(300, 300));
    QCOMPARE(m_dialogs->boxes.size(), 2);
}

void TestDragAndDrop::clickBesideABlockTogglesItsBreakpoint()
{
    Block *print = m_window->place(make(Block::Call, "void:Напечатать %a", "Serial.println(%s)"),
                                   QPoint(100, 100));
    // Five pixels left of the block's edge at half height, so the point misses the block but lies
    // on its row.
    const QPoint beside(print->x - 5, print->y + print->height / 2);
    m_window->clickAt(beside);
    QCOMPARE(m_window->manager().debugger().breakpoints(), QSet<const Block *>{print});
    // A click on the block itself, or a drag from beside it, is no breakpoint click.
    m_window->clickAt(grip(print));
    m_window->dragAt(beside, beside + QPoint(40, 40));
    QCOMPARE(m_window->manager().debugger().breakpoints(), QSet<const Block *>{print});
    // A second click at the same point takes the breakpoint off again.
    m_window->clickAt(beside);
    QVERIFY(m_window->manager().debugger().breakpoints().isEmpty());
    // The modified flag is still clear, so setting and removing breakpoints does not count as
    // changing the program.
    QVERIFY(!m_window->workspace().isModified());
}

void TestDragAndDrop::slotClickStartsEditingWithinTenPixels_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QPoint>("releaseOffset");
    QTest::addColumn<bool>("edits");
    // The offsets are the sides of right triangles, which makes the distances exact: (3, 4) is 5
    // pixels and (9, 12) is 15.
    QTest::newRow("release 5 pixels away") << "void:Подождать %n секунд" << QPoint(3, 4) << true;
    QTest::newRow("release 15 pixels away") << "void:Подождать %n секунд" << QPoint(9, 12) << false;
    // With no movement at all between press and release, the kind of slot is what keeps editing
    // from starting.
    QTest::newRow("a bool slot") << "void:Если %bool то:" << QPoint(0, 0) << false;
}

void TestDragAndDrop::slotClickStartsEditingWithinTenPixels()
{
    QFETCH(QString, signature);
    QFETCH(QPoint, releaseOffset);
    QFETCH(bool, edits);
    Block *block = m_window->place(make(Block::Call, signature, "x"), QPoint(100, 100));
    // The slot is the expected result as well as the place to click: `editingSlot` has to return
    // this block, or null where the row expects no editing.
    Block *slot = block->getArg(0);
    const QPoint at(slot->x + 3, slot->y + 3);
    m_window->pressAt(at);
    m_window->releaseAt(at + releaseOffset);
    QCOMPARE(m_window->slotEdit().editingSlot(), edits ? slot : nullptr);
}

void TestDragAndDrop::droppingOntoThePaletteDeletes_data()
{
    QTest::addColumn<int>("headX");
    QTest::addColumn<bool>("deleted");
    // The first two rows put the limit between x = 0 and x = 1 for the left edge of the head.
    QTest::newRow("head ends at x = 0") << 0 << true;
    QTest::newRow("head ends at x = 1") << 1 << false;
    QTest::newRow("pointer over the palette") << -150 << true;
}

void TestDragAndDrop::droppingOntoThePaletteDeletes()
{
    QFETCH(int, headX);
    QFETCH(bool, deleted);
    BlocksLibrary &library = m_window->workspace().library();
    StackPtr setup = make(Block::ObjectSetup, "Servo:Настроить серво %Servo на пин %int", "x");
    // The slot is given the same name that is created in the library on the next line, so that the
    // block and the variable belong together.
    type(setup.get(), 0, "servo1");
    QVERIFY(library.createVariable("servo1", TypeNames::Servo, Qt::blue));
    Block *head = m_window->place(std::move(setup), QPoint(300, 300));

    const QPoint from(310, 300 + head->height / 2);
    // The pointer ends at headX + 10. For the row with 0 that is x = 10, so it is the head's
    // position that decides there; for -150 the pointer itself ends at -140.
    m_window->dragAt(from, from + QPoint(headX - 300, 0));
    QCOMPARE(m_window->workspace().heads().empty(), deleted);
    // The set-up block takes its object along.
    QCOMPARE(library.variableNameExists("servo1"), !deleted);
}

void TestDragAndDrop::clickOnAStackUnderThePaletteKeepsIt()
{
    // At x = -40 the head already lies where a drop would delete it. The click at x = 5 hits its
    // visible part and must not be taken for such a drop.
    Block *head = placeStatements(2, QPoint(-40, 100));
    m_window->clickAt(QPoint(5, head->y + head->height / 2));
    QCOMPARE(m_window->workspace().heads().size(), size_t(1));
}

void TestDragAndDrop::droppingASelectionOntoThePaletteDeletesEverySelectedStack()
{
    // Found by the random gestures: deleting one selected stack freed the other selected
    // blocks in it while they were still to be looked at.
    Block *a = placeStatements(2, QPoint(100, 100));
    placeStatements(2, QPoint(300, 100));
    placeStatements(1, QPoint(100, 400));
    // The band reaches down to y = 200, so it takes both stacks of two, 4 blocks in all, and
    // misses the one at y = 400.
    m_window->dragAt(QPoint(90, 90), QPoint(600, 200));
    QCOMPARE(m_window->workspace().selectedBlocks().size(), 4);
    // The selection moves left by 400: the stacks at x = 100 and x = 300 end at -300 and -100,
    // both past the limit for deletion.
    m_window->dragAt(grip(a), grip(a) - QPoint(400, 0));
    QCOMPARE(m_window->workspace().heads().size(), size_t(1));
    // The selection has to be emptied together with the stacks, or it would still refer to deleted
    // blocks.
    QVERIFY(m_window->workspace().selectedBlocks().isEmpty());
}

void TestDragAndDrop::rightDragPansEveryStack()
{
    Block *a = placeStatements(2, QPoint(100, 100));
    Block *b = placeStatements(1, QPoint(400, 100));
    m_window->dragAt(QPoint(700, 600), QPoint(650, 630), Qt::RightButton);
    // The pointer moved by (-50, 30), and both heads moved by the same amount.
    QCOMPARE(QPoint(a->x, a->y), QPoint(50, 130));
    QCOMPARE(QPoint(b->x, b->y), QPoint(350, 130));
    QVERIFY(!m_window->gesture().rubberBand());
}

void TestDragAndDrop::stacksStayWithinReach()
{
    // Found by the random gestures: scrolled far enough, stacks went where project files
    // cannot hold them, and came back elsewhere when the program was read again.
    const int far = Block::farthestPosition;
    // The first stack has 30 pixels left before the limit and the second 100, which shows how the
    // limit on one affects the other.
    Block *a = placeStatements(1, QPoint(100, far - 30));
    Block *b = placeStatements(1, QPoint(300, far - 100));
    // `wheelTurned` is given no position, so the pointer is put over the workspace beforehand.
    m_window->moveAt(QPoint(500, 300));
    for (int i = 0; i < 5; ++i)
        m_window->manager().wheelTurned(2);
    // The stack nearest the limit stops the others too: `b` moved by 30 as well, from far - 100 to
    // far - 70, and the distance between the stacks is kept.
    QCOMPARE(a->y, far);
    QCOMPARE(b->y, far - 70);
    // Panning up by 300 and down by 300 again brings the stack back to the limit and not past it.
    m_window->dragAt(QPoint(700, 600), QPoint(700, 300), Qt::RightButton);
    m_window->dragAt(QPoint(700, 300), QPoint(700, 600), Qt::RightButton);
    QCOMPARE(a->y, far);
    m_window->manager().wheelTurned(-1);
    // A single turn back moves the stack by its full 22 pixels at once, so the turns beyond the
    // limit were not stored up.
    QCOMPARE(a->y, far - 22);
}

void TestDragAndDrop::snappedBlockScrolledFarAwayCanBePulledOut()
{
    // Found by the random gestures: scrolled far while snapped, the squared distance
    // between the block and the pointer overflowed and the block stayed stuck.
    Block *anchor = placeStatements(1, QPoint(100, 100));
    Block *carried = placeStatements(1, QPoint(400, 400));
    const QPoint under(anchor->x + 4, anchor->y + anchor->height + carried->height / 2);
    // The gesture is written out step by step because the wheel has to turn while the button is
    // still held.
    m_window->pressAt(grip(carried));
    m_window->moveAt(grip(carried) + QPoint(10, 10));
    m_window->moveAt(under);
    m_window->moveAt(under);
    // Makes sure the block is snapped before scrolling starts; otherwise the rest would not
    // exercise the case.
    QCOMPARE(m_window->gesture().dropPlace().block, anchor);
    for (int i = 0; i < 30; ++i)
        m_window->manager().wheelTurned(100);
    // 46341 is the smallest whole number whose square, 2147488281, is more than a 32-bit int can
    // hold (2147483647).
    QVERIFY(anchor->y > 46341);
    m_window->moveAt(QPoint(600, 300));
    m_window->releaseAt(QPoint(600, 300));
    // Both ends are checked, because the block is free when neither it nor the anchor refers to
    // the other.
    QCOMPARE(carried->prev, nullptr);
    QCOMPARE(anchor->next, nullptr);
}

void TestDragAndDrop::farStacksDoNotSnap()
{
    // Found by the random gestures: the squared distance to the connectors of a stack at
    // the far edge of the workspace overflowed in the snap search.
    const int far = Block::farthestPosition;
    // The far corner in both directions gives large differences in x and in y, and the squares of
    // both go into the distance.
    Block *distant = placeStatements(1, QPoint(-far, -far));
    Block *carried = placeStatements(1, QPoint(100, 100));
    // A short drag in open space. An overflowed square can come out small or negative and would
    // then pass for a distance within reach.
    m_window->dragAt(grip(carried), grip(carried) + QPoint(40, 40));
    QCOMPARE(carried->prev, nullptr);
    QCOMPARE(distant->next, nullptr);
    QCOMPARE(m_window->workspace().heads().size(), size_t(2));
}

void TestDragAndDrop::rubberBandSelectsWholeBlocksWithTheirBodies()
{
    StackPtr stack = statement();
    Block *head = stack.get();
    StackPtr owned = ifBlock();
    Block *condition = owned.get();
    hang(head, std::move(owned));
    Block *body = hang(condition, statement());
    Block *after = hang(condition->lastInChain(), statement());
    m_window->place(std::move(stack), QPoint(100, 100));
    Block *endBar = body->next;

    // Around the if block alone, which takes its body and bar along.
    const QPoint from(condition->x - 5, condition->y - 3);
    // The band surrounds the if bar itself with 5 pixels at the sides and 3 above and below. The
    // body and the end bar lie outside it and are selected because they belong to the if block.
    const QPoint to(condition->x + condition->width + 5, condition->y + condition->height + 3);
    m_window->dragAt(from, to);
    QVERIFY(!head->selected);
    QVERIFY(condition->selected && body->selected && endBar->selected);
    QVERIFY(!after->selected);
    QCOMPARE(m_window->workspace().selectedBlocks().size(), 3);

    // Shrinking the band leaves nothing fully inside.
    m_window->pressAt(from);
    // Checked before the release, so the selection has to follow the band while it is being drawn.
    m_window->moveAt(from + QPoint(10, 10));
    QVERIFY(!condition->selected && !body->selected);
    m_window->releaseAt(from + QPoint(10, 10));
}

void TestDragAndDrop::selectedRunMovesTogether()
{
    Block *head = placeStatements(4, QPoint(100, 100));
    QList<Block *> blocks = chain(head);
    // The band starts 2 pixels above the second block and ends 2 below the third. It touches the
    // first and the fourth but does not enclose them.
    const QPoint from(90, blocks[1]->y - 2);
    const QPoint to(100 + head->width + 10, blocks[2]->y + blocks[2]->height + 2);
    m_window->dragAt(from, to);
    QCOMPARE(m_window->workspace().selectedBlocks().size(), 2);

    // The run is taken by its second block and the first still comes along. Unselected, a
    // statement in the middle of a stack comes out alone.
    m_window->dragAt(grip(blocks[2]), QPoint(700, 700));
    QCOMPARE(chain(head), QList<Block *>({blocks[0], blocks[3]}));
    QCOMPARE(chain(blocks[1]), QList<Block *>({blocks[1], blocks[2]}));
}

void TestDragAndDrop::paletteBlocksAreCopied()
{
    const Palette &palette = m_window->manager().palette();
    const Block &entry = *m_window->workspace().library().category(0).blocks.front();
    // Palette entries have window coordinates here, so the test uses `press`, `move` and `release`
    // in place of the variants ending in `At`, which take workspace points.
    const QPoint onPalette(entry.x + 4, entry.y + entry.height / 2);
    m_window->press(onPalette);
    m_window->move(onPalette + QPoint(200, 50));
    m_window->move(onPalette + QPoint(600, 100));
    m_window->release(onPalette + QPoint(600, 100));

    QCOMPARE(palette.currentCategory(), 0);
    QCOMPARE(m_window->workspace().heads().size(), size_t(1));
    const Block *copy = m_window->workspace().heads().front().get();
    // The palette keeps its own block; the workspace receives another one with the same signature.
    QVERIFY(copy != &entry);
    QCOMPARE(copy->signature, entry.signature);
    const QPoint workspaceOffset = m_window->gesture().origin();
    // Adding the workspace's origin turns the copy's position into window coordinates. There it
    // lies exactly (600, 100) from the entry, the distance the pointer travelled.
    QCOMPARE(QPoint(copy->x, copy->y) + workspaceOffset, QPoint(entry.x + 600, entry.y + 100));
    QVERIFY(m_window->workspace().isModified());
}

void TestDragAndDrop::secondStartHeadIsNotHandedOut()
{
    // The workspace already holds its start head before the palette is used.
    m_window->workspace().addStartHead();
    Palette &palette = m_window->manager().palette();
    const QPoint tab = palette.tabRect(BlocksLibrary::Conditions).center();
    // Pressing and releasing on the tab opens the category, so that its first block is on screen
    // when it is gripped.
    m_window->press(tab);
    m_window->release(tab);
    const Block &start
            = *m_window->workspace().library().category(BlocksLibrary::Conditions).blocks[0];
    const QPoint onPalette(start.x + 4, start.y + start.height / 2);
    m_window->press(onPalette);
    m_window->move(onPalette + QPoint(500, 0));
    m_window->release(onPalette + QPoint(500, 0));
    // The one head is the one added at the beginning; the drag brought out nothing.
    QCOMPARE(m_window->workspace().heads().size(), size_t(1));
}

void TestDragAndDrop::firstFunctionCopyDefinesTheFunction()
{
    BlocksLibrary &library = m_window->workspace().library();
    // Puts the function into the library without a definition in the workspace, which is the state
    // in which a first copy is to become the header.
    QVERIFY(library.restoreFunction("void:go %int", "go(%d)", Qt::red, {"steps"}));
    Palette &palette = m_window->manager().palette();
    const QPoint tab = palette.tabRect(BlocksLibrary::MyBlocks).center();
    m_window->press(tab);
    m_window->release(tab);
    const Block &entry = *library.category(BlocksLibrary::MyBlocks).blocks[0];
    const QPoint onPalette(entry.x + 4, entry.y + entry.height / 2);
    // The second copy is dropped 200 pixels lower, out of reach of the first, so that the two stay
    // separate heads.
    for (int i = 0; i < 2; ++i) {
        m_window->press(onPalette);
        m_window->move(onPalette + QPoint(500, 200 * i));
        m_window->release(onPalette + QPoint(500, 200 * i));
    }
    const BlockList &made = m_window->workspace().heads();
    QCOMPARE(made.size(), size_t(2));
    // The first copy is a complete definition: a header with its named parameter and an end bar at
    // the bottom. The second is a plain call, since the function is defined by then.
    QCOMPARE(made[0]->objectType, int(Block::FunctionHeader));
    QCOMPARE(made[0]->getArg(0)->signature, QString("int:steps"));
    QCOMPARE(made[0]->lastInChain()->objectType, int(Block::EndBar));
    QCOMPARE(made[1]->objectType, int(Block::Call));
}

QTEST_MAIN(TestDragAndDrop)
#include "tst_drag_and_drop.moc"
