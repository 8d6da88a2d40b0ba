/*
 * Compiles and uploads through the buttons of a window's run panel and follows each outcome to the
 * blocks, the workspace's pixels, the list, the message boxes and the preferences. Before each
 * test `init()` builds the sandbox, the toolchain inside it and a window using that toolchain,
 * then opens the same project with the run panel showing. A test first scripts what the toolchain
 * prints and into which log, then starts the run and waits for its end, and only then looks at the
 * results. Blocks are found by their place in the Start chain, and the sketch line of an expected
 * error comes from generating the sketch.
 */
#include "BuildSandbox.h"
#include "RunSpy.h"
#include "StandInToolchain.h"

#include "base/app/Preferences.h"
#include "base/firmware/ProgramBuilder.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ToolchainContract.h"
#include "base/workspace/StackPlacement.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/ArgLineEdit.h"
#include "gui/blocks/BlockPainter.h"
#include "gui/core/Surface.h"
#include "gui/firmware/RunPanel.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "support/TestPrograms.h"
#include "support/WindowDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include <memory>

namespace {

// Printed as a chunk of its own after the errors in the failing runs below; the successful runs
// script no marker.
const QByteArray finishedMarker = QByteArray(ToolchainContract::Marker::runEnd) + "\r\n";

// The opened project prints without turning the output on, so the check before a compile gives
// this warning on the print block. It is compared as whole text, so a change of wording has to be
// made here too.
const QString outputOff = QStringLiteral(
        "Вывод на экран не включён, и плата ничего не напечатает. Добавьте «Включить вывод на "
        "экран» из «Управление» в начало программы");
// Expected twice for the same emptied slot: in the list after the block's name, and in the box
// after a click on the block.
const QString emptyBox
        = QStringLiteral("Окошко пустое. Впишите в него число или вставьте переменную");

// What the compiler prints for an undeclared name on a line of the sketch in setup().
QByteArray compilerError(const QString &sketch, int line)
{
    const QByteArray file = sketch.toUtf8();
    return file + ": In function 'void setup()':\r\n" + file + ':' + QByteArray::number(line)
           + ":5: error: 'x' was not declared in this scope\r\n     x;\r\n     ^\r\n";
}

} // namespace

// Compiling and uploading from the run panel of the window, over the stand-in toolchain:
// the checks before a compile and the compiler's errors reach the blocks (outlined, told on
// a click, gone when the block is corrected), the choices reach the preferences.
class TestRunFromWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests, and `init()` and `cleanup()` around each test, so
    // no test sees the blocks or choices of another.
    void initTestCase();
    void init();
    void cleanup();
    void failedCompileOutlinesTheGuiltyBlock();
    void errorsGoToTheBlocksOfTheCompiledSketch();
    void listedErrorsAreHighlighted();
    void failedUploadOutlinesTheGuiltyBlock();
    void choicesReachThePreferences();
    void boardChoiceReachesTheSketch();
    void arrangeButtonRepaintsTheWorkspace();
    void checkErrorStopsTheCompileAndIsToldOnAClick();
    void checkWarningIsOutlinedApartAndLetsTheCompileRun();
    void changedProgramPutsTheListOutOfDate();
    void runWithThePanelClosedIsToldOverTheWorkspace();

private:
    bool click(QPushButton &button, ToolchainRun &run);
    // The block of the Start chain that stands on a line of its own in the sketch.
    Block *printBlock() const;
    // The sketch line that a compile will find the block on.
    int lineOf(const Block *block) const;
    int redPixelsOf(const Block *block) const
    {
        // Zero means that no error outline is drawn; a warning has a colour of its own and is
        // counted through `pixelsOf()`.
        return pixelsOf(block, BlockPainter::errorOutline);
    }
    int pixelsOf(const Block *block, const QColor &colour) const;
    // A click on the block's left edge, away from its slots.
    void clickOn(const Block *block);
    // Also used for the sketch, which lies in the same folder as the logs. The name is appended
    // without a separator, so the folder's path has to end with one.
    QString log(const char *name) const { return m_sandbox->buildFolder() + QLatin1String(name); }
    UI_Manager &manager() const { return m_window->manager(); }
    RunPanel &runPanel() const { return manager().runPanel(); }

    std::unique_ptr<BuildSandbox> m_sandbox;
    std::unique_ptr<StandInToolchain> m_toolchain;
    // Fetched anew by each `init()` and not released by `cleanup()`. Tests compare the whole list
    // of texts, so it has to be empty when a test starts.
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<WindowDriver> m_window;
};

