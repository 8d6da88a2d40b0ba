#include "BuildSandbox.h"
#include "RunSpy.h"

#include "base/app/Preferences.h"
#include "base/blocks/TypeNames.h"
#include "base/debugger/BlockDebugger.h"
#include "base/firmware/ProgramBuilder.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ProgramUploader.h"
#include "base/virtualboard/VirtualBoard.h"
#include "base/workspace/Workspace.h"
#include "gui/app/MainWindow.h"
#include "gui/app/UI_Manager.h"
#include "gui/debugger/DebugControls.h"
#include "gui/firmware/RunPanel.h"
#include "gui/serial/SerialTerminalPanel.h"
#include "gui/virtualboard/BoardWindow.h"
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "support/StudentProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// The debugger as the student drives it in the main window, on the real toolchain and
// simulator of the run tree: "Отладка" ticked, the upload holds the program at its first
// block, F10 and the controls' buttons step, run, pause and stop it, F9 sets a breakpoint
// on the selected block.
class TestDebuggerWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void keysAndButtonsDriveTheDebugger();
    void outputStaysInViewAndTheSessionSaysHowItEnds();

private:
    UI_Manager &manager() const { return m_window->uiManager(); }
    BlockDebugger &debugger() const { return manager().debugger(); }
    DebugControls &controls() const { return manager().debugControls(); }
    // Whether the debugger holds the program at `block` within the time.
    bool heldAt(const Block *block, int timeoutMs = 10000) const;
    void click(QPushButton &button);
    // Compiles the program on the workspace and uploads it with "Отладка" ticked.
    void debugProgram();
    // The simulated time of the board's next report; -1 when none comes.
    qint64 nextBoardTime() const;
    // The lines of a text, without their ends.
    static QStringList linesOf(const QString &text);

    std::unique_ptr<BuildSandbox> m_sandbox;
    std::unique_ptr<MainWindow> m_window;
};

void TestDebuggerWindow::initTestCase()
{
    qRegisterMetaType<BoardReport>();
    m_sandbox = std::make_unique<BuildSandbox>();
    ScriptedDialogs::install();
    preferences() = Preferences();
    m_window = std::make_unique<MainWindow>(QString(), QStringLiteral(ZOLVEX_RUN_DIR));
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestDebuggerWindow::cleanupTestCase()
{
    m_window.reset();
    m_sandbox.reset();
}

bool TestDebuggerWindow::heldAt(const Block *block, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (debugger().state() == BlockDebugger::State::Paused
            && debugger().runningBlock() == block)
            return true;
        QTest::qWait(10);
    }
    return false;
}

void TestDebuggerWindow::click(QPushButton &button)
{
    QVERIFY2(button.isEnabled(), qPrintable(button.text()));
    QTest::mouseClick(&button, Qt::LeftButton);
}

