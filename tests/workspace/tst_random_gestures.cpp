/*
 * Drives the real window with seeded random gestures and checks the program after each one.
 * gesturesKeepTheModelSound fills a workspace, then loops: gesture() picks an action, which goes
 * through the simulated mouse or the manager, and check() walks the block tree with ModelCheck and
 * compares the window's sketch with one generated afresh. Every tenth step the program is also
 * written out, read into a second workspace and compared. All choices come from one generator, so
 * the order of its draws decides the whole run, and a log of recent gestures goes into the failure
 * messages.
 */
#include "base/app/SmoothScroll.h"
#include "base/blocks/TypeNames.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/ArgLineEdit.h"
#include "gui/blocks/BlockLayout.h"
#include "gui/library/Palette.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/WindowDriver.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Texts typed into slots: numbers, names, words that checks refuse.
const char *const typedTexts[] = {"12",
                                  "abc",
                                  "x",
                                  "arm",
                                  "1e3",
                                  " 7 ",
                                  "метка",
                                  "",
                                  "loop 1",
                                  "1x",
                                  "счёт",
                                  "servo1",
                                  "-4",
                                  "while"};

// Generates without reusing earlier results, so it can serve as the yardstick for the sketch the
// window keeps up to date piece by piece.
QString sketchOf(Workspace &workspace)
{
    return SketchGenerator(SketchGenerator::Code::Afresh)
            .generateSketch(workspace.findStartHead(),
                            workspace.functionHeaders(),
                            workspace.library().variables(),
                            "ARDUINO_UNO")
            .text;
}

// Checks that the model is one sound tree: returns what is wrong, or an empty string.
class ModelCheck
{
public:
    // Good for one run only: the seen blocks and the problems pile up in members and are not
    // cleared.
    ModelCheck(const Workspace &workspace, const WorkspaceView &view)
        : m_workspace(workspace)
        , m_view(view)
    {}

    // The heads must be walked first, because that fills m_seen. The references held by the view
    // and the selection are then looked up in it, and would all be reported as strays if they were
    // checked earlier.
    QString run()
    {
        for (const StackPtr &head : m_workspace.heads()) {
            checkHead(head.get());
            // The view lays out again only what a change touched.
            if (!layoutIsCurrent(head.get()))
                fail(QString("the stack of %1 lies otherwise than a whole layout puts it")
                             .arg(head->signature));
        }
        checkReference(m_view.gesture().dragged(), "dragged");
        checkReference(m_view.gesture().dragEnd(), "dragEnd");
        checkReference(m_view.gesture().pendingSlot(), "pendingSlot");
        checkReference(m_view.slotEdit().editingSlot(), "editingSlot");
        for (const Block *selected : m_workspace.selectedBlocks())
            checkReference(selected, "a selected block");
        return m_problems.join('\n');
    }

private:
    // Collects instead of stopping, so one run reports all the problems it meets.
    void fail(const QString &problem) { m_problems << problem; }

    void checkHead(const Block *head)
    {
        if (head->prev || head->inSlot || head->parent)
            fail("a head hangs from another block: " + head->signature);
        // Compound blocks begun in this chain and not yet closed, innermost last. Each head starts
        // with an empty list, so a block cannot be closed from another stack.
        QList<const Block *> open;
        for (const Block *b = head; b; b = b->next) {
            visit(b);
            if (b->next && b->next->prev != b)
                fail("next and prev disagree after " + b->signature);
            if (b->inSlot)
                fail("a chain block has the argument flag: " + b->signature);
            checkNesting(b, open);
            checkArguments(b);
        }
        if (!open.isEmpty())
            fail("a compound block has no end bar: " + open.last()->signature);
    }

    // A bar must belong to the innermost open block. For A, B, end of B, end of A the list goes
    // [A], [A, B], [A], []. An else bar is checked in the same way but leaves its block open,
    // since the end bar is still to come.
    void checkNesting(const Block *b, QList<const Block *> &open)
    {
        if (b->isCompound()) {
            open.append(b);
        } else if (b->objectType == Block::ElseBar || b->objectType == Block::EndBar) {
            if (open.isEmpty() || b->owner != open.last())
                fail("a bar does not close its compound block: " + b->signature);
            else if (b->objectType == Block::EndBar)
                open.removeLast();
        }
    }