// Numbers are written as the Russian interface writes them, which sets its locale.
void TestRunFromWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestRunFromWindow::init()
{
    // The scripted dialogs come first, so that they are in place for whatever the window asks. The
    // toolchain needs a path in the sandbox, and the window needs the toolchain's folder.
    m_dialogs = ScriptedDialogs::install();
    m_sandbox = std::make_unique<BuildSandbox>();
    m_toolchain = std::make_unique<StandInToolchain>(m_sandbox->filePath("program"));
    // The preferences are shared by the whole process and a compile writes the choices into them;
    // without the reset one test's board would be the next one's starting choice.
    preferences() = Preferences();
    m_window = std::make_unique<WindowDriver>(QSize(1021, 640), m_toolchain->folder());
    m_window->host().show();
    manager().openProject(QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx"));
    manager().mouseMoved(600, 300);
    // Replaces the computer's own ports, so the list is the same on any machine. The source has to
    // be set before the refresh reads it.
    runPanel().setPortSource([] { return QList<RunPanel::Port>{{"ttyACM0", true}}; });
    runPanel().refreshPorts();
    // The user picks the board, listed first, over whatever the computer offered before.
    runPanel().portSelector().setCurrentIndex(0);
    // A click on the tab toggles the panel: this one opens it, and a second click closes it, as
    // the last test does.
    clickPanelTab(manager(), RunTab);
}

void TestRunFromWindow::cleanup()
{
    // The reverse of the order in `init()`: the window goes while its toolchain still exists, and
    // the toolchain while its sandbox does.
    m_window.reset();
    m_toolchain.reset();
    m_sandbox.reset();
}

bool TestRunFromWindow::click(QPushButton &button, ToolchainRun &run)
{
    // Watching begins before the click, so that an end reported early is not missed. True means
    // only that the run ended within 20 seconds, not that it succeeded: the tests of failing
    // compiles expect true as well.
    RunSpy spy(&run);
    QTest::mouseClick(&button, Qt::LeftButton);
    return spy.waitForEnd(20000);
}

Block *TestRunFromWindow::printBlock() const
{
    // The second block below Start. Null when the chain is shorter, so a test that dereferences it
    // relies on the opened project.
    Block *start = manager().workspace().findStartHead();
    return start && start->next ? start->next->next : nullptr;
}

// Counts exact matches of the colour inside the block's rectangle, so blended shades do not count.
// Block coordinates are used directly as canvas pixels, which requires the block to lie within the
// canvas.
int TestRunFromWindow::pixelsOf(const Block *block, const QColor &colour) const
{
    const QImage canvas = manager().surface(UI_Manager::WorkspaceSurface).canvas().toImage();
    int count = 0;
    for (int y = block->y; y < block->y + block->height; ++y) {
        for (int x = block->x; x < block->x + block->width; ++x)
            count += canvas.pixelColor(x, y) == colour;
    }
    return count;
}

int TestRunFromWindow::lineOf(const Block *block) const
{
    // Called for its side effect: generating the sketch sets `codeLine` on the blocks. The number
    // holds for the program as it is now, so it has to be asked for after the last change a test
    // makes before compiling.
    manager().sketch();
    return block->codeLine;
}

void TestRunFromWindow::clickOn(const Block *block)
{
    // Three pixels in from the left at half height: inside the block, but before its first slot,
    // where a click would open the slot editor instead.
    m_window->clickAt(QPoint(block->x + 3, block->y + block->height / 2));
}

void TestRunFromWindow::failedCompileOutlinesTheGuiltyBlock()
{
    Block *guilty = printBlock();
    QVERIFY(guilty);
    // A positive line shows that the block really wrote something to the sketch; otherwise the
    // scripted error would point at no block.
    QVERIFY(lineOf(guilty) > 0);
    QCOMPARE(redPixelsOf(guilty), 0);
    m_toolchain->print(compilerError(log("sketch.ino"), lineOf(guilty)) + "exit status 1\r\n")
            .print(finishedMarker)
            .install(log("compile_log.txt"), 1);
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));

    QVERIFY(guilty->error());
    QCOMPARE(guilty->error()->message, QStringLiteral("'x' was not declared in this scope"));
    // The neighbour above stays unmarked, so the error went to the exact line and not to the whole
    // chain.
    QVERIFY(!guilty->prev->error());
    QVERIFY(redPixelsOf(guilty) > 0);
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Компиляция не удалась: в программе есть ошибки. Они перечислены под "
                         "кнопками и отмечены на блоках красным."});

    // The list says it in plain words first; the compiler's own text follows, quieter.
    const QString plain = "«Напечатать Привет»: В программе нет ничего с именем x. Создайте "
                          "переменную с этим именем или настройте объект блоком «Настроить …», "
                          "либо исправьте имя в блоке";
    const QString listed = runPanel().errorText().toPlainText();
    // Needed before the comparison of positions: `indexOf()` gives -1 for a missing text, and -1
    // would pass as standing before the compiler's line.
    QVERIFY(listed.indexOf(plain) >= 0);
    QVERIFY(listed.indexOf(plain) < listed.indexOf("'x' was not declared in this scope"));
    const QTextDocument &list = *runPanel().errorText().document();
    // `find()` returns a cursor with the match selected and standing at its end, and
    // `charFormat()` is the format of the character before it, here the last one of the match.
    QTextCursor compilerLine = list.find(QStringLiteral("'x' was not declared in this scope"));
    QCOMPARE(compilerLine.charFormat().foreground().color(), QColor(Qt::darkGray));
    QVERIFY(list.find(plain).charFormat().foreground().color() != QColor(Qt::darkGray));
    // The list stands below the buttons, not over them.
    QVERIFY(runPanel().errorText().geometry().top()
            > runPanel().arrangeButton().geometry().bottom());

    clickOn(guilty);
    // The last text, because the failed compile has already shown a box of its own.
    const QString told = m_dialogs->texts().constLast();
    QVERIFY2(told.startsWith("Ошибка в программе:\n\n" + plain + "\n\nСообщение компилятора:\n"),
             qPrintable(told));
    QVERIFY(told.endsWith("'x' was not declared in this scope"));

    // The next compile takes the marks away as it starts.
    m_toolchain->print("Checking size\r\n").install(log("compile_log.txt"));
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    QVERIFY(!guilty->error());
    QCOMPARE(redPixelsOf(guilty), 0);
}

