/*
 * Builds one program in a real main window with simulated mouse and key events and compares the
 * sketch in the code browser with the expected text. Blocks are picked by category and index,
 * dropped at points worked out from the current geometry of blocks already placed, and filled in
 * through the slot editor. The steps therefore depend on their order: a block must be in place
 * before another can be put under it or into its slots, and the variable and the function must
 * exist before their palette entries are used.
 */
#include "base/app/Preferences.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"
#include "gui/app/MainWindow.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/ArgLineEdit.h"
#include "gui/core/Surface.h"
#include "gui/library/FunctionForm.h"
#include "gui/library/Palette.h"
#include "gui/library/VariableForm.h"
#include "gui/sketch/CodeBrowserPanel.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// Palette places of the blocks the program is built from.
enum Category { Conditions = 2, Controls = 3, Math = 4, MyBlocks = 5 };
// These are indexes into the block list of one category, so each is valid only together with its
// category, as whileEntry with Conditions or delayEntry with Controls. Reordering a list in the
// library makes the drags pick other blocks.
constexpr int assignmentEntry = 5;
constexpr int sumEntry = 0;
constexpr int whileEntry = 3;
constexpr int lessEntry = 6;
constexpr int printEntry = 13;
constexpr int delayEntry = 0;
constexpr int pinHighEntry = 4;
// Used only after createVariable() has added x to the Math category.
constexpr int firstVariableEntry = 16;

// Compared as a whole, so the spaces at the ends of the include lines, the blank lines and the
// missing final newline all count. Typing just 1 into the delay block has to give `1*1000`, and
// loop() stays empty because nothing is put into it.
const char workedExample[] = "#define ARDUINO_UNO 1\n"
                             "#include \"math.h\"\n"
                             "#include <Servo.h> \n"
                             "#include <StepperMotor.h> \n"
                             "#include <DC_Motor.h> \n"
                             "#include <Ultrasonic.h> \n"
                             "int x;\n"
                             "void setup() {\n"
                             "    x = 0;\n"
                             "    while(x < 10) {\n"
                             "        Serial.println(x);\n"
                             "        x = (x + 1);\n"
                             "    }\n"
                             "    delay(1*1000);\n"
                             "}\n"
                             "\n"
                             "void blink() {\n"
                             "    digitalWrite(13, HIGH);\n"
                             "}\n"
                             "\n"
                             "\n"
                             "void loop () { }";

} // namespace

// A student builds a whole program with the mouse and the keyboard alone, and the code
// browser shows its sketch.
class TestBuildByHand : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void workedExampleFromAnEmptyWorkspace();

private:
    Workspace &workspace() const { return m_window->uiManager().workspace(); }
    Palette &palette() const { return m_window->uiManager().palette(); }
    QWidget &overlay() const { return m_window->uiManager().surface(UI_Manager::OverlaySurface); }
    void clickAt(const QPoint &onWindow);
    void moveTo(const QPoint &onWindow);
    void chooseCategory(int category);
    // Carries a palette block so that its top left corner lands on `topLeft` (workspace
    // coordinates), where it snaps; returns the new block.
    Block *takeFromPalette(int category, int index, const QPoint &topLeft);
    void typeInto(const Block *block, int slot, const QString &text);
    void createVariable(const QString &name);
    void createFunction(const QString &name);

    static QPoint under(const Block *block);
    static QPoint slotOf(const Block *block, int index);

    // Declared before the window and so destroyed after it.
    std::unique_ptr<TestEnvironment> m_home;
    QString m_startFolder;
    std::unique_ptr<MainWindow> m_window;
};