    void checkArguments(const Block *b)
    {
        // getArg(i) is what stands in the slot now and slot(i) is the slot itself; they are the
        // same block while nothing is plugged in.
        for (int i = 0; i < b->argCount(); ++i) {
            const Block *argument = b->getArg(i);
            const Block *slot = b->slot(i);
            if (argument->parent != b || argument->argIndex != i || !argument->inSlot)
                fail("an argument does not point back at " + b->signature);
            if (slot->parent != b || slot->argIndex != i)
                fail("a slot does not point back at " + b->signature);
            if (argument->prev || argument->next)
                fail("an argument is linked into a chain: " + argument->signature);
            // An unfilled slot is visited once, as the argument, or it would be reported as
            // reachable twice. A slot covered by a value is visited as well, so that a reference
            // to it still counts as pointing into the program.
            if (argument != slot)
                visit(slot);
            visit(argument);
            checkArguments(argument);
        }
    }

    void visit(const Block *b)
    {
        if (m_seen.contains(b))
            fail("a block is reachable twice: " + b->signature);
        m_seen.insert(b);
    }

    void checkReference(const Block *b, const char *what)
    {
        // Null is fine: it means that nothing is dragged, edited or pending.
        if (b && !m_seen.contains(b))
            fail(QString(what) + " points at a block that is not in the program");
    }

    const Workspace &m_workspace;
    const WorkspaceView &m_view;
    QSet<const Block *> m_seen;
    QStringList m_problems;
};

} // namespace

// Long seeded runs of random presses, moves, releases, wheel turns, slot edits, copies and
// pastes over a program of every kind of block, checking after every gesture that the
// model is still one sound tree and that saving and loading keeps the sketch.
// ZOLVEX_GESTURE_SECONDS runs it for as long as asked (a third of the time per seed; raise
// QTEST_FUNCTION_TIMEOUT, in milliseconds, above that).
class TestRandomGestures : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gesturesKeepTheModelSound_data();
    void gesturesKeepTheModelSound();

private:
    void setUpProgram();
    void gesture();
    void dragSomething();
    void dragFromThePalette();
    void editASlot();
    void turnTheWheel();
    void copyOrPaste();
    // Undoes a step; now and then redoes it at once, which must give the program back.
    void undoOrRedo();
    QByteArray programText() const;
    // Keeps a program that shows a fault in the temporary folder, for a look at it.
    void keep(const QString &name, const QByteArray &content) const;
    QPoint somewhere();
    QPoint onSomeBlock();
    // Where a drag that starts at `from` ends.
    QPoint dropPoint(const QPoint &from);
    QList<Block *> chainBlocks() const;
    QList<Block *> allBlocks() const;
    void check(int step);
    void checkSavedSketch(int step);

    // Declared before the window so that it outlives it: members are destroyed in reverse order.
    std::unique_ptr<TestEnvironment> m_home;
    std::unique_ptr<WindowDriver> m_window;
    QRandomGenerator m_random;
    // One line for each gesture carried out, written before its last events are sent, so a failure
    // message ends with the gesture that caused it.
    QStringList m_log;
};

void TestRandomGestures::init()
{
    // Resetting first ends the old environment before the new one is built; the assignment alone
    // would build the new one while the old still existed. The window comes after, so that it
    // starts inside the new environment.
    m_home.reset();
    m_home = std::make_unique<TestEnvironment>();
    ScriptedDialogs::install();
    m_window = std::make_unique<WindowDriver>();
    m_window->host().show();
    m_log.clear();
}

void TestRandomGestures::cleanup()
{
    // Only the window goes here. The environment stays until the next init() or the end of the
    // test object.
    m_window.reset();
}