// The compiler's lines are coloured like the sketch they quote.
// The program changes while the compiler runs: its errors are of the sketch it compiled,
// and go to the block that wrote the line there, not to the one on that line now.
void TestRunFromWindow::errorsGoToTheBlocksOfTheCompiledSketch()
{
    // Kept as a pointer for the whole test: once the new block is joined in above it,
    // `printBlock()` would return the new one.
    Block *guilty = printBlock();
    const int line = lineOf(guilty);
    m_toolchain->print(compilerError(log("sketch.ino"), line) + "exit status 1\r\n")
            .print(finishedMarker)
            .install(log("compile_log.txt"), 1);
    // `click()` would wait for the end of the run, but the program has to change between the start
    // and the end, so the two halves are done apart here.
    RunSpy spy(&runPanel().programBuilder().compiler());
    QTest::mouseClick(&runPanel().compileButton(), Qt::LeftButton);
    Block *added = m_window->place(
            TestPrograms::make(Block::Call, "void:Включить вывод на экран", "Serial.begin(9600)"),
            QPoint(500, 400));
    // Puts the new block between the guilty one and its predecessor, which pushes the guilty one
    // further down the sketch.
    manager().workspace().joinBelow(added, guilty->prev);
    QCOMPARE(lineOf(added), line);
    QVERIFY(spy.waitForEnd(20000));

    QVERIFY(guilty->error());
    QVERIFY(!added->error());
    QVERIFY2(guilty->error()->explanation.startsWith("«Напечатать Привет»: "),
             qPrintable(guilty->error()->explanation));
}

