/*
 * Checks undo and redo against a small fixed program that init() builds for each test. A test
 * makes a change through simulated mouse gestures or calls to the window's manager, then steps
 * back and forth through the history. States are compared as text: snapshot() writes out the
 * program, and equal text counts as the same program. The size of the history shows how many steps
 * a gesture made, and isModified() whether the program matches the last saved one.
 */
#include "base/app/Preferences.h"
#include "base/blocks/TypeNames.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/workspace/History.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/ArgLineEdit.h"
#include "gui/library/Palette.h"
#include "gui/library/VariableForm.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestPrograms.h"
#include "support/WindowDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace TestPrograms;

namespace {

// The code is the same whatever the label; the label alone tells these statements apart.
StackPtr statement(const QString &label = "void:Включить вывод на экран")
{
    return make(Block::Call, label, "Serial.begin(9600)");
}

// A point near the left edge at half height, where a press takes hold of the block itself and not
// of a slot. It is computed from the present position, so it must be asked for again after a move.
QPoint grip(const Block *block)
{
    return QPoint(block->x + 4, block->y + block->height / 2);
}

} // namespace

// Every change of the program can be taken back and made again, one gesture at a time.
class TestUndo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyKindOfChangeIsUndoneAndRedone_data();
    void everyKindOfChangeIsUndoneAndRedone();
    void gesturesThatChangeNothingAreNoSteps();
    void aNewChangeClearsWhatCouldBeRedone();
    void historyKeepsTheLastHundredSteps();
    void openingAProjectStartsANewHistory();
    void deleteTakesTheSelectionAway_data();
    void deleteTakesTheSelectionAway();
    void undoingBackToTheSavedProgramLeavesItUnmodified();
    void savedPointFollowsTheHistory_data();
    void savedPointFollowsTheHistory();

private:
    // The program as its file would hold it, with the functions of the palette.
    QString snapshot() const;
    void buildProgram();
    Workspace &workspace() const { return m_window->workspace(); }
    BlocksLibrary &library() const { return workspace().library(); }
    void chooseCategory(int category);
    // Clicks the delete cross of a user block of the palette.
    void clickCross(const Block &entry);

    std::unique_ptr<TestEnvironment> m_home;
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<WindowDriver> m_window;
    // Borrowed pointers into the program, which the workspace owns. savedPointFollowsTheHistory()
    // goes on dragging m_loose after an undo, so it relies on undo keeping that block alive.
    Block *m_start = nullptr;
    Block *m_setup = nullptr;
    Block *m_loose = nullptr;
    Block *m_value = nullptr;
    Block *m_print = nullptr;
};

void TestUndo::init()
{
    m_home.reset();
    m_home = std::make_unique<TestEnvironment>();
    m_dialogs = ScriptedDialogs::install();
    // The preferences are one shared object, so they go back to their defaults before the window
    // is built; otherwise settings could carry over from one test to the next.
    preferences() = Preferences();
    m_window = std::make_unique<WindowDriver>();
    m_window->host().show();
    buildProgram();
}

void TestUndo::cleanup()
{
    m_window.reset();
}

// Builds three stacks: the start head with set-up, print and one more statement under it, a loose
// statement at (450, 100) and a loose value at (450, 300). Tests use these places as literal
// coordinates.
void TestUndo::buildProgram()
{
    workspace().addStartHead();
    m_start = workspace().findStartHead();
    StackPtr setup = make(Block::ObjectSetup, "Servo:Настроить серво %Servo на пин %int", "x");
    type(setup.get(), 0, "arm");
    // type() above only fills the slot, so the object it names is created here by hand.
    QVERIFY(library().createVariable("arm", TypeNames::Servo, QColor(85, 123, 194)));
    QVERIFY(library().createVariable("x", TypeNames::Int, Qt::blue));
    m_setup = hang(m_start, std::move(setup));
    m_print = hang(m_setup, make(Block::Call, "void:Напечатать %a", "Serial.println(%s)"));
    hang(m_print, statement());
    m_loose = m_window->place(statement("void:Включить Wi-Fi"), QPoint(450, 100));
    m_value = m_window->place(variable("int:x"), QPoint(450, 300));
    m_window->paint();
    // Building the program must not count as steps: the tests expect the history to start at size
    // 0.
    workspace().forgetHistory();
}