void TestBuildByHand::init()
{
    m_home = std::make_unique<TestEnvironment>();
    ScriptedDialogs::install();
    // The preferences are one shared object, so values left from elsewhere in the process are
    // replaced by the defaults before the window is made.
    preferences() = Preferences();
    m_startFolder = QDir::currentPath();
    m_window = std::make_unique<MainWindow>("");
    // The fixed size keeps the points used below, such as (1200, 900), inside the window.
    m_window->setGeometry(0, 0, 1400, 1000);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // A failure here makes Qt Test skip the test function, which could not work without a shown
    // window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestBuildByHand::cleanup()
{
    // The window goes first, so that nothing it does while closing can change the folder after it
    // has been restored.
    m_window.reset();
    QDir::setCurrent(m_startFolder);
}

void TestBuildByHand::clickAt(const QPoint &onWindow)
{
    QTest::mouseClick(&overlay(), Qt::LeftButton, {}, onWindow);
}

void TestBuildByHand::moveTo(const QPoint &onWindow)
{
    // A move event has no button of its own; the left button is given as held down, which makes
    // this a step of a drag. sendEvent() delivers it before returning.
    QMouseEvent move(QEvent::MouseMove, onWindow, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overlay(), &move);
}

void TestBuildByHand::chooseCategory(int category)
{
    clickAt(palette().tabRect(category).center());
}

Block *TestBuildByHand::takeFromPalette(int category, int index, const QPoint &topLeft)
{
    chooseCategory(category);
    // Looked up after the tab click, so that the entry's position is read with its own category on
    // show.
    const Block &entry = *workspace().library().category(category).blocks.at(size_t(index));
    // The same grip is added at both ends, so it cancels out. For an entry at (20, 200), 30 high,
    // the press is at (24, 215); with `topLeft` (100, 100) and the origin at (300, 0) the release
    // is at (404, 115), which leaves the block's corner on (100, 100).
    const QPoint grip(4, entry.height / 2);
    const QPoint from = QPoint(entry.x, entry.y) + grip;
    const QPoint to = topLeft + m_window->uiManager().workspaceView().gesture().origin() + grip;
    QTest::mousePress(&overlay(), Qt::LeftButton, {}, from);
    // Has to be read while the button is down, since the gesture names the block only as long as
    // it is carried.
    Block *taken = m_window->uiManager().workspaceView().gesture().dragged();
    moveTo(to);
    moveTo(to);
    QTest::mouseRelease(&overlay(), Qt::LeftButton, {}, to);
    return taken;
}

void TestBuildByHand::typeInto(const Block *block, int slot, const QString &text)
{
    // Three pixels in from the corner, so that the click falls inside the slot and not on its
    // border.
    const QPoint at = slotOf(block, slot) + m_window->uiManager().workspaceView().gesture().origin()
                      + QPoint(3, 3);
    clickAt(at);
    ArgLineEdit *editor = m_window->uiManager().workspaceView().slotEditor();
    // A failed check returns from this helper only; the test is marked as failed, but its later
    // steps still run.
    QVERIFY(editor->isVisible());
    // The edit is left open. The next press anywhere commits it, so the following step of the test
    // also finishes this one.
    QTest::keyClicks(editor, text);
}

void TestBuildByHand::createVariable(const QString &name)
{
    chooseCategory(Math);
    QLineEdit &field = palette().variableForm()->nameField();
    // Selected text is replaced by the first key, so whatever the field already holds does not end
    // up in the name.
    field.selectAll();
    QTest::keyClicks(&field, name);
    QTest::mouseClick(&palette().variableForm()->createButton(), Qt::LeftButton);
}

void TestBuildByHand::createFunction(const QString &name)
{
    chooseCategory(MyBlocks);
    // Unlike in createVariable(), nothing is selected first: the name is typed into the field as
    // it stands.
    QTest::keyClicks(&palette().functionForm()->nameField(), name);
    QTest::mouseClick(&palette().functionForm()->createButton(), Qt::LeftButton);
}

QPoint TestBuildByHand::under(const Block *block)
{
    // Just below the bottom edge, near enough to snap: a block at y 100 with a height of 30 gives
    // y 132.
    return QPoint(block->x, block->y + block->height + 2);
}

QPoint TestBuildByHand::slotOf(const Block *block, int index)
{
    // A slot is found through the block that fills it at the moment, so the point must be taken
    // before something else is dropped there.
    const Block *slot = block->getArg(index);
    return QPoint(slot->x, slot->y);
}

void TestBuildByHand::workedExampleFromAnEmptyWorkspace()
{
    Block *start = workspace().findStartHead();
    createVariable("x");
    createFunction("blink");

    Block *reset = takeFromPalette(Math, assignmentEntry, under(start));
    takeFromPalette(Math, firstVariableEntry, slotOf(reset, 0));
    typeInto(reset, 1, "0");

    Block *loop = takeFromPalette(Conditions, whileEntry, under(reset));
    Block *less = takeFromPalette(Conditions, lessEntry, slotOf(loop, 0));
    takeFromPalette(Math, firstVariableEntry, slotOf(less, 0));
    typeInto(less, 1, "10");

    // Directly under the loop's first line is the start of its body, so the print lands inside the
    // loop.
    Block *print = takeFromPalette(Controls, printEntry, under(loop));
    takeFromPalette(Math, firstVariableEntry, slotOf(print, 0));
    Block *step = takeFromPalette(Math, assignmentEntry, under(print));
    takeFromPalette(Math, firstVariableEntry, slotOf(step, 0));
    Block *sum = takeFromPalette(Math, sumEntry, slotOf(step, 1));
    takeFromPalette(Math, firstVariableEntry, slotOf(sum, 0));
    typeInto(sum, 1, "1");

    // The body belongs to the loop's own chain, so the drop goes under the chain's last block;
    // under(loop) would put the delay inside the body.
    Block *wait = takeFromPalette(Controls, delayEntry, under(loop->lastInChain()));
    typeInto(wait, 0, "1");

    // Dropped away from the Start stack, so that the function stands as a stack of its own.
    Block *blink = takeFromPalette(MyBlocks, 0, QPoint(500, 100));
    QCOMPARE(blink->objectType, int(Block::FunctionHeader));
    Block *high = takeFromPalette(Controls, pinHighEntry, under(blink));
    typeInto(high, 0, "13");
    clickAt(QPoint(1200, 900)); // ends the last edit

    // The Start stack and the function. A block that had failed to snap would stand alone and
    // raise the count.
    QCOMPARE(workspace().heads().size(), size_t(2));
    clickPanelTab(m_window->uiManager(), CodeBrowserTab);
    QCOMPARE(m_window->uiManager().codeBrowser().textArea().toPlainText(),
             QString::fromUtf8(workedExample));
}

QTEST_MAIN(TestBuildByHand)
#include "tst_build_by_hand.moc"
