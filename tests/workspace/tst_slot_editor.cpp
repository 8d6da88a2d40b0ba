/*
 * Tests the line editor that opens over a block's slot, driven by simulated clicks and keys in a
 * real window. A test places a block, opens the editor with a click, types, and presses elsewhere,
 * which ends the edit and checks the text. From there the edit either closes, or stays open with
 * the text marked while a message box is recorded by the scripted dialogs. Expected results are
 * read from the slot, the editor, the recorded boxes, the object list of the library and the undo
 * history. Each test function and data row gets a new window from init(), so nothing typed in one
 * reaches the next.
 */
#include "base/blocks/TypeNames.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/ArgLineEdit.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/sketch/CodeBrowserPanel.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestPrograms.h"
#include "support/WindowDriver.h"

#include <QTextEdit>
#include <QtTest>

using namespace TestPrograms;

namespace {

// These texts are compared letter for letter with what the boxes showed, so a change of wording in
// the program must be made here too. They are UTF-8 literals, decoded when they become a QString.
const char numberRequired[] = "В это окошко нужно вписать число";
const char invalidLabel[] = "Некорректное имя идентификатора. Имя не должно: \n1) содержать "
                            "символы (кроме нижнего подчеркивания: _) \n2) начинаться с цифры \n";
const char duplicateVariable[] = "Ошибка при создании переменной. Такое имя уже есть!";

// Names come in the order the library holds them. The tests compare whole lists, so they also pin
// that order: "speed", created first, stands before "arm".
QStringList variableNames(const BlocksLibrary &library)
{
    QStringList names;
    for (const Variable &variable : library.variables())
        names << variable.name;
    return names;
}

} // namespace

// Typing into slots: the editor over the slot, the slot and its block following the text,
// and the checks when the next press ends the edit.
class TestSlotEditor : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each test function, and again for each row of a
    // data-driven one. A slot ending in _data only fills the table for the slot of the same name.
    void init();
    void cleanup();
    void editorCoversTheSlot();
    void slotFollowsTheTyping();
    void emptiedSlotIsFourteenWide();
    void numericSlotsNeedNumbers_data();
    void numericSlotsNeedNumbers();
    void labelsNeedIdentifiers_data();
    void labelsNeedIdentifiers();
    void refusedTextStopsThePressThatEndedTheEdit();
    void escapePutsTheTextBack();
    void objectNamesCreateAndRenameObjects();
    void refusedObjectNameKeepsTheObject();
    void takenNameStaysForCorrecting();
    void loadingAProjectEndsTheEdit();

private:
    // Opens the editor on slot `index` of `block` with a click.
    ArgLineEdit &edit(Block *block, int index = 0);
    // Types `text` over what the slot held and ends the edit with a press elsewhere.
    void typeAndLeave(Block *block, int index, const QString &text);
    // The edit of `slot` is still open with `text` marked for correcting.
    void checkRefused(const Block *slot, const QString &text);
    // The editor belongs to the workspace view, so the reference is good only while m_window
    // lives. It is dereferenced unchecked.
    ArgLineEdit &editor() const { return *m_window->manager().workspaceView().slotEditor(); }

    // Declared ahead of m_window, so that on destruction the window goes first and the environment
    // it ran in goes last.
    std::unique_ptr<TestEnvironment> m_home;
    // Not owned here; init() sets it anew for each test.
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<WindowDriver> m_window;
};

// Order matters here: the environment stands before the window is built, and the scripted dialogs
// are in place before anything can open a box.
void TestSlotEditor::init()
{
    // Emptied first because make_unique builds the new object before the assignment destroys the
    // old one; without this line two environments would exist at the same time.
    m_home.reset();
    m_home = std::make_unique<TestEnvironment>();
    m_dialogs = ScriptedDialogs::install();
    m_window = std::make_unique<WindowDriver>();
    m_window->host().show();
    // A widget has keyboard focus only in the active window, and editorCoversTheSlot() checks
    // hasFocus(). If the window does not become active, the QVERIFY fails and Qt Test skips the
    // test function.
    QApplication::setActiveWindow(&m_window->host());
    QVERIFY(QTest::qWaitForWindowActive(&m_window->host()));
}