// Positions are part of the text, which is how a mere move or "arrange" shows as a change.
// Functions of the palette are added by signature only, so a change in a function's body would not
// show through them.
QString TestUndo::snapshot() const
{
    QList<Block *> heads;
    for (const StackPtr &head : workspace().heads())
        heads.append(head.get());
    QString text
            = QString::fromUtf8(SketchWriter::programText(heads, nullptr, &library().variables()));
    for (const StackPtr &function : library().category(BlocksLibrary::MyBlocks).blocks)
        text += '\n' + function->signature;
    return text;
}

// Uses the palette's own coordinates directly with press() and release(), while the calls ending
// in At take workspace coordinates.
void TestUndo::chooseCategory(int category)
{
    const QPoint tab = m_window->manager().palette().tabRect(category).center();
    m_window->press(tab);
    m_window->release(tab);
}

// The cross is aimed at 22 left of the palette's right edge and 7 below the entry's top. The
// entry's category must be the open one. The entry may be gone after the click, so callers do not
// use it again.
void TestUndo::clickCross(const Block &entry)
{
    const QPoint cross(m_window->manager().palette().size().width() - 22, entry.y + 7);
    m_window->move(cross);
    m_window->press(cross);
    m_window->release(cross);
}

// The row's name is also what the test branches on. A name that matches no branch leaves the
// program as it was and fails with "the change changed nothing".
void TestUndo::everyKindOfChangeIsUndoneAndRedone_data()
{
    QTest::addColumn<QString>("change");
    for (const char *change : {"join below",
                               "plug into a slot",
                               "pull out of a stack",
                               "drop onto the palette",
                               "slot edit",
                               "object renamed",
                               "paste",
                               "arrange",
                               "variable by the form",
                               "variable deleted by its cross",
                               "function by the form",
                               "function deleted by its cross",
                               "block from the palette"})
        QTest::newRow(change) << QString(change);
}