void TestRandomGestures::setUpProgram()
{
    Workspace &workspace = m_window->workspace();
    BlocksLibrary &library = workspace.library();
    workspace.addStartHead();
    QVERIFY(library.createVariable("x", TypeNames::Int, Qt::blue));
    QVERIFY(library.createVariable("arm", TypeNames::Servo, Qt::blue));
    QVERIFY(library.restoreFunction("void:go %int", "go(%d)", Qt::red, {"steps"}));
    QVERIFY(library.restoreFunction("int:half %int", "half(%d)", Qt::red, {"n"}));
    // A copy of every palette block, laid out in rows.
    int i = 0;
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const StackPtr &entry : library.category(category).blocks) {
            // The start head was already added above.
            if (entry->objectType == Block::StartHead)
                continue;
            // Entries of this category become function headers, so the program holds definitions
            // of the two functions restored above and not just calls.
            const int type = category == BlocksLibrary::MyBlocks ? Block::FunctionHeader
                                                                 : entry->objectType;
            Block *copy = workspace.appendHead(StackPtr(new Block(*entry, type)));
            // Four to a row: the entry with i = 5 lands in column 1 of row 1, at x = 20 + 170 =
            // 190 and y = 160 + 40 = 200.
            copy->x = 20 + (i % 4) * 170;
            copy->y = 160 + (i / 4) * 40;
            ++i;
        }
    }
    m_window->paint();
}

void TestRandomGestures::gesturesKeepTheModelSound_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make a failing run repeatable; the row name tells which one it was.
    for (quint32 seed : {1u, 2u, 3u})
        QTest::newRow(qPrintable("seed " + QString::number(seed))) << seed;
}

void TestRandomGestures::gesturesKeepTheModelSound()
{
    QFETCH(quint32, seed);
    m_random.seed(seed);
    setUpProgram();
    const int seconds = qEnvironmentVariableIntValue("ZOLVEX_GESTURE_SECONDS");
    QElapsedTimer clock;
    clock.start();
    int step = 0;
    // Without the variable `seconds` is 0 and the run takes 50 gestures. With 60, each of the
    // three seeds gets 60 * 1000 / 3 = 20000 ms.
    for (; seconds > 0 ? clock.elapsed() < seconds * 1000 / 3 : step < 50; ++step) {
        gesture();
        check(step);
        if (step % 10 == 0)
            checkSavedSketch(step);
        // QFAIL and QVERIFY inside a helper return only from that helper, so the loop has to ask.
        // Otherwise it would go on playing with a broken model.
        if (QTest::currentTestFailed())
            break;
    }
    checkSavedSketch(step);
    qInfo("seed %u: %d gestures; %d stacks, %d blocks, %d sketch lines",
          seed,
          step,
          int(m_window->workspace().heads().size()),
          int(allBlocks().size()),
          int(sketchOf(m_window->workspace()).count('\n')));
}

void TestRandomGestures::gesture()
{
    // Out of 100: 55 drags, 12 drags from the palette, 15 slot edits, 6 wheel turns, 6 undos or
    // redos and 6 copies or pastes. Moving a bound, or adding a draw anywhere, turns every seed
    // into a different run.
    const int kind = m_random.bounded(100);
    if (kind < 55)
        dragSomething();
    else if (kind < 67)
        dragFromThePalette();
    else if (kind < 82)
        editASlot();
    else if (kind < 88)
        turnTheWheel();
    else if (kind < 94)
        undoOrRedo();
    else
        copyOrPaste();
}

QList<Block *> TestRandomGestures::allBlocks() const
{
    QList<Block *> blocks;
    // A std::function, because a lambda held in `auto` could not call itself by name. An unfilled
    // slot is listed as its placeholder, which editASlot() relies on; a slot covered by a value is
    // not listed.
    std::function<void(Block *)> withArguments = [&](Block *b) {
        blocks.append(b);
        for (int i = 0; i < b->argCount(); ++i)
            withArguments(b->getArg(i));
    };
    for (const StackPtr &head : m_window->workspace().heads()) {
        for (Block *b = head.get(); b; b = b->next)
            withArguments(b);
    }
    return blocks;
}

QPoint TestRandomGestures::somewhere()
{
    // The upper ends are left out: x runs from -60 to 699 and y from 0 to 649.
    return QPoint(m_random.bounded(-60, 700), m_random.bounded(0, 650));
}