void TestSlotEditor::cleanup()
{
    // Only the window goes here; the environment stays until the next init(), so it outlasts the
    // window that used it.
    m_window.reset();
}

// Clicks 2 units inside the slot's top left corner, in workspace coordinates. The slot's x and y
// must be up to date, so the block has to be placed already.
ArgLineEdit &TestSlotEditor::edit(Block *block, int index)
{
    const Block *slot = block->getArg(index);
    m_window->clickAt(QPoint(slot->x + 2, slot->y + 2));
    return editor();
}

// Selecting all first makes the typed text replace the old one instead of adding to it. On return
// the check has already run, and the editor is either closed or open with refused text.
void TestSlotEditor::typeAndLeave(Block *block, int index, const QString &text)
{
    ArgLineEdit &field = edit(block, index);
    field.selectAll();
    // Sending the keys of an empty string would send nothing and leave the old text in place, so
    // the selection is deleted with Backspace instead.
    if (text.isEmpty())
        QTest::keyClick(&field, Qt::Key_Backspace);
    else
        QTest::keyClicks(&field, text);
    // A spot well away from the blocks of these tests, which stand at (120, 80), so the press does
    // nothing but end the edit.
    m_window->clickAt(QPoint(900, 600));
}

void TestSlotEditor::editorCoversTheSlot()
{
    Block *wait = m_window->place(make(Block::Call, "void:Подождать %n секунд", "delay(%n*1000)"),
                                  QPoint(120, 80));
    const Block *slot = wait->getArg(0);
    // Checked before the click: a slot that has held no text has the default size, and the editor
    // must take over just that size.
    QCOMPARE(QSize(slot->width, slot->height), BlockMetrics::current().defaultSlotSize);
    ArgLineEdit &field = edit(wait);
    QVERIFY(field.isVisible());
    // Only the corner is mapped from workspace to window coordinates; the size is compared as it
    // is.
    QCOMPARE(field.geometry(),
             QRect(m_window->onWindow(QPoint(slot->x, slot->y)), QSize(slot->width, slot->height)));
    QVERIFY(field.hasFocus());
    QCOMPARE(m_window->slotEdit().editingSlot(), slot);
}

void TestSlotEditor::slotFollowsTheTyping()
{
    // The block starts the program, so that the sketch shows what is typed.
    Workspace &workspace = m_window->workspace();
    workspace.addStartHead();
    Block *wait = m_window->place(make(Block::Call, "void:Подождать %n секунд", "delay(%n*1000)"),
                                  QPoint(120, 80));
    workspace.joinBelow(wait, workspace.findStartHead());
    // Placing and joining must not stay in the history, or the check at the end that nothing more
    // can be undone would fail.
    workspace.forgetHistory();
    // The join has just moved the block, so it is painted before its width and its slot's position
    // are read.
    m_window->paint();
    Block *slot = wait->getArg(0);
    const int emptyWidth = wait->width;
    clickPanelTab(m_window->manager(), CodeBrowserTab);
    ArgLineEdit &field = edit(wait);
    const QTextEdit &sketch = m_window->manager().codeBrowser().textArea();
    // Each key alone, with nothing else happening in between, shows in block and sketch.
    QList<int> widths;
    // `typed` is the whole text expected so far, but only its last character is sent: the keys are
    // 1, 2, 3 and the field reads "1", "12", "123".
    for (const QString typed : {"1", "12", "123"}) {
        QTest::keyClick(&field, typed.back().toLatin1());
        QCOMPARE(slot->width, field.width());
        widths << wait->width;
        // The slot's text stands in for %n in the block's code, so after the second key the sketch
        // must hold "delay(12*1000);".
        QVERIFY2(sketch.toPlainText().contains("delay(" + typed + "*1000);"),
                 qPrintable(sketch.toPlainText()));
    }
    // The block grows with each digit, and with three digits it is wider than with the empty slot
    // at its default size.
    QVERIFY(widths[0] < widths[1] && widths[1] < widths[2]);
    QVERIFY(widths[2] > emptyWidth);
    // Shrinking must work as well: going from "123" back to "12" has to give exactly the width
    // measured for "12".
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(wait->width, widths[1]);
    QCOMPARE(slot->lineEditText, QString("12"));
    m_window->clickAt(QPoint(900, 600));
    QVERIFY(!field.isVisible());
    QCOMPARE(slot->lineEditText, QString("12"));
    QCOMPARE(m_window->slotEdit().editingSlot(), nullptr);
    QVERIFY(m_dialogs->boxes.isEmpty());
    // The typing is one step.
    QVERIFY(workspace.undo());
    // Four keys were pressed, three digits and a Backspace, yet a single undo leads back to the
    // empty slot.
    QCOMPARE(slot->lineEditText, QString());
    QVERIFY(!workspace.canUndo());
}