void TestUndo::everyKindOfChangeIsUndoneAndRedone()
{
    QFETCH(QString, change);
    const QString before = snapshot();
    if (change == "join below") {
        // The drop point is 4 units below m_print, where another statement already hangs.
        m_window->dragAt(grip(m_loose), QPoint(m_print->x + 4, m_print->y + m_print->height + 4));
    } else if (change == "plug into a slot") {
        const Block *slot = m_print->getArg(0);
        // The value stands at (450, 300), so it is held 2 right and 3 down from its corner.
        // Dropping it at the same offset from the slot puts corner on corner.
        m_window->dragAt(QPoint(452, 303), QPoint(slot->x + 2, slot->y + 3));
    } else if (change == "pull out of a stack") {
        m_window->dragAt(grip(m_print), QPoint(600, 500));
    } else if (change == "drop onto the palette") {
        // A negative x lies left of the workspace, over the palette. The servo object goes with
        // its set-up block, and the undo below has to bring back both.
        m_window->dragAt(grip(m_setup), QPoint(-200, m_setup->y));
        QVERIFY(!library().variableNameExists("arm"));
    } else if (change == "slot edit" || change == "object renamed") {
        // Slot 1 takes the pin number; slot 0 holds the object's name, so editing it renames the
        // object as well as the text.
        const Block *slot = (change == "slot edit" ? m_setup->getArg(1) : m_setup->getArg(0));
        m_window->clickAt(QPoint(slot->x + 2, slot->y + 2));
        m_window->manager().workspaceView().slotEditor()->setText(change == "slot edit" ? "9"
                                                                                        : "hand");
        m_window->clickAt(QPoint(700, 600));
    } else if (change == "paste") {
        m_window->dragAt(QPoint(440, 90), QPoint(700, 150)); // selects the loose statement
        // Selecting and copying must leave no step, because the history is expected to hold
        // exactly one after the paste.
        m_window->manager().copy();
        // The pointer is moved off the selected statement first, so that the paste has another
        // place to go.
        m_window->moveAt(QPoint(300, 500));
        m_window->manager().paste();
    } else if (change == "arrange") {
        m_window->manager().arrange();
    } else if (change == "variable by the form") {
        chooseCategory(BlocksLibrary::Math);
        m_window->manager().palette().variableForm()->nameField().setText("speed");
        QTest::mouseClick(&m_window->manager().palette().variableForm()->createButton(),
                          Qt::LeftButton);
    } else if (change == "variable deleted by its cross") {
        chooseCategory(BlocksLibrary::Math);
        // Index 16 is where the block of x stands in this category. Adding or removing blocks
        // ahead of it means changing this number.
        const Block &x = *library().category(BlocksLibrary::Math).blocks.at(16);
        clickCross(x);
    } else if (change.startsWith("function")) {
        // Both function rows start with one function in place, and forgetting the history leaves
        // the change under test as its only step. The branch compares with this new starting
        // state, not with `before`, and returns early.
        QVERIFY(library().restoreFunction("void:go", "go()", Qt::red, {}));
        workspace().forgetHistory();
        const QString withFunction = snapshot();
        chooseCategory(BlocksLibrary::MyBlocks);
        if (change == "function by the form") {
            // The function is added by a call to the library, without going through the form's
            // widgets.
            QVERIFY(library().restoreFunction("void:come", "come()", Qt::red, {}));
        } else {
            clickCross(*library().category(BlocksLibrary::MyBlocks).blocks.at(0));
        }
        const QString after = snapshot();
        QVERIFY(after != withFunction);
        QVERIFY(workspace().undo());
        QCOMPARE(snapshot(), withFunction);
        QVERIFY(workspace().redo());
        QCOMPARE(snapshot(), after);
        return;
    } else if (change == "block from the palette") {
        chooseCategory(BlocksLibrary::Controls);
        const Block &entry = *library().category(BlocksLibrary::Controls).blocks.at(0);
        const QPoint onPalette(entry.x + 4, entry.y + entry.height / 2);
        // Press, move and release stay in window coordinates: the entry is taken from the palette
        // and let go 500 right and 300 down of where it was held.
        m_window->press(onPalette);
        m_window->move(onPalette + QPoint(500, 300));
        m_window->release(onPalette + QPoint(500, 300));
    }
    m_window->paint();
    const QString after = snapshot();
    QVERIFY2(after != before, "the change changed nothing");
    // A whole gesture, however many mouse events it took, is one step.
    QCOMPARE(workspace().history().size(), size_t(1));

    QVERIFY(workspace().undo());
    QCOMPARE(snapshot(), before);
    // With a single step taken back nothing may be left to undo, and likewise nothing to redo
    // after the redo. The last undo shows that a redone step can be taken back again.
    QVERIFY(!workspace().undo());
    QVERIFY(workspace().redo());
    QCOMPARE(snapshot(), after);
    QVERIFY(!workspace().redo());
    QVERIFY(workspace().undo());
    QCOMPARE(snapshot(), before);
}

void TestUndo::gesturesThatChangeNothingAreNoSteps()
{
    m_window->clickAt(grip(m_loose));                                      // a pure click
    m_window->dragAt(QPoint(440, 90), QPoint(700, 150));                   // a selection
    m_window->dragAt(QPoint(700, 600), QPoint(650, 620), Qt::RightButton); // a pan
    // Moved by only 5 units each way, the block must stay put.
    m_window->dragAt(grip(m_print), grip(m_print) + QPoint(5, 5));         // within the radius
    QCOMPARE(workspace().history().size(), size_t(0));
    QVERIFY(!workspace().undo());
}

void TestUndo::aNewChangeClearsWhatCouldBeRedone()
{
    // Two moves, one undone, leave one step done and one to redo. Arranging drops the second and
    // adds its own: 1 + 1 = 2.
    m_window->dragAt(grip(m_loose), QPoint(600, 450));
    m_window->dragAt(grip(m_value), QPoint(600, 550));
    QVERIFY(workspace().undo());
    QVERIFY(workspace().canRedo());
    m_window->manager().arrange();
    QVERIFY(!workspace().canRedo());
    QCOMPARE(workspace().history().size(), size_t(2));
}

void TestUndo::historyKeepsTheLastHundredSteps()
{
    const QString start = snapshot();
    // The drop points alternate between x = 450 and x = 550, so that one drag does not end where
    // the last one did. Of the 110 steps the oldest 10 fall out of the history.
    for (int i = 0; i < 110; ++i)
        m_window->dragAt(grip(m_loose), QPoint(450 + (i % 2) * 100, 100));
    QCOMPARE(workspace().history().size(), size_t(100));
    int undone = 0;
    while (workspace().undo())
        ++undone;
    QCOMPARE(undone, 100);
    // Ten moves are gone for good: the loose statement stays where the tenth left it.
    QVERIFY(snapshot() != start);
}