QPoint TestRandomGestures::onSomeBlock()
{
    const QList<Block *> blocks = allBlocks();
    // One time in ten the point ignores the blocks, so that empty ground is hit as well.
    if (blocks.isEmpty() || m_random.bounded(10) == 0)
        return somewhere();
    const Block *b = blocks.at(m_random.bounded(blocks.size()));
    // bounded() needs a range above zero, so a block without width or height is hit at its corner.
    return QPoint(b->x + m_random.bounded(std::max(1, b->width)),
                  b->y + m_random.bounded(std::max(1, b->height)));
}

void TestRandomGestures::dragSomething()
{
    const QPoint from = onSomeBlock();
    // Chosen before the press, because dropPoint() looks up what lies under `from` while the
    // program is still at rest.
    QPoint to = dropPoint(from);
    // Shifts the end by up to 15 pixels each way, so that drops also land beside the exact joining
    // place.
    to += QPoint(m_random.bounded(-15, 16), m_random.bounded(-15, 16));
    const Qt::MouseButton button = m_random.bounded(8) == 0 ? Qt::RightButton : Qt::LeftButton;
    m_log << QString("drag %1,%2 -> %3,%4%5")
                     .arg(from.x())
                     .arg(from.y())
                     .arg(to.x())
                     .arg(to.y())
                     .arg(button == Qt::RightButton ? " right" : "");
    m_window->pressAt(from, button);
    const int steps = m_random.bounded(1, 7);
    // Even steps that end exactly on `to`: from x = 10 to x = 100 in three steps the pointer
    // visits 40, 70 and 100. Half of the drags then move once more on the spot.
    for (int i = 1; i <= steps; ++i)
        m_window->moveAt(from + (to - from) * i / steps);
    if (m_random.bounded(2))
        m_window->moveAt(to);
    m_window->releaseAt(to);
}

QPoint TestRandomGestures::dropPoint(const QPoint &from)
{
    // Of 30 values, 0 means the palette, 1 to 14 mean under a block, and the rest mean any place
    // onSomeBlock() gives. Values 1 to 14 fall back to that too when nothing lies under `from`.
    const int choice = m_random.bounded(30);
    // Now and then onto the palette, which deletes what is dropped there.
    if (choice == 0)
        return QPoint(-100, from.y());
    // Often just under a block of some stack, where what is carried joins it.
    const Block *carried
            = Workspace::hitTestList(m_window->workspace().heads(), from.x(), from.y());
    const QList<Block *> blocks = chainBlocks();
    if (choice < 15 && carried && !blocks.isEmpty()) {
        // A press on an unfilled slot is measured from the block that has the slot.
        if (carried->objectType == Block::SlotPlaceholder)
            carried = carried->parent;
        // A third of them under the Start stack, so that the sketch grows.
        const Block *start = m_window->workspace().findStartHead();
        const Block *target = start && m_random.bounded(3) == 0
                                      ? start->lastInChain()
                                      : blocks.at(m_random.bounded(blocks.size()));
        // Where the block was gripped, counted from its corner. A block at (100, 50) pressed at
        // (110, 55) has the grip (10, 5). For a target at (20, 200) with height 30 the pointer
        // ends at (30, 237), which puts the carried corner at (20, 232), two pixels under the
        // target.
        const QPoint grip = from - QPoint(carried->x, carried->y);
        return QPoint(target->x, target->y + target->height + 2) + grip;
    }
    return onSomeBlock();
}

// Leaves out values standing in slots: they are never linked into a chain, so nothing can hang
// under them.
QList<Block *> TestRandomGestures::chainBlocks() const
{
    QList<Block *> blocks;
    for (const StackPtr &head : m_window->workspace().heads()) {
        for (Block *b = head.get(); b; b = b->next)
            blocks.append(b);
    }
    return blocks;
}