// A slot emptied through the editor gets a fixed width of 14 and keeps the default height. It
// starts with "5" so that there is something to delete.
void TestSlotEditor::emptiedSlotIsFourteenWide()
{
    StackPtr stack = make(Block::Call, "void:Подождать %n секунд", "delay(%n*1000)");
    type(stack.get(), 0, "5");
    Block *wait = m_window->place(std::move(stack), QPoint(120, 80));
    typeAndLeave(wait, 0, QString());
    QCOMPARE(wait->getArg(0)->width, 14);
    QCOMPARE(wait->getArg(0)->height, BlockMetrics::current().defaultSlotSize.height());
}

// The check asks for a number, not for a whole one: "2.5" passes in an %int slot, as do an
// exponent, a sign and surrounding blanks. A %a slot takes letters.
void TestSlotEditor::numericSlotsNeedNumbers_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("letters in an int slot") << "void:Подать напряжение на пин %int"
                                            << "abc" << true;
    QTest::newRow("a fraction in an int slot") << "void:Подать напряжение на пин %int"
                                               << "2.5" << false;
    QTest::newRow("an exponent") << "void:Подождать %n секунд"
                                 << "1e3" << false;
    QTest::newRow("blanks around a number") << "void:Подождать %n секунд"
                                            << " 7 " << false;
    QTest::newRow("a sign") << "void:Подождать %n секунд"
                            << "-4" << false;
    QTest::newRow("text in a text slot") << "void:Напечатать %a"
                                         << "abc" << false;
}

void TestSlotEditor::numericSlotsNeedNumbers()
{
    QFETCH(QString, signature);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    Block *block = m_window->place(make(Block::Call, signature, "x"), QPoint(120, 80));
    typeAndLeave(block, 0, text);
    // Holds for accepted and refused rows alike: the slot keeps what was typed, blanks included,
    // so " 7 " is not trimmed.
    QCOMPARE(block->getArg(0)->lineEditText, text);
    QCOMPARE(m_dialogs->texts(), refused ? QStringList{numberRequired} : QStringList());
    if (!refused) {
        QVERIFY(!editor().isVisible());
        return;
    }
    QCOMPARE(m_dialogs->boxes.first().title, QString("Требуется число"));
    checkRefused(block->getArg(0), text);
    // Corrected, the text is kept and the mark goes.
    QTest::keyClicks(&editor(), "13");
    // The refused text was left selected, so the typed "13" replaced "abc". The background is
    // white again while the edit is still open, before the next press checks the text.
    QCOMPARE(editor().styleSheet(), QString("QLineEdit { background: rgb(255, 255, 255); }"));
    m_window->clickAt(QPoint(900, 600));
    QVERIFY(!editor().isVisible());
    QCOMPARE(block->getArg(0)->lineEditText, QString("13"));
    // Still the one box from the first refusal: the corrected text raised none.
    QCOMPARE(m_dialogs->boxes.size(), 1);
}

// Expects the text to be wholly selected, so that the next key replaces it. The slot holds the
// refused text meanwhile. A failing check returns from this helper only, and the calling test goes
// on.
void TestSlotEditor::checkRefused(const Block *slot, const QString &text)
{
    QVERIFY(editor().isVisible());
    QCOMPARE(m_window->slotEdit().editingSlot(), slot);
    QCOMPARE(editor().text(), text);
    QCOMPARE(editor().selectedText(), text);
    QCOMPARE(editor().styleSheet(), QString("QLineEdit { background: rgb(200, 120, 120); }"));
    QCOMPARE(slot->lineEditText, text);
}

