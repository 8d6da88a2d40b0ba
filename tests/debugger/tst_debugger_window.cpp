#include "BuildSandbox.h"
#include "RunSpy.h"

#include "base/app/Preferences.h"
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
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "support/StudentProgram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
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

private:
    UI_Manager &manager() const { return m_window->uiManager(); }
    BlockDebugger &debugger() const { return manager().debugger(); }
    DebugControls &controls() const { return manager().debugControls(); }
    // Whether the debugger holds the program at `block` within the time.
    bool heldAt(const Block *block, int timeoutMs = 10000) const;
    void click(QPushButton &button);

    std::unique_ptr<BuildSandbox> m_sandbox;
    std::unique_ptr<MainWindow> m_window;
};

void TestDebuggerWindow::initTestCase()
{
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
        if (debugger().state() == BlockDebugger::State::Paused && debugger().runningBlock() == block)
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

void TestDebuggerWindow::keysAndButtonsDriveTheDebugger()
{
    Workspace &workspace = manager().workspace();
    StudentProgram student(workspace);
    QList<Block *> blocks{student.put("pinMode(%d, OUTPUT)", {"13"})};
    Block *loop = student.open("while(%b) {", Block::WhileLoop);
    student.plugValue(loop, 0, QStringLiteral("true"));
    blocks << student.put("digitalWrite(%d, HIGH)", {"13"}) << student.put("delay(%n*1000)", {"0.2"})
           << student.put("digitalWrite(%d, LOW)", {"13"}) << student.put("delay(%n*1000)", {"0.2"});
    student.close();
    // The pin typed over, as a student corrects it: the window lays the program out.
    Block *pin = blocks.first()->getArg(0);
    workspace.setSlotText(pin, "12");
    workspace.setSlotText(pin, "13");

    RunPanel &run = manager().runPanel();
    run.setPortSource([] { return QList<RunPanel::Port>{}; });
    run.refreshPorts();
    QCOMPARE(run.portSelector().currentText(), QStringLiteral("Виртуальная плата"));
    clickPanelTab(manager(), RunTab);
    QTest::mouseClick(&run.debugSwitch(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(run.debugging());
    QVERIFY(controls().isVisible());
    RunSpy compiled(&run.programBuilder().compiler());
    click(run.compileButton());
    QVERIFY(compiled.waitForEnd(300000));
    QCOMPARE(compiled.exitCode(), 0);
    run.updateButtons();
    click(run.uploadButton());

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

QTEST_MAIN(TestDebuggerWindow)
#include "tst_debugger_window.moc"