void TestRandomGestures::dragFromThePalette()
{
    Palette &palette = m_window->manager().palette();
    // The tab is clicked first so that the palette shows that category. The entries are then taken
    // from the category the palette reports as current, not from the number drawn.
    const QPoint tab = palette.tabRect(m_random.bounded(BlocksLibrary::categoryCount)).center();
    m_window->press(tab);
    m_window->release(tab);
    const BlockList &entries
            = m_window->workspace().library().category(palette.currentCategory()).blocks;
    if (entries.empty())
        return;
    const Block &entry = *entries.at(m_random.bounded(int(entries.size())));
    const QPoint from(entry.x + 3, entry.y + entry.height / 2);
    // The palette is driven in window coordinates, while onSomeBlock() answers in those of the
    // workspace, so the target has to be converted.
    const QPoint to = m_window->onWindow(onSomeBlock());
    m_log << QString("palette %1 -> %2,%3").arg(entry.signature).arg(to.x()).arg(to.y());
    m_window->press(from);
    m_window->move((from + to) / 2);
    m_window->move(to);
    m_window->move(to);
    m_window->release(to);
}

void TestRandomGestures::editASlot()
{
    QList<Block *> placeholders;
    for (Block *b : allBlocks()) {
        if (b->objectType == Block::SlotPlaceholder)
            placeholders.append(b);
    }
    if (placeholders.isEmpty())
        return;
    // Only unfilled slots are candidates; those with a value plugged in do not appear in
    // allBlocks() as placeholders.
    const Block *slot = placeholders.at(m_random.bounded(placeholders.size()));
    const QPoint at(slot->x + 2, slot->y + 2);
    m_window->clickAt(at);
    ArgLineEdit *editor = m_window->manager().workspaceView().slotEditor();
    const QString text
            = QString::fromUtf8(typedTexts[m_random.bounded(int(std::size(typedTexts)))]);
    m_log << QString("type '%1' at %2,%3").arg(text).arg(at.x()).arg(at.y());
    // The click need not open the editor, and then no text is set although the log has the line.
    // Nothing here closes an open editor, so the checks and the next gesture can meet it.
    if (editor->isVisible())
        editor->setText(text);
    m_window->paint();
}

void TestRandomGestures::turnTheWheel()
{
    m_window->moveAt(somewhere());
    // From -2 to 2; a turn by 0 is tried as well.
    const int steps = m_random.bounded(-2, 3);
    m_log << QString("wheel %1").arg(steps);
    m_window->manager().wheelTurned(steps);
    // Ticks by hand, so the scrolling advances without the run having to wait.
    for (int i = 0; i < 3; ++i)
        m_window->manager().smoothScroll().tick();
}