// A blank between words and Cyrillic letters are accepted. A leading digit and a word reserved in
// C++ are refused, both with the same message.
void TestSlotEditor::labelsNeedIdentifiers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("two words") << "loop 1" << true;
    QTest::newRow("cyrillic") << "метка" << true;
    QTest::newRow("digit first") << "1abc" << false;
    QTest::newRow("a keyword") << "while" << false;
}

void TestSlotEditor::labelsNeedIdentifiers()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    Block *label = m_window->place(make(Block::Call, "void:Метка %void", "%v:"), QPoint(120, 80));
    ArgLineEdit &field = edit(label);
    // Set directly because keyClicks() is made for Latin characters and one row is Cyrillic. The
    // slot must therefore also take text that arrived without key presses.
    field.setText(text);
    m_window->clickAt(QPoint(900, 600));
    QCOMPARE(label->getArg(0)->lineEditText, text);
    QCOMPARE(m_dialogs->texts(), accepted ? QStringList() : QStringList{invalidLabel});
    if (accepted)
        QVERIFY(!field.isVisible());
    else
        checkRefused(label->getArg(0), text);
}

void TestSlotEditor::refusedTextStopsThePressThatEndedTheEdit()
{
    // A student types a letter into a pin and clicks straight onto the slot of the next
    // block: the box that refuses the letter takes the click's release with it.
    StackPtr stack = make(Block::Call, "void:Подать напряжение на пин %int", "x");
    // hang() returns a plain pointer to the lower block. It stays good after the stack is moved
    // into the workspace, since only the ownership changes hands.
    Block *wait = hang(stack.get(), make(Block::Call, "void:Подождать %n секунд", "y"));
    Block *pin = m_window->place(std::move(stack), QPoint(120, 80));
    QTest::keyClicks(&edit(pin), "a");
    const Block *waitSlot = wait->getArg(0);
    // A press without its release, as the box would swallow it. The press ends the edit of the
    // pin, whose "a" is refused, and must not go on to start a drag or open the other slot.
    m_window->pressAt(QPoint(waitSlot->x + 2, waitSlot->y + 2));
    QCOMPARE(m_dialogs->texts(), QStringList{numberRequired});

    // Nothing follows the pointer, and the click drops nothing anywhere.
    m_window->moveAt(QPoint(600, 400));
    QCOMPARE(m_window->gesture().dragged(), nullptr);
    QCOMPARE(pin->next, wait);
    QCOMPARE(QPoint(pin->x, pin->y), QPoint(120, 80));
    m_window->clickAt(QPoint(600, 400));
    QCOMPARE(pin->next, wait);
    // The edit is still that of the pin, not of the slot that was pressed.
    checkRefused(pin->getArg(0), "a");
    QCOMPARE(m_dialogs->boxes.size(), 2); // the click elsewhere checked again
}

// Escape on refused text closes the editor and brings back the "5" from before the edit, with the
// block's old width. The final canUndo() check also needs place() to leave no step.
void TestSlotEditor::escapePutsTheTextBack()
{
    StackPtr stack = make(Block::Call, "void:Подождать %n секунд", "delay(%n*1000)");
    type(stack.get(), 0, "5");
    Block *wait = m_window->place(std::move(stack), QPoint(120, 80));
    const int width = wait->width;
    ArgLineEdit &field = edit(wait);
    field.selectAll();
    QTest::keyClicks(&field, "abc");
    m_window->clickAt(QPoint(900, 600));
    checkRefused(wait->getArg(0), "abc");

    QTest::keyClick(&field, Qt::Key_Escape);
    QVERIFY(!field.isVisible());
    QCOMPARE(m_window->slotEdit().editingSlot(), nullptr);
    QCOMPARE(wait->getArg(0)->lineEditText, QString("5"));
    QCOMPARE(wait->width, width);
    // An edit that changed nothing is no step.
    QVERIFY(!m_window->workspace().canUndo());
}