void TestRunFromWindow::listedErrorsAreHighlighted()
{
    m_toolchain->print(compilerError(log("sketch.ino"), lineOf(printBlock())) + "exit status 1\r\n")
            .print(finishedMarker)
            .install(log("compile_log.txt"), 1);
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    const QTextDocument &errors = *runPanel().errorText().document();
    const QTextBlock context = errors.find(QStringLiteral("'void setup()'")).block();
    // A text that is not found gives an invalid block, whose layout is null, so this has to come
    // before the layout is used.
    QVERIFY(context.isValid());
    // A syntax highlighter keeps its colours as the layout's formats, not in the text's own
    // character formats, so this is where they show.
    QVERIFY(!context.layout()->formats().isEmpty());
}

void TestRunFromWindow::failedUploadOutlinesTheGuiltyBlock()
{
    // A successful compile comes first, because the test needs the upload button enabled.
    m_toolchain->print("Checking size\r\n").install(log("compile_log.txt"));
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    runPanel().updateButtons();
    QVERIFY(runPanel().uploadButton().isEnabled());

    Block *guilty = printBlock();
    // The upload reports through its own log, and its output carries the marker of a failed upload
    // beside the compiler's error.
    m_toolchain
            ->print(compilerError(log("sketch.ino"), lineOf(guilty))
                    + ToolchainContract::Marker::uploadFailed + "\r\nexit status 1\r\n")
            .print(finishedMarker)
            .install(log("upload_log.txt"), 1);
    QTest::mouseClick(&runPanel().uploadButton(), Qt::LeftButton);
    // Waits for the mark itself instead of the end of a run; the condition is polled until it
    // holds or 20 seconds have passed.
    QTRY_VERIFY_WITH_TIMEOUT(guilty->error(), 20000);
    QVERIFY(redPixelsOf(guilty) > 0);
}

void TestRunFromWindow::choicesReachThePreferences()
{
    runPanel().boardSelector().setCurrentText("Arduino Mega 2560");
    runPanel().programmerSelector().setCurrentText("Wiring");
    m_toolchain->print("Checking size\r\n").install(log("compile_log.txt"));
    // The preferences are looked at only after a compile has run with the choices.
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    QCOMPARE(preferences().lastSelectedBoard, QStringLiteral("Arduino Mega 2560"));
    QCOMPARE(preferences().lastSelectedProgrammer, QStringLiteral("Wiring"));
    // Not chosen in this test: it is the port that `init()` selected.
    QCOMPARE(preferences().lastSelectedSerialPort, QStringLiteral("ttyACM0"));
}

void TestRunFromWindow::boardChoiceReachesTheSketch()
{
    runPanel().boardSelector().setCurrentText("NodeMCU v3");
    m_toolchain->print("Checking size\r\n").install(log("compile_log.txt"));
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    QFile sketch(log("sketch.ino"));
    QVERIFY(sketch.open(QIODevice::ReadOnly));
    // `readLine()` takes only the first line, so the definition has to open the sketch, ahead of
    // any other code; the line's ending is left out of the comparison.
    QVERIFY(sketch.readLine().startsWith("#define NODEMCU_V3 1"));
}

void TestRunFromWindow::arrangeButtonRepaintsTheWorkspace()
{
    Workspace &workspace = manager().workspace();
    Block *start = workspace.findStartHead();
    start->x = 400;
    start->y = 300;
    // The two stacks are made with 400 and 401, a single pixel apart, so they would cover each
    // other if the arranging left them alone.
    for (int i = 0; i < 2; ++i) {
        workspace.appendHead(
                StackPtr(new Block(8, 300, 400 + i, "void:Включить вывод на экран", "", Qt::red)));
    }
    manager().mouseMoved(600, 300);
    const QImage before = manager().surface(UI_Manager::WorkspaceSurface).canvas().toImage();
    QTest::mouseClick(&runPanel().arrangeButton(), Qt::LeftButton);
    QCOMPARE(QPoint(start->x, start->y), QPoint(50, 50));
    // The second stack is wider than the room narrow stacks get: none covers another.
    QVERIFY(workspace.heads().at(1)->chainArea().width()
            > StackPlacement::arrangePitch - StackPlacement::arrangeGap);
    for (const StackPtr &one : workspace.heads()) {
        // Compares each stack with each other one; a stack is skipped against itself, since its
        // area intersects itself.
        for (const StackPtr &other : workspace.heads())
            QVERIFY(one == other || !one->chainArea().intersects(other->chainArea()));
    }
    const QImage after = manager().surface(UI_Manager::WorkspaceSurface).canvas().toImage();
    // A point five pixels inside the left edge of Start's new place, at half its height: for a
    // height of 40 it is (55, 70). Start stood at (400, 300) in the first picture, so a changed
    // colour shows that the click itself repainted the canvas, not just moved the coordinates.
    QVERIFY(before.pixelColor(55, 50 + start->height / 2)
            != after.pixelColor(55, 50 + start->height / 2));
}