void TestUndo::openingAProjectStartsANewHistory()
{
    // Gives the workspace a step to undo and an unsaved change, so that the two checks at the end
    // mean something.
    m_window->dragAt(grip(m_loose), QPoint(600, 450));
    const QString path = m_home->filePath("program.zvx");
    QList<Block *> heads;
    for (const StackPtr &head : workspace().heads())
        heads.append(head.get());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SketchWriter::programText(heads, nullptr, &library().variables()));
    file.close();
    m_window->manager().openProject(path);
    QVERIFY(!workspace().canUndo());
    QVERIFY(!workspace().isModified());
}

// There are three stacks to begin with. Taking a block out of the middle of one leaves three,
// while the object goes with its set-up block. Removing both loose stacks leaves only the one with
// the start head.
void TestUndo::deleteTakesTheSelectionAway_data()
{
    QTest::addColumn<QRect>("band"); // workspace coordinates
    QTest::addColumn<int>("stacksLeft");
    QTest::addColumn<bool>("objectLeft");
    QTest::newRow("a set-up block in the middle of a stack")
            << QRect(90, 118, 400, 40) << 3 << false;
    QTest::newRow("two whole stacks") << QRect(440, 90, 260, 310) << 1 << true;
    QTest::newRow("nothing selected") << QRect(800, 500, 20, 20) << 3 << true;
}

void TestUndo::deleteTakesTheSelectionAway()
{
    QFETCH(QRect, band);
    QFETCH(int, stacksLeft);
    QFETCH(bool, objectLeft);
    const QString before = snapshot();
    m_window->dragAt(band.topLeft(), band.bottomRight());
    // Read before the deletion, and used below as the expected result of undo(): with nothing
    // selected, deleting must not make a step.
    const bool selected = !workspace().selectedBlocks().isEmpty();
    m_window->manager().deleteSelection();
    QCOMPARE(int(workspace().heads().size()), stacksLeft);
    QCOMPARE(library().variableNameExists("arm"), objectLeft);
    QVERIFY(workspace().findStartHead());
    QCOMPARE(workspace().undo(), selected);
    m_window->paint();
    QCOMPARE(snapshot(), before);
}

void TestUndo::undoingBackToTheSavedProgramLeavesItUnmodified()
{
    // Saved with an empty history, so the saved point is the state with no steps done; undo
    // reaches it and redo leaves it.
    workspace().markSaved();
    m_window->dragAt(grip(m_loose), QPoint(600, 450));
    QVERIFY(workspace().isModified());
    QVERIFY(workspace().undo());
    QVERIFY(!workspace().isModified());
    QVERIFY(workspace().redo());
    QVERIFY(workspace().isModified());
}

// In the last row the step count is 1 at the save and 1 again at the end, but the step is a
// different one, so the program must count as modified.
void TestUndo::savedPointFollowsTheHistory_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("modified");
    QTest::newRow("saved after a change, undone and redone")
            << QStringList{"change", "save", "undo", "redo"} << false;
    QTest::newRow("saved, undone") << QStringList{"change", "save", "undo"} << true;
    // The saved step is gone for good: coming back to as many steps is not coming back.
    QTest::newRow("saved, undone, changed anew")
            << QStringList{"change", "save", "undo", "change", "undo", "redo"} << true;
}

void TestUndo::savedPointFollowsTheHistory()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, modified);
    // Shifts each new drop point by 40, to 540 and then 580, so a change made after an undo ends
    // somewhere other than the one it replaces.
    int changes = 0;
    for (const QString &action : actions) {
        if (action == "change")
            m_window->dragAt(grip(m_loose), QPoint(500 + 40 * ++changes, 450));
        else if (action == "save")
            workspace().markSaved();
        else if (action == "undo")
            QVERIFY(workspace().undo());
        else
            QVERIFY(workspace().redo());
        // Painted after each action, so that the next grip() reads the block's present place.
        m_window->paint();
    }
    QCOMPARE(workspace().isModified(), modified);
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