// A name typed into the %Servo slot creates an object of that type, and a later name for the same
// slot renames it, so the list keeps one entry throughout.
void TestSlotEditor::objectNamesCreateAndRenameObjects()
{
    const BlocksLibrary &library = m_window->workspace().library();
    Block *setup = m_window->place(
            make(Block::ObjectSetup, "Servo:Настроить серво %Servo на пин %int", "%s.attach(%d)"),
            QPoint(120, 80));
    typeAndLeave(setup, 0, "servo1");
    QCOMPARE(variableNames(library), QStringList{"servo1"});
    // The new object's block is expected last in its category, with type and name as its
    // signature. The reference is read before the rename below and not afterwards.
    const Block &object = *library.category(BlocksLibrary::Motion).blocks.back();
    QCOMPARE(object.signature, QString("Servo:servo1"));
    QCOMPARE(object.view.mainColor, QColor(85, 123, 194));

    typeAndLeave(setup, 0, "servo2");
    QCOMPARE(variableNames(library), QStringList{"servo2"});

    // Opened and left unchanged: the object's own name must not count as taken by itself.
    edit(setup);
    m_window->clickAt(QPoint(900, 600));
    QCOMPARE(variableNames(library), QStringList{"servo2"});
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestSlotEditor::refusedObjectNameKeepsTheObject()
{
    BlocksLibrary &library = m_window->workspace().library();
    QVERIFY(library.createVariable("speed", TypeNames::Int, Qt::red));
    Block *setup = m_window->place(
            make(Block::ObjectSetup, "Servo:Настроить серво %Servo на пин %int", "%s.attach(%d)"),
            QPoint(120, 80));
    typeAndLeave(setup, 0, "arm");
    // "speed" belongs to the int variable made above, so the rename is refused and the object
    // stays "arm" while the slot shows "speed".
    typeAndLeave(setup, 0, "speed");
    QCOMPARE(m_dialogs->texts(), QStringList{duplicateVariable});
    QCOMPARE(variableNames(library), QStringList({"speed", "arm"}));
    checkRefused(setup->getArg(0), "speed");

    // The second refusal is for the leading digit. Again the library stays as it was, although the
    // slot now holds "1arm".
    QTest::keyClicks(&editor(), "1arm");
    m_window->clickAt(QPoint(900, 600));
    QCOMPARE(m_dialogs->boxes.size(), 2);
    QCOMPARE(variableNames(library), QStringList({"speed", "arm"}));
    checkRefused(setup->getArg(0), "1arm");

    QTest::keyClick(&editor(), Qt::Key_Escape);
    // Escape goes back to the last accepted name, past both refused ones.
    QCOMPARE(setup->getArg(0)->lineEditText, QString("arm"));
    QCOMPARE(variableNames(library), QStringList({"speed", "arm"}));
}

// Here the set-up block has no object yet. A taken name must create nothing, and correcting it to
// "arm" must then create the object as a first name would.
void TestSlotEditor::takenNameStaysForCorrecting()
{
    BlocksLibrary &library = m_window->workspace().library();
    QVERIFY(library.createVariable("speed", TypeNames::Int, Qt::red));
    Block *setup = m_window->place(
            make(Block::ObjectSetup, "Servo:Настроить серво %Servo на пин %int", "%s.attach(%d)"),
            QPoint(120, 80));
    typeAndLeave(setup, 0, "speed");
    QCOMPARE(m_dialogs->texts(), QStringList{duplicateVariable});
    checkRefused(setup->getArg(0), "speed");
    QCOMPARE(variableNames(library), QStringList{"speed"});

    QTest::keyClicks(&editor(), "arm");
    m_window->clickAt(QPoint(900, 600));
    QVERIFY(!editor().isVisible());
    QCOMPARE(variableNames(library), QStringList({"speed", "arm"}));
}

void TestSlotEditor::loadingAProjectEndsTheEdit()
{
    Block *wait = m_window->place(make(Block::Call, "void:Подождать %n секунд", "delay(%n*1000)"),
                                  QPoint(120, 80));
    ArgLineEdit &field = edit(wait);
    const QString path = m_home->filePath("empty.zvx");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A project without any stacks, enough to replace the program while the editor is open.
    file.write("{\"heads\": []}");
    file.close();
    m_window->manager().openProject(path);
    QVERIFY(!field.isVisible());
    QCOMPARE(m_window->slotEdit().editingSlot(), nullptr);
    // No comparison follows, so this step can fail only by a crash, as from an editor still
    // writing to a slot of the replaced program. `wait` is not used after the load either.
    QTest::keyClicks(&field, "9"); // reaches no block
}

// Supplies a main() with a QApplication, which widgets need. The .moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSlotEditor)
#include "tst_slot_editor.moc"