void TestRunFromWindow::checkErrorStopsTheCompileAndIsToldOnAClick()
{
    // The number in the call of the user's function is rubbed out.
    Block *call = printBlock()->next;
    Block *number = call->getArg(0);
    m_window->clickAt(QPoint(number->x + 2, number->y + 2));
    ArgLineEdit *editor = manager().workspaceView().slotEditor();
    QVERIFY(editor->isVisible());
    // One keypress is enough because the slot holds a single character, as the comparison with an
    // empty string below confirms.
    QTest::keyClick(editor, Qt::Key_Backspace);
    m_window->clickAt(QPoint(600, 400));
    QCOMPARE(number->lineEditText, QString());
    // Emptying the slot marks nothing yet; the outline appears only once a compile is asked for.
    QCOMPARE(redPixelsOf(call), 0);

    QTest::mouseClick(&runPanel().compileButton(), Qt::LeftButton);
    // Looked at right after the click, without waiting: the check has to refuse the compile before
    // the toolchain is started.
    QVERIFY(!m_toolchain->started());
    QVERIFY(!QFile::exists(log("compile_log.txt")));
    QVERIFY(call->problem());
    QCOMPARE(call->problem()->kind, Problem::Kind::Error);
    QVERIFY(redPixelsOf(call) > 0);
    QVERIFY(pixelsOf(printBlock(), BlockPainter::warningOutline) > 0);
    // The warning is listed along with the error that stopped the compile, and the box in the
    // second name stands for the emptied slot.
    QCOMPARE(runPanel().errorText().toPlainText(),
             "Проверка программы:\n«Напечатать Привет»: " + outputOff
                     + "\n\n«мигнуть □»: " + emptyBox + "\n");
    QVERIFY(runPanel().errorText().isVisible());
    // A failed check opens no box by itself, unlike a failed compile; the explanation waits for a
    // click on the block.
    QVERIFY(m_dialogs->boxes.isEmpty());

    clickOn(call);
    QCOMPARE(m_dialogs->texts(), QStringList{"Ошибка в программе:\n\n" + emptyBox});

    // Correcting the slot takes the outline away at once.
    m_window->clickAt(QPoint(number->x + 2, number->y + 2));
    QTest::keyClicks(editor, "3");
    // Asked while the editor is still open: typing alone clears the problem, before the click
    // elsewhere closes the editor.
    QCOMPARE(call->problem(), nullptr);
    m_window->clickAt(QPoint(600, 400));
    QCOMPARE(redPixelsOf(call), 0);
    // Correcting one block leaves the mark on the other, whose cause is still there.
    QVERIFY(pixelsOf(printBlock(), BlockPainter::warningOutline) > 0);
}

void TestRunFromWindow::checkWarningIsOutlinedApartAndLetsTheCompileRun()
{
    m_toolchain->print("Checking size\r\n").install(log("compile_log.txt"));
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    QVERIFY(m_toolchain->started());

    Block *print = printBlock();
    QCOMPARE(print->problem()->kind, Problem::Kind::Warning);
    QVERIFY(pixelsOf(print, BlockPainter::warningOutline) > 0);
    // The warning's outline must not contain the error's colour, or the two could not be told
    // apart.
    QCOMPARE(redPixelsOf(print), 0);
    QCOMPARE(runPanel().errorText().toPlainText(),
             "Проверка программы:\n«Напечатать Привет»: " + outputOff + "\n");

    clickOn(print);
    QCOMPARE(m_dialogs->texts(), QStringList{"Внимание:\n\n" + outputOff});
}