void TestRandomGestures::keep(const QString &name, const QByteArray &content) const
{
    // The names are fixed, so a later fault of the same name replaces the earlier file. If the
    // file cannot be opened nothing is kept, and the test fails with its own message all the same.
    QFile file(QDir::temp().filePath("gestures-" + name + ".zvx"));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray TestRandomGestures::programText() const
{
    Workspace &workspace = m_window->workspace();
    QList<Block *> heads;
    // Heads go in the order the workspace holds them. The texts are compared byte for byte, so a
    // redo must restore that order too.
    for (const StackPtr &head : workspace.heads())
        heads.append(head.get());
    return SketchWriter::programText(heads, nullptr, &workspace.library().variables());
}

// A third each: redo alone, undo alone, and undo followed by redo. Only the last can be compared
// with an earlier text; the other two are left to check().
void TestRandomGestures::undoOrRedo()
{
    Workspace &workspace = m_window->workspace();
    const int choice = m_random.bounded(3);
    if (choice == 0) {
        m_log << "redo";
        m_window->manager().redo();
        return;
    }
    m_log << (choice == 1 ? "undo" : "undo and redo");
    const QByteArray before = programText();
    const bool undone = workspace.undo();
    m_window->paint();
    // If nothing was undone there is nothing to redo, and the QVERIFY below would fail without
    // cause.
    if (choice == 1 || !undone)
        return;
    // check() runs only after the whole gesture, when the redo has already been made, so the state
    // in between has to be examined here.
    const QString problems = ModelCheck(workspace, m_window->manager().workspaceView()).run();
    if (!problems.isEmpty())
        QFAIL(qPrintable("after an undo:\n" + problems));
    QVERIFY(workspace.redo());
    m_window->paint();
    if (programText() != before) {
        keep("redo-before", before);
        keep("redo-after", programText());
        QFAIL("an undone and redone step does not give the program back");
    }
}

void TestRandomGestures::copyOrPaste()
{
    // Half copies, half pastes. In a program of 1500 blocks or more the paste is skipped, and the
    // gesture counts as a step that did nothing.
    if (m_random.bounded(2)) {
        m_log << "copy";
        m_window->manager().copy();
    } else if (allBlocks().size() < 1500) { // pasting doubles a program: keep it small
        m_window->moveAt(somewhere());
        m_log << "paste";
        m_window->manager().paste();
    }
}

void TestRandomGestures::check(int step)
{
    // A broken tree ends the check here, so a sketch is never generated from it. The message shows
    // the last eight log lines: with 20 lines it starts at index 12, with 3 lines max() holds the
    // start at 0.
    const QString problems
            = ModelCheck(m_window->workspace(), m_window->manager().workspaceView()).run();
    if (!problems.isEmpty())
        QFAIL(qPrintable(
                QString("after gesture %1:\n%2\nlast gestures:\n%3")
                        .arg(step)
                        .arg(problems, m_log.mid(std::max(0, int(m_log.size()) - 8)).join('\n'))));
    // The window's sketch, written again only where the program changed, is the one the
    // whole program makes (the board's line aside).
    const QString kept = m_window->manager().sketch().section('\n', 1);
    // Drops the first line, since sketchOf() names a fixed board.
    const QString whole = sketchOf(m_window->workspace()).section('\n', 1);
    if (kept != whole)
        QFAIL(qPrintable(
                QString("after gesture %1 the sketch is\n%2\ninstead of\n%3\nlast gestures:\n%4")
                        .arg(step)
                        .arg(kept,
                             whole,
                             m_log.mid(std::max(0, int(m_log.size()) - 8)).join('\n'))));
}

void TestRandomGestures::checkSavedSketch(int step)
{
    Workspace &workspace = m_window->workspace();
    QList<Block *> heads;
    for (const StackPtr &head : workspace.heads())
        heads.append(head.get());
    const QByteArray text
            = SketchWriter::programText(heads, nullptr, &workspace.library().variables());
    // Starts with a library of its own, so the variables written out below can only come from the
    // text just read.
    Workspace loaded;
    QBuffer file;
    // The data must be set before the buffer is opened; QBuffer ignores setData() on an open one.
    file.setData(text);
    file.open(QIODevice::ReadOnly);
    QVERIFY(SketchWriter::readProgramText(loaded, file));
    QList<Block *> loadedHeads;
    for (const StackPtr &head : loaded.heads())
        loadedHeads.append(head.get());
    // The text is written from all the heads, so it also shows losses in loose stacks, which do
    // not enter the sketch.
    const QByteArray again
            = SketchWriter::programText(loadedHeads, nullptr, &loaded.library().variables());
    if (again != text) {
        // Both files are kept for a look at what changed.
        const QString saved = QDir::temp().filePath(QString("gestures-%1-saved.zvx").arg(step));
        const QString read = QDir::temp().filePath(QString("gestures-%1-read.zvx").arg(step));
        // The step in the names keeps the files of different gestures apart, but another seed
        // failing at the same step replaces them.
        for (const auto &[path, content] : {std::pair(saved, text), std::pair(read, again)}) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
        }
        QFAIL(qPrintable(QString("after gesture %1 the program reads back differently: %2, %3")
                                 .arg(step)
                                 .arg(saved, read)));
    }
    // Equal texts do not yet prove that the blocks read back make the same code, so both sketches
    // are generated and compared whole; sketchOf() uses the same board for both.
    if (sketchOf(loaded) != sketchOf(workspace))
        QFAIL(qPrintable(
                QString("after gesture %1 the saved program gives another sketch:\n%2\n---\n%3")
                        .arg(step)
                        .arg(sketchOf(workspace), sketchOf(loaded))));
}

QTEST_MAIN(TestRandomGestures)
#include "tst_random_gestures.moc"