void TestDebuggerWindow::debugProgram()
{
    RunPanel &run = manager().runPanel();
    run.setPortSource([] { return QList<RunPanel::Port>{}; });
    run.refreshPorts();
    QCOMPARE(run.portSelector().currentText(), QStringLiteral("Виртуальная плата"));
    if (manager().openPanelIndex() != RunTab)
        clickPanelTab(manager(), RunTab);
    if (!run.debugSwitch().isChecked())
        QTest::mouseClick(&run.debugSwitch(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(run.debugging());
    QVERIFY(controls().isVisible());
    // The upload before may still be ending after its firmware started: the panel takes no
    // new run until it has.
    QTRY_VERIFY_WITH_TIMEOUT(!run.toolchainWorking(), 60000);
    RunSpy compiled(&run.programBuilder().compiler());
    // As the panel's timer does: a new program is to be compiled.
    run.updateButtons();
    click(run.compileButton());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(compiled.waitForEnd(300000));
    QCOMPARE(compiled.exitCode(), 0);
    run.updateButtons();
    click(run.uploadButton());
}

qint64 TestDebuggerWindow::nextBoardTime() const
{
    QSignalSpy reported(&manager().virtualBoard(), &VirtualBoard::reported);
    return reported.wait(5000) ? reported.constLast().constFirst().value<BoardReport>().timeUs : -1;
}

QStringList TestDebuggerWindow::linesOf(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
}

void TestDebuggerWindow::keysAndButtonsDriveTheDebugger()
{
    Workspace &workspace = manager().workspace();
    StudentProgram student(workspace);
    QList<Block *> blocks{student.put("pinMode(%d, OUTPUT)", {"13"})};
    Block *loop = student.open("while(%b) {", Block::WhileLoop);
    student.plugValue(loop, 0, QStringLiteral("true"));
    blocks << student.put("digitalWrite(%d, HIGH)", {"13"})
           << student.put("delay(%n*1000)", {"0.2"}) << student.put("digitalWrite(%d, LOW)", {"13"})
           << student.put("delay(%n*1000)", {"0.2"});
    student.close();
    // The pin typed over, as a student corrects it: the window lays the program out.
    Block *pin = blocks.first()->getArg(0);
    workspace.setSlotText(pin, "12");
    workspace.setSlotText(pin, "13");

    debugProgram();
    if (QTest::currentTestFailed())
        return;

    // Held at the first block; F10 and "Шаг" go on block by block ("while true" tests
    // nothing on the way in).
    QVERIFY(heldAt(blocks.at(0), 120000));
    // The board's window came up with the upload; the student goes back to the program's.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    QVERIFY(heldAt(blocks.at(1)));
    click(controls().stepButton());
    QVERIFY(heldAt(blocks.at(2)));
    QVERIFY(controls().watchList().topLevelItemCount() > 0);

    // F9 on the selected block: running stops there.
    const Block *low = blocks.at(3);
    workspace.selectWithin(QRect(low->x - 2, low->y - 2, low->width + 4, low->height + 4));
    QCOMPARE(workspace.selectedBlocks(), QList<Block *>{blocks.at(3)});
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    QCOMPARE(debugger().breakpoints(), QSet<const Block *>{low});
    click(controls().continueButton());
    QVERIFY(heldAt(low, 5000));

    // F9 again clears it; the program runs on until the pause holds it somewhere.
    QTest::keyClick(m_window.get(), Qt::Key_F9);
    QVERIFY(debugger().breakpoints().isEmpty());
    click(controls().continueButton());
    QTRY_COMPARE(debugger().state(), BlockDebugger::State::Running);
    click(controls().pauseButton());
    QTRY_COMPARE(debugger().state(), BlockDebugger::State::Paused);

    click(controls().stopButton());
    QCOMPARE(debugger().state(), BlockDebugger::State::Off);
    QTRY_COMPARE(manager().virtualBoard().state(), VirtualBoard::State::Off);
}

// A counter printed in a loop, stepped through: its lines show beside the controls as the
// steps print them, and a look at the terminal and back neither restarts the program nor
// loses what it printed. The board's window says the program is held; an edit ends the
// session with a word where the controls are.
void TestDebuggerWindow::outputStaysInViewAndTheSessionSaysHowItEnds()
{
    Workspace &workspace = manager().workspace();
    workspace.clear();
    StudentProgram student(workspace);
    student.createVariable(QStringLiteral("presses"), TypeNames::Int);
    Block *outputOn = student.put("Serial.begin(9600)");
    Block *loop = student.open("while(%b) {", Block::WhileLoop);
    student.plugValue(loop, 0, QStringLiteral("true"));
    Block *count = student.put("%n = %n");
    student.plugVariable(count, 0, "int:presses");
    Block *sum = student.plugValue(count, 1, "(%n + %n)", {QString(), QStringLiteral("1")});
    student.plugVariable(sum, 0, "int:presses");
    Block *print = student.put("Serial.println(%s)");
    student.plugVariable(print, 0, "int:presses");
    student.close();
    // Typed over, as a student corrects a slot: the window lays the program out.
    workspace.setSlotText(sum->getArg(1), QStringLiteral("2"));
    workspace.setSlotText(sum->getArg(1), QStringLiteral("1"));
    debugProgram();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(heldAt(outputOn, 120000));
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QVERIFY(manager().boardWindow().status().text().startsWith(
            QStringLiteral("Остановлена на блоке · ")));
    QVERIFY(controls().notice().isHidden());

    QPlainTextEdit &beside = controls().output();
    QVERIFY(beside.isVisible());
    // Round the loop twice: the program prints 1 and 2, each as the step over it is made.
    for (const Block *next : {count, print, loop, count, print}) {
        click(controls().stepButton());
        QVERIFY(heldAt(next));
    }
    QTRY_COMPARE(linesOf(beside.toPlainText()), QStringList{"1"});
    click(controls().stepButton());
    QVERIFY(heldAt(loop));
    QTRY_COMPARE(linesOf(beside.toPlainText()), (QStringList{"1", "2"}));

    // The terminal has it all, and its look at the board restarts nothing: the held board's
    // clock, which a restart would set back, stands where it stood.
    const qint64 heldTime = nextBoardTime();
    QVERIFY(heldTime > 0);
    SerialTerminalPanel &terminal = manager().terminalPanel();
    clickPanelTab(manager(), TerminalTab);
    QTRY_COMPARE(linesOf(terminal.output().toPlainText()), (QStringList{"1", "2"}));
    clickPanelTab(manager(), RunTab);
    nextBoardTime();
    QCOMPARE(nextBoardTime(), heldTime);
    QCOMPARE(debugger().state(), BlockDebugger::State::Paused);
    QCOMPARE(debugger().runningBlock(), loop);
    click(controls().stepButton());
    QVERIFY(heldAt(count));
    click(controls().stepButton());
    QVERIFY(heldAt(print));
    click(controls().stepButton());
    QVERIFY(heldAt(loop));
    QTRY_COMPARE(linesOf(beside.toPlainText()), (QStringList{"1", "2", "3"}));
    clickPanelTab(manager(), TerminalTab);
    QTRY_COMPARE(linesOf(terminal.output().toPlainText()), (QStringList{"1", "2", "3"}));

    // An edit ends the session: the controls say so, once, where they are.
    clickPanelTab(manager(), RunTab);
    workspace.setSlotText(sum->getArg(1), QStringLiteral("2"));
    QCOMPARE(debugger().state(), BlockDebugger::State::Off);
    QVERIFY(!controls().stepButton().isEnabled());
    QVERIFY(controls().notice().isVisible());
    QCOMPARE(controls().notice().text(),
             QStringLiteral("Программа изменилась: отладка закончена. Загрузите её снова"));
    QVERIFY(manager().boardWindow().status().text().startsWith(QStringLiteral("Работает · ")));
    click(manager().boardWindow().powerButton());
    QTRY_COMPARE(manager().virtualBoard().state(), VirtualBoard::State::Off);
    QCOMPARE(controls().notice().text(),
             QStringLiteral("Программа изменилась: отладка закончена. Загрузите её снова"));
}

QTEST_MAIN(TestDebuggerWindow)
#include "tst_debugger_window.moc"