// A change after the compile takes the mark off the changed block and greys the list, which
// may now tell of blocks that are gone.
void TestRunFromWindow::changedProgramPutsTheListOutOfDate()
{
    Block *guilty = printBlock();
    m_toolchain->print(compilerError(log("sketch.ino"), lineOf(guilty)) + "exit status 1\r\n")
            .print(finishedMarker)
            .install(log("compile_log.txt"), 1);
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    QVERIFY(guilty->error());
    // Brings the list up to date with the program before it is taken for comparison; nothing has
    // changed yet, so no note stands above it.
    runPanel().updateButtons();
    const QString before = runPanel().errorText().toPlainText();
    QVERIFY(!before.contains("Программа изменилась"));

    Block *text = guilty->getArg(0);
    m_window->clickAt(QPoint(text->x + 2, text->y + 2));
    QTest::keyClicks(manager().workspaceView().slotEditor(), "!");
    m_window->clickAt(QPoint(600, 400));
    // The change of the slot has already removed the error from the block, before the panel is
    // refreshed.
    QCOMPARE(guilty->error(), nullptr);
    QCOMPARE(redPixelsOf(guilty), 0);

    runPanel().updateButtons();
    const QString after = runPanel().errorText().toPlainText();
    QVERIFY2(after.startsWith("Программа изменилась после проверки: список ниже может говорить о "
                              "блоках, которых уже нет. Запустите компиляцию снова.\n\n"),
             qPrintable(after));
    // The old list stays whole beneath the note, so its explanations can still be read.
    QVERIFY(after.endsWith(before));
    const QTextDocument &list = *runPanel().errorText().document();
    QCOMPARE(list.find(QStringLiteral("Проверка программы")).charFormat().foreground().color(),
             QColor(Qt::gray));
    // Looked at again, the list is not told twice.
    runPanel().updateButtons();
    QCOMPARE(runPanel().errorText().toPlainText(), after);
}

void TestRunFromWindow::runWithThePanelClosedIsToldOverTheWorkspace()
{
    // Held by reference through the test, so the same notice is looked at before and after the
    // panel is closed.
    const WorkspaceNotice &notice = manager().workspaceView().notice();
    // With the panel open, the outcome stands under its buttons only.
    const int line = lineOf(printBlock());
    m_toolchain->print(compilerError(log("sketch.ino"), line) + "exit status 1\r\n")
            .print(finishedMarker)
            .install(log("compile_log.txt"), 1);
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    QVERIFY(!runPanel().errorText().toPlainText().isEmpty());
    QVERIFY(!notice.isVisible());

    // Closed, as Ctrl+R compiles: a notice over the workspace says how it ended.
    clickPanelTab(manager(), RunTab);
    QVERIFY(!runPanel().isOpen());
    m_toolchain
            ->print("Checking size\r\nSketch uses 2446 bytes (7%) of program storage space. "
                    "Maximum is 32256 bytes.\r\n")
            .install(log("compile_log.txt"));
    RunSpy spy(&runPanel().programBuilder().compiler());
    // Called directly, since the panel is closed and its button cannot be clicked.
    runPanel().compile();
    QVERIFY(spy.waitForEnd(20000));
    QVERIFY(notice.isVisible());
    // The sizes come from the scripted output: 2446 and 32256, grouped by the Russian locale with
    // a no-break space (U+00A0). An ordinary space here would make the comparison fail.
    QCOMPARE(notice.text(),
             "Готово: программа занимает 2" + QString(QChar(0x00A0)) + "446 байт из 32"
                     + QString(QChar(0x00A0)) + "256");
    const QRect workspace = manager().surface(UI_Manager::WorkspaceSurface).geometry();
    // The notice has to lie wholly within the workspace, not spill over the neighbouring parts of
    // the window.
    QVERIFY(workspace.contains(notice.geometry()));
}

QTEST_MAIN(TestRunFromWindow)
#include "tst_run_from_window.moc"
