/*
 * Drives the serial terminal panel as a student would, by clicks and keys in a window, and checks
 * the port it holds, the text it shows and the plot it draws. A pseudo-terminal plays the board:
 * bytes written to it reach the panel through the port, and what the panel sends can be read back
 * from it. init() makes a new environment, dialog recorder and board before a test, and
 * makeWindow() must then come before terminal() or plot() is used. Data enter in two ways:
 * m_board->send() goes the whole way and has to be waited for, while receive() hands bytes
 * straight to the panel and shows them at once.
 */
#include "PseudoTerminal.h"

#include "base/app/Preferences.h"
#include "base/core/ScaleFactors.h"
#include "base/firmware/BoardChoice.h"
#include "base/firmware/Boards.h"
#include "base/serial/SerialPortManager.h"
#include "base/virtualboard/VirtualBoard.h"
#include "gui/app/UI_Manager.h"
#include "gui/core/Surface.h"
#include "gui/firmware/RunPanel.h"
#include "gui/serial/PlotView.h"
#include "gui/serial/SerialPlot.h"
#include "gui/serial/SerialTerminalPanel.h"
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

#include <memory>

namespace {

// The box title and text, like the notice below, are compared whole, so a change of wording in the
// panel has to be made here too.
const QString selectPortTitle = QStringLiteral("Сначала выберите номер порта");
const QString selectPortText
        = QStringLiteral("Чтобы открыть порт, выберите номер порта во вкладке запуска");
const QString notSentNotice
        = QStringLiteral("Порт не открыт, строка не отправлена. Выберите порт во вкладке запуска, "
                         "затем закройте и снова откройте вкладку терминала.");

// Typed text as the keyboard delivers it, whatever its letters.
void type(QWidget *widget, const QString &text)
{
    // The key code is 0 and the letter travels as the event's text, which is what a line edit
    // inserts. QTest::keyClicks() maps characters to key codes through Latin-1 and so can't type
    // Cyrillic. sendEvent() delivers at once, so the text is in the widget when the loop ends.
    for (const QChar letter : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, letter);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, letter);
        QApplication::sendEvent(widget, &release);
    }
}

QByteArray lines(int first, int count)
{
    QByteArray text;
    for (int i = first; i < first + count; ++i)
        text += "line " + QByteArray::number(i) + '\n';
    return text;
}

// What a board measuring a distance and counting prints, from the count `first` on.
QByteArray measurements(int first, int count)
{
    // The distance runs through 40 to 46 and starts over, while the counter equals the line's
    // number, so a lost or doubled line shows in the last counter. measurements(0, 2) is
    // "distance:40 counter:0\r\ndistance:41 counter:1\r\n", with the line end that println() sends
    // on an Arduino.
    QByteArray text;
    for (int i = first; i < first + count; ++i)
        text += "distance:" + QByteArray::number(40 + i % 7) + " counter:" + QByteArray::number(i)
                + "\r\n";
    return text;
}

// The labels come in the order in which the plot keeps its series, so comparisons with the result
// check that order as well.
QStringList labels(const PlotData &data)
{
    QStringList result;
    for (const PlotSeries &series : data.series())
        result.append(series.label());
    return result;
}

// The column furthest right that holds the colour; -1 when none does.
int rightmostOfColour(const QImage &image, const QColor &colour)
{
    // Scanning from the right edge makes the first match the answer. The colour has to match
    // exactly: a pixel blended with the background by smoothing does not count.
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixelColor(x, y) == colour)
                return x;
        }
    }
    return -1;
}

// The comparison adds 1 or 0 for a pixel. Only exact matches count, so callers test for zero or
// for a generous minimum, not for an exact number of drawn pixels.
int pixelsOfColour(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

} // namespace

// The terminal panel in the window, talking to a pseudo-terminal chosen in the run panel.
class TestSerialTerminal : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each test function, and for data-driven tests
    // around each row, so no window or board is carried from one row to the next.
    void init();
    void cleanup();
    void layout();
    void portStaysOpenWhileThePanelIsClosed();
    void portFollowsThePanelAndTheChoiceWithoutALayout();
    void uploadBorrowsTheOpenPort();
    void uploadBorrowsTheVirtualBoardsLineUnlessItDebugs();
    void sendsExactlyTheTypedBytes_data();
    void sendsExactlyTheTypedBytes();
    void enterSendsLikeTheButton();
    void showsWhatTheBoardSends();
    void characterSplitBetweenArrivalsIsShownWhole();
    void receivedTextGoesToTheEndWhereverTheUserClicked();
    void viewFollowsOnlyNearTheEnd_data();
    void viewFollowsOnlyNearTheEnd();
    void historyIsBounded();
    void readLinesStayInViewWhenOldLinesGo();
    void unpluggedBoardIsReportedOnce();
    void emptyPortChoiceIsReportedOncePerOpening();
    void plotTabShowsThePlotWithThePortOpen();
    void textAndPlotBothFillWhicheverIsShown();
    void linesFromTheBoardReachThePlotAsPoints();
    void plotNamesTheSeriesInTheirColours();
    void pauseFreezesThePictureWhileDataArrive();
    void frozenScaleKeepsTheValueAxis();
    void lineCutOffByReopeningIsNotJoinedToTheNext();
    void lineWithoutEndIsShownInLinesOfTheLongest();
    void sendingWithThePortClosedSaysNothingWasSent();
    void clearEmptiesTextAndPlot();
    void lineGoingOnAfterClearIsPlottedWhole();
    void plotStartsAfreshWhenThePortIsOpenedAgain();
    void plotStartsAfreshWhenTheVirtualBoardOnThePortRestarts_data();
    void plotStartsAfreshWhenTheVirtualBoardOnThePortRestarts();
    void fewLinesSpanTheWholeLineAxis();

private:
    // Puts the named ports in the run panel's list and chooses the first of them; with an empty
    // list the choice is left as the run panel made it.
    void makeWindow(const QStringList &ports);
    // Valid only after makeWindow(): until then m_manager is null.
    SerialTerminalPanel &terminal() const { return m_manager->terminalPanel(); }
    // What arrived and was shown, as the show timer shows it.
    void receive(const QByteArray &bytes);
    // A click on a tab of the output area: 0 the text, 1 the plot.
    void clickOutputTab(int index);
    // The student chooses the port `other` in the run panel and then the board's again, and
    // looks at the terminal: it opens the board's port again.
    void reopenPort(const QString &other);
    SerialPlot &plot() const { return terminal().plot(); }

    // Declared first and so destroyed last, after the window and the board that were made within
    // this environment.
    std::unique_ptr<TestEnvironment> m_home;
    // Not owned here; init() fetches it anew. Its boxes list holds the message boxes shown during
    // the test, which is how the tests count reports.
    ScriptedDialogs *m_dialogs = nullptr;
    // The manager is built on this widget and must go before it, both in cleanup() and by the
    // order of these members.
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<UI_Manager> m_manager;
    std::unique_ptr<PseudoTerminal> m_board;
};

void TestSerialTerminal::init()
{
    // The old environment has to be gone before the new one is built. With the assignment alone,
    // make_unique() would construct the new one first and the old one would be destroyed after it,
    // undoing its settings if both touch the same global state.
    m_home.reset();
    m_home = std::make_unique<TestEnvironment>();
    m_dialogs = ScriptedDialogs::install();
    // The preferences are one object for the whole process, so they are put back to their defaults
    // lest one test's settings reach the next.
    preferences() = Preferences();
    m_board = std::make_unique<PseudoTerminal>();
    // When this check fails, Qt Test skips the test function instead of running it without a port.
    QVERIFY(!m_board->portName().isEmpty());
}

void TestSerialTerminal::cleanup()
{
    // The reverse of the order of creation: the manager uses the host widget, and the port source
    // set in emptyPortChoiceIsReportedOncePerOpening() reads m_board, so the board has to outlive
    // the manager.
    m_manager.reset();
    m_host.reset();
    m_board.reset();
}

void TestSerialTerminal::makeWindow(const QStringList &ports)
{
    m_host = std::make_unique<QWidget>();
    // The height of 640 is written out again in layout(), which works out the expected rectangles
    // from it.
    m_host->resize(1021, 640);
    m_manager = std::make_unique<UI_Manager>(
            m_host->size(), m_host.get(), QString(), nullptr, QRect(0, 0, 1920, 1080));
    m_host->show();
    // The list is captured by value because the run panel keeps the function and calls it on later
    // refreshes, when the argument of makeWindow() no longer exists.
    m_manager->runPanel().setPortSource([ports] {
        QList<RunPanel::Port> listed;
        for (const QString &name : ports)
            listed.append({name, true});
        return listed;
    });
    // Needs the source set above; the refresh fills the selector that is searched next.
    m_manager->runPanel().refreshPorts();
    // The user picks the board, named first, over whatever the computer offered before; the
    // list is in the order of the names, which the pseudo-terminals' numbers decide.
    if (!ports.isEmpty()) {
        QComboBox &selector = m_manager->runPanel().portSelector();
        // The port's name is the data of its entry, not necessarily its visible text. findData()
        // gives -1 for an unknown name, which would leave nothing chosen.
        selector.setCurrentIndex(selector.findData(ports.first()));
    }
}

void TestSerialTerminal::receive(const QByteArray &bytes)
{
    // Takes the way of arriving bytes from the point after the port, then shows them without
    // waiting for the timer. The result can therefore be checked on the next line, with no event
    // loop running, and the port need not be open.
    terminal().showReceived(bytes);
    terminal().showPending();
}

void TestSerialTerminal::reopenPort(const QString &other)
{
    // Going by way of the other port is what makes this a reopening: setting a combo box to the
    // index it already has emits no change, and the terminal would keep its port. Choosing another
    // one makes it let go, and the click on its tab opens the board's port again. The other port
    // must be in the list given to makeWindow().
    clickPanelTab(*m_manager, RunTab);
    QComboBox &ports = m_manager->runPanel().portSelector();
    ports.setCurrentIndex(ports.findData(other));
    ports.setCurrentIndex(ports.findData(m_board->portName()));
    clickPanelTab(*m_manager, TerminalTab);
    QCOMPARE(terminal().portManager().portName(), m_board->portName());
}

void TestSerialTerminal::clickOutputTab(int index)
{
    // tabRect() is in the tab bar's own coordinates, so the click goes to the tab bar and not to
    // the tab widget around it.
    QTabBar *tabs = terminal().outputArea().tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

void TestSerialTerminal::layout()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    // Worked through for a scale S of 1: the strip is 320 wide, inner is 320 - 50 - 4 = 266 and
    // the button int(79.8) = 79. The output area is then 266 by 611, and below it at y = 615 stand
    // the input, 187 wide, and the button. The cap of 100 takes effect once inner passes 333.
    const int width = int(320 * ScaleFactors::current().S);
    QCOMPARE(m_manager->stripWidth(), width);
    const int x = m_manager->surface(UI_Manager::PanelSurface).x() + 50 + 2;
    const int inner = width - 50 - 4;
    const int button = std::min(int(0.3 * inner), 100);
    QCOMPARE(terminal().outputArea().geometry(), QRect(x, 2, inner, 640 - 4 - 25));
    QCOMPARE(terminal().outputArea().currentWidget(), &terminal().output());
    QCOMPARE(terminal().outputArea().tabText(0), QStringLiteral("Текст"));
    QCOMPARE(terminal().outputArea().tabText(1), QStringLiteral("График"));
    QCOMPARE(terminal().input().geometry(), QRect(x, 640 - 25, inner - button, 25));
    QCOMPARE(terminal().sendButton().geometry(), QRect(x + inner - button, 640 - 25, button, 25));
    QCOMPARE(terminal().sendButton().text(), QStringLiteral("Отправить"));
    QCOMPARE(terminal().clearButton().text(), QStringLiteral("Очистить"));
    QVERIFY(terminal().clearButton().isVisible());
    // The button lies inside the output area, so its corner is first translated to the host's
    // coordinates, the ones in which the expected rectangles are given.
    QVERIFY(terminal().outputArea().geometry().contains(
            terminal().clearButton().mapTo(m_host.get(), QPoint(0, 0))));
    QCOMPARE(terminal().output().font().family(), QStringLiteral("Courier"));
    QCOMPARE(terminal().output().font().pointSize(), 10);
    QVERIFY(terminal().output().isReadOnly());
    QVERIFY(terminal().output().isVisible());
}

// A board restarts when its port is opened: once open, the port stays open while the
// student looks at other panels, and what the board sent meanwhile is there on return.
void TestSerialTerminal::portStaysOpenWhileThePanelIsClosed()
{
    // The second port is there to be chosen later; it has to exist before makeWindow() so that it
    // is in the list.
    PseudoTerminal other;
    makeWindow({m_board->portName(), other.portName()});
    QVERIFY(!terminal().portManager().isOpen());
    clickPanelTab(*m_manager, TerminalTab);
    QVERIFY(terminal().portManager().isOpen());
    QCOMPARE(terminal().portManager().portName(), m_board->portName());
    // A new layout of the open panel changes nothing.
    m_manager->relayout(1100, 700);
    QVERIFY(terminal().portManager().isOpen());
    // A click on the tab of the open panel closes it. The port is checked again with the panel
    // closed, and the board then speaks while nobody is looking.
    clickPanelTab(*m_manager, TerminalTab);
    QVERIFY(terminal().portManager().isOpen());
    m_board->send("while away\n");
    clickPanelTab(*m_manager, RunTab);
    QVERIFY(terminal().portManager().isOpen());
    clickPanelTab(*m_manager, TerminalTab);
    // The bytes come through the pseudo-terminal and the show timer, so the comparison is repeated
    // until it holds or times out.
    QTRY_COMPARE(terminal().output().toPlainText(), QStringLiteral("while away\n"));

    // Another port chosen: the terminal lets the board go, and opens the new one when it is
    // next looked at.
    clickPanelTab(*m_manager, RunTab);
    RunPanel &run = m_manager->runPanel();
    run.portSelector().setCurrentIndex(run.portSelector().findData(other.portName()));
    // The choice alone closes the old port, before the terminal is looked at; the new one opens
    // only with the click that follows.
    QVERIFY(!terminal().portManager().isOpen());
    clickPanelTab(*m_manager, TerminalTab);
    QVERIFY(terminal().portManager().isOpen());
    QCOMPARE(terminal().portManager().portName(), other.portName());
    QVERIFY(m_dialogs->boxes.isEmpty());
}

// The terminal lets go of the board's port for an upload and takes it again after, as the
// desktop Arduino tools do, whether its panel is open or not; a port it never opened stays
// closed.
void TestSerialTerminal::uploadBorrowsTheOpenPort()
{
    makeWindow({m_board->portName()});
    RunPanel &run = m_manager->runPanel();
    QList<SourceCodeError> errors;
    // The signals are emitted by hand, so no upload runs; only the terminal's answer to them is
    // tested. At this point the terminal has not opened a port, and the end of an upload must not
    // make it open one.
    emit run.uploadStarted();
    emit run.uploadFinishedSignal(0, errors);
    QVERIFY(!terminal().portManager().isOpen());
    clickPanelTab(*m_manager, TerminalTab);
    QVERIFY(terminal().portManager().isOpen());
    emit run.uploadStarted();
    QVERIFY(!terminal().portManager().isOpen());
    // The port is taken back whichever number the signal carries: 1 here, 0 in the second round.
    emit run.uploadFinishedSignal(1, errors);
    QVERIFY(terminal().portManager().isOpen());
    QCOMPARE(terminal().portManager().portName(), m_board->portName());

    // This click closes the panel, so the second round checks the same lending of the port with
    // the panel closed.
    clickPanelTab(*m_manager, TerminalTab);
    emit run.uploadStarted();
    QVERIFY(!terminal().portManager().isOpen());
    emit run.uploadFinishedSignal(0, errors);
    QVERIFY(terminal().portManager().isOpen());
    QVERIFY(m_dialogs->boxes.isEmpty());
}

// The virtual board is uploaded through its line as any board through its port; a debug
// build is handed to it, and the terminal goes on listening.
void TestSerialTerminal::uploadBorrowsTheVirtualBoardsLineUnlessItDebugs()
{
    makeWindow({m_board->portName()});
    RunPanel &run = m_manager->runPanel();
    run.portSelector().setCurrentIndex(run.portSelector().findData(virtualBoardPort()));
    // The open port bears the name of the virtual board's serial device, not the name
    // virtualBoardPort() under which it is listed. Choosing it has already opened the line,
    // although the terminal's tab has not been clicked.
    const QString line = m_manager->virtualBoard().serialDevice();
    QCOMPARE(terminal().portManager().portName(), line);
    QVERIFY(terminal().portManager().isOpen());
    QList<SourceCodeError> errors;
    emit run.uploadStarted();
    QVERIFY(!terminal().portManager().isOpen());
    emit run.uploadFinishedSignal(0, errors);
    QVERIFY(terminal().portManager().isOpen());
    QCOMPARE(terminal().portManager().portName(), line);

    run.debugSwitch().setChecked(true);
    // Checked first, so that a switch without effect is not mistaken for a terminal that lets go
    // during a debug upload.
    QVERIFY(run.debugging());
    emit run.uploadStarted();
    QVERIFY(terminal().portManager().isOpen());
    emit run.uploadFinishedSignal(0, errors);
    QVERIFY(terminal().portManager().isOpen());
    QVERIFY(m_dialogs->boxes.isEmpty());
}

// The panel on its own: opening it and choosing the port is enough, no layout of the window
// needed.
void TestSerialTerminal::portFollowsThePanelAndTheChoiceWithoutALayout()
{
    QWidget host;
    auto *background = new Surface(QSize(10, 10), nullptr, &host);
    // Declared before the panel and so destroyed after it: the panel follows changes made to this
    // object after its construction and must not outlive it.
    BoardChoice choice;
    choice.setPort(m_board->portName());
    SerialTerminalPanel panel(background, &host, {QString(), 38, QPoint(2, 0), 200}, choice);
    QVERIFY(!panel.portManager().isOpen());
    panel.setOpen(true);
    QVERIFY(panel.portManager().isOpen());
    QCOMPARE(panel.portManager().portName(), m_board->portName());
    // Closing the panel is no reason to close the port; only a change of the choice or an upload
    // does that in these tests.
    panel.setOpen(false);
    QVERIFY(panel.portManager().isOpen());

    // The virtual board's serial line is taken as soon as it is chosen, panel open or not,
    // so that its program is heard from its start.
    PseudoTerminal virtualLine;
    // The device is named before the virtual board is chosen, because the panel opens the line at
    // the moment of the choice and needs the name by then.
    choice.setVirtualBoardDevice(virtualLine.portName());
    choice.setPort(virtualBoardPort());
    QVERIFY(panel.portManager().isOpen());
    QCOMPARE(panel.portManager().portName(), virtualLine.portName());
    panel.setOpen(true);
    QCOMPARE(panel.portManager().portName(), virtualLine.portName());
    // An empty choice closes the port at once, and without a message box, even though the panel is
    // open.
    choice.setPort(QString());
    QVERIFY(!panel.portManager().isOpen());
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestSerialTerminal::sendsExactlyTheTypedBytes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("a Latin word, no line ending") << "hello" << QByteArray("hello");
    // Six letters of two bytes each: the panel has to send 12 bytes, and counting characters
    // instead would cut the word in half.
    QTest::newRow("Cyrillic in UTF-8") << "Вперёд" << QByteArray("Вперёд");
    QTest::newRow("blanks kept") << " a b " << QByteArray(" a b ");
}

void TestSerialTerminal::sendsExactlyTheTypedBytes()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    // type() is used instead of QTest::keyClicks() because of the Cyrillic row.
    type(&terminal().input(), typed);
    QTest::mouseClick(&terminal().sendButton(), Qt::LeftButton);
    QCOMPARE(m_board->received(sent.size()), sent);
    // Gives a line end or a second copy time to arrive. Asking for one byte more than was typed
    // must then still yield just the typed bytes.
    QTest::qWait(100);
    QCOMPARE(m_board->received(sent.size() + 1, 0), sent);
    // The line stays for sending again.
    QCOMPARE(terminal().input().text(), typed);
}

void TestSerialTerminal::enterSendsLikeTheButton()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    // Plain ASCII, so QTest's own key clicks will do. Only the first 8 bytes are checked here;
    // that nothing follows them is the matter of sendsExactlyTheTypedBytes().
    QTest::keyClicks(&terminal().input(), "servo 90");
    QTest::keyClick(&terminal().input(), Qt::Key_Return);
    QCOMPARE(m_board->received(8), QByteArray("servo 90"));
}

// Arrivals are shown joined, as the board sent them, once the show timer has fired.
void TestSerialTerminal::showsWhatTheBoardSends()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    // The spy is set up before the first bytes are sent, so that their arrival can't be missed.
    // Waiting for it keeps the two pieces apart; sent back to back they could be read as one, and
    // joining them would not be tested.
    QSignalSpy arrived(&terminal().portManager(), &SerialPortManager::readDataComplete);
    m_board->send("Temperat");
    QVERIFY(arrived.wait(5000));
    m_board->send("ure: 21\nHumidity: 40\n");
    QTRY_COMPARE(terminal().output().toPlainText(),
                 QStringLiteral("Temperature: 21\nHumidity: 40\n"));
}

void TestSerialTerminal::characterSplitBetweenArrivalsIsShownWhole()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    QSignalSpy arrived(&terminal().portManager(), &SerialPortManager::readDataComplete);
    // Six bytes in UTF-8, two for each letter. The first piece holds only half of the first
    // letter, and showPending() is called on it alone, so the panel has to keep that byte back
    // until the rest comes instead of showing a replacement character.
    const QByteArray word = "Жук";
    m_board->send(word.left(1));
    QVERIFY(arrived.wait(5000));
    terminal().showPending();
    m_board->send(word.mid(1));
    QVERIFY(arrived.wait(5000));
    terminal().showPending();
    // Confirms that the word did come in two arrivals; in one piece the text would be right
    // without proving anything.
    QCOMPARE(arrived.count(), 2);
    QCOMPARE(terminal().output().toPlainText(), QStringLiteral("Жук"));
}

void TestSerialTerminal::receivedTextGoesToTheEndWhereverTheUserClicked()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    receive("first line\nsecond line\n");
    QPlainTextEdit &output = terminal().output();
    // The click moves the text cursor to the start of the document. Text inserted at that cursor
    // would land before "first line".
    QTest::mouseClick(output.viewport(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(output.textCursor().position(), 0);
    receive("third ");
    receive("line\n");
    QCOMPARE(output.toPlainText(), QStringLiteral("first line\nsecond line\nthird line\n"));
}

void TestSerialTerminal::viewFollowsOnlyNearTheEnd_data()
{
    // The distances lie well to either side of the limit, so the rows hold for differing line
    // heights; 100000 stands for more than the whole text.
    QTest::addColumn<int>("pixelsFromTheEnd");
    QTest::addColumn<bool>("follows");
    QTest::newRow("at the end") << 0 << true;
    QTest::newRow("150 pixels up") << 150 << true;
    QTest::newRow("400 pixels up") << 400 << false;
    QTest::newRow("at the top") << 100000 << false;
}

void TestSerialTerminal::viewFollowsOnlyNearTheEnd()
{
    QFETCH(int, pixelsFromTheEnd);
    QFETCH(bool, follows);
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    receive(lines(0, 300));
    QScrollBar &scrollBar = *terminal().output().verticalScrollBar();
    const int lineHeight = terminal().output().fontMetrics().lineSpacing();
    scrollBar.setValue(std::max(0, scrollBar.maximum() - pixelsFromTheEnd / lineHeight));
    const int before = scrollBar.value();

    receive(lines(300, 50));
    if (follows) {
        QCOMPARE(scrollBar.value(), scrollBar.maximum());
        // The maximum grows with the new lines, so being at the end has to mean having moved.
        QVERIFY(scrollBar.value() > before);
    } else {
        QCOMPARE(scrollBar.value(), before);
    }
}

void TestSerialTerminal::historyIsBounded()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    const int total = SerialTerminalPanel::historyLines + 500;
    receive(lines(0, total - 1) + "last");
    QPlainTextEdit &output = terminal().output();
    QCOMPARE(output.document()->blockCount(), SerialTerminalPanel::historyLines);
    QCOMPARE(output.document()->firstBlock().text(), QStringLiteral("line 500"));
    QCOMPARE(output.document()->lastBlock().text(), QStringLiteral("last"));
}

void TestSerialTerminal::readLinesStayInViewWhenOldLinesGo()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    receive(lines(0, SerialTerminalPanel::historyLines));
    QPlainTextEdit &output = terminal().output();
    output.verticalScrollBar()->setValue(100);
    const auto topLine
            = [&output] { return output.cursorForPosition(QPoint(1, 1)).block().text(); };
    const QString reading = topLine();
    QCOMPARE(reading, QStringLiteral("line 101"));
    receive(lines(SerialTerminalPanel::historyLines, 30));
    QCOMPARE(output.document()->firstBlock().text(), QStringLiteral("line 31"));
    QCOMPARE(topLine(), reading);
}

void TestSerialTerminal::unpluggedBoardIsReportedOnce()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    QVERIFY(terminal().portManager().isOpen());
    m_board->unplug();
    QTRY_VERIFY(!terminal().portManager().isOpen());
    // Time for a second report, should the lost port be noticed more than once; the count is only
    // meaningful after it.
    QTest::qWait(300);
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().text,
             "Связь с платой потеряна: порт " + m_board->portName()
                     + " закрыт.\n\nЧтобы подключиться снова, закройте и снова откройте "
                       "вкладку терминала.");
    // The window goes on working: the other panels open and close.
    clickPanelTab(*m_manager, CodeBrowserTab);
    QCOMPARE(m_manager->openPanelIndex(), int(CodeBrowserTab));
}

void TestSerialTerminal::emptyPortChoiceIsReportedOncePerOpening()
{
    makeWindow({});
    // The virtual board is always listed; nothing is chosen only when the list is emptied.
    m_manager->runPanel().portSelector().setCurrentIndex(-1);
    clickPanelTab(*m_manager, TerminalTab);
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, selectPortTitle);
    QCOMPARE(m_dialogs->boxes.constFirst().text, selectPortText);
    // Plugging the board in while the panel is open does not retry.
    m_manager->runPanel().setPortSource([this] {
        return QList<RunPanel::Port>{{m_board->portName(), true}};
    });
    m_manager->runPanel().refreshPorts();
    m_manager->relayout(1100, 700);
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QVERIFY(!terminal().portManager().isOpen());

    // The first click closes the panel and the second opens it, which is a new try. The refreshed
    // list offers the board by now, so the port opens and the count of boxes stays at 1.
    clickPanelTab(*m_manager, TerminalTab);
    clickPanelTab(*m_manager, TerminalTab);
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QVERIFY(terminal().portManager().isOpen());
}

void TestSerialTerminal::plotTabShowsThePlotWithThePortOpen()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    clickOutputTab(1);
    QVERIFY(plot().isVisible());
    QVERIFY(!terminal().output().isVisible());
    // Makes sure the plot gets most of the 640 pixel high window, not merely that it is visible.
    QVERIFY(plot().view().height() > 300);
    QCOMPARE(plot().pauseButton().text(), QStringLiteral("Пауза"));
    QCOMPARE(plot().freezeScaleButton().text(), QStringLiteral("Зафиксировать шкалу"));
    QVERIFY(terminal().portManager().isOpen());
    // The plot stays chosen while the panel is closed and opened again.
    clickPanelTab(*m_manager, TerminalTab);
    clickPanelTab(*m_manager, TerminalTab);
    QVERIFY(plot().isVisible());
    clickOutputTab(0);
    QVERIFY(terminal().output().isVisible());
    QVERIFY(!plot().isVisible());
    QVERIFY(terminal().portManager().isOpen());
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestSerialTerminal::textAndPlotBothFillWhicheverIsShown()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    constexpr int rounds = 6;
    constexpr int linesPerRound = 40;
    for (int round = 0; round < rounds; ++round) {
        // The data are sent before the tab is switched, so they may arrive on either side of the
        // switch. The plot is shown in even rounds and the text in odd ones.
        m_board->send(measurements(round * linesPerRound, linesPerRound));
        clickOutputTab(1 - round % 2);
        // The count runs over all rounds: 40 after the first, 240 after the last. Lines missed by
        // a hidden plot would leave it short for good.
        QTRY_COMPARE(plot().data().lineCount(), (round + 1) * linesPerRound);
        QVERIFY(terminal().portManager().isOpen());
    }
    const QString text = QString::fromLatin1(measurements(0, rounds * linesPerRound));
    // The text area shows no carriage returns, so they are taken out of the expected text.
    QCOMPARE(terminal().output().toPlainText(), text.split('\r').join(QString()));
    QCOMPARE(labels(plot().data()), (QStringList{"distance", "counter"}));
    // The last counter is 239, which together with the line count shows that the plot's end is in
    // step with the text's.
    QCOMPARE(plot().data().series().back().points().back().y(), rounds * linesPerRound - 1.0);
}

void TestSerialTerminal::linesFromTheBoardReachThePlotAsPoints()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    clickOutputTab(1);
    QSignalSpy arrived(&terminal().portManager(), &SerialPortManager::readDataComplete);
    // "Robot ready" holds no value and yields no point. The second line is cut within a label, so
    // nothing may be plotted until its end has come.
    m_board->send("Robot ready\r\ndistance:42 coun");
    QVERIFY(arrived.wait(5000));
    terminal().showPending();
    QCOMPARE(plot().data().lineCount(), 0);
    m_board->send("ter:1\r\ndistance:40 counter:2\r\n");
    QTRY_COMPARE(plot().data().lineCount(), 2);
    QCOMPARE(labels(plot().data()), (QStringList{"distance", "counter"}));
    // The x of a point is the number of the plotted line, counted from 1. The greeting is not
    // counted, so the first measurement is at 1.
    const std::deque<QPointF> distance{{1, 42}, {2, 40}};
    const std::deque<QPointF> counter{{1, 1}, {2, 2}};
    QCOMPARE(plot().data().series().front().points(), distance);
    QCOMPARE(plot().data().series().back().points(), counter);
}

void TestSerialTerminal::plotNamesTheSeriesInTheirColours()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    clickOutputTab(1);
    const QImage empty = plot().view().grab().toImage();
    // The empty plot must be free of the series' colour, or the counts below would say nothing
    // about the data.
    QCOMPARE(pixelsOfColour(empty, PlotView::seriesColour(0)), 0);
    receive(measurements(0, 100));
    const QImage image = plot().view().grab().toImage();
    QVERIFY(pixelsOfColour(image, PlotView::seriesColour(0)) > 50);
    QVERIFY(pixelsOfColour(image, PlotView::seriesColour(1)) > 50);
    // Two series were received, so the third colour must not appear.
    QCOMPARE(pixelsOfColour(image, PlotView::seriesColour(2)), 0);
}

void TestSerialTerminal::pauseFreezesThePictureWhileDataArrive()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    clickOutputTab(1);
    receive(measurements(0, 100));
    QTest::mouseClick(&plot().pauseButton(), Qt::LeftButton);
    QVERIFY(plot().view().isPaused());
    const QImage paused = plot().view().grab().toImage();
    receive(measurements(100, 300));
    // Pixel for pixel the same, so axes and labels have to stand still as well as the curves.
    QCOMPARE(plot().view().grab().toImage(), paused);
    // While paused, the view shows the 100 lines it had, and the data behind it grow to 400.
    // Nothing is lost: releasing the pause brings all 400 into view without a new arrival.
    QCOMPARE(plot().view().shownData().lineCount(), 100);
    QCOMPARE(plot().data().lineCount(), 400);
    QTest::mouseClick(&plot().pauseButton(), Qt::LeftButton);
    QVERIFY(!plot().view().isPaused());
    QCOMPARE(plot().view().shownData().lineCount(), 400);
    QVERIFY(plot().view().grab().toImage() != paused);
}

void TestSerialTerminal::frozenScaleKeepsTheValueAxis()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    clickOutputTab(1);
    receive("0\n5\n10\n");
    const auto range = plot().view().valueRange();
    // The upper bound keeps the test honest: with a range that already reached 1000, the values
    // sent next would not show whether the scale is frozen.
    QVERIFY(range.first <= 0 && range.second >= 10 && range.second < 100);
    QTest::mouseClick(&plot().freezeScaleButton(), Qt::LeftButton);
    receive("1000\n-1000\n");
    QCOMPARE(plot().view().valueRange(), range);
    QTest::mouseClick(&plot().freezeScaleButton(), Qt::LeftButton);
    // The range opens at the click itself, with no new data, to take in what came while it was
    // frozen.
    QVERIFY(plot().view().valueRange().first <= -1000);
    QVERIFY(plot().view().valueRange().second >= 1000);
}

void TestSerialTerminal::lineCutOffByReopeningIsNotJoinedToTheNext()
{
    PseudoTerminal other;
    makeWindow({m_board->portName(), other.portName()});
    clickPanelTab(*m_manager, TerminalTab);
    // Half a label, left unfinished when the port is closed. Joined to what follows, it would make
    // a series named "distancounter".
    receive("distan");
    reopenPort(other.portName());
    receive("counter:5\n");
    QCOMPARE(labels(plot().data()), QStringList{"counter"});
}

// A board that never prints a line end: the text area gets lines it can lay out at every
// arrival without going through all that came before.
void TestSerialTerminal::lineWithoutEndIsShownInLinesOfTheLongest()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    constexpr int longest = SerialTerminalPanel::longestLine;
    // Ten full lines and 5 characters over, expressed through the limit, so the expected 11 blocks
    // hold whatever its value. The bytes come 100 at a time, so the count of the current line has
    // to carry over from one arrival to the next.
    const QByteArray sent(10 * longest + 5, 'x');
    for (int at = 0; at < sent.size(); at += 100)
        receive(sent.mid(at, 100));
    QTextDocument &document = *terminal().output().document();
    QCOMPARE(document.blockCount(), 11);
    for (QTextBlock block = document.firstBlock(); block != document.lastBlock();
         block = block.next())
        QCOMPARE(block.length() - 1, longest);
    QCOMPARE(document.lastBlock().text(), QStringLiteral("xxxxx"));
    // A line end starts the count again.
    receive("\n" + QByteArray(longest, 'y') + "\nz");
    // A line of exactly the greatest length followed by its own line end must break once. Breaking
    // as soon as the limit is reached would put an empty block here, before "z".
    QCOMPARE(document.lastBlock().previous().text(), QString(longest, QLatin1Char('y')));
    QCOMPARE(document.lastBlock().text(), QStringLiteral("z"));
}

void TestSerialTerminal::sendingWithThePortClosedSaysNothingWasSent()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    // An unfinished line, so that the notice has to start a new line by itself. The second notice
    // finds the text already at the start of a line and must not leave a blank one.
    receive("distance:4");
    m_board->unplug();
    QTRY_VERIFY(!terminal().portManager().isOpen());
    QCOMPARE(m_dialogs->boxes.size(), 1);
    // The plot is brought to the front so that the switch back to the text, made by the failed
    // sending, can be seen.
    clickOutputTab(1);
    QTest::keyClicks(&terminal().input(), "servo 90");
    QTest::mouseClick(&terminal().sendButton(), Qt::LeftButton);
    // Said in the output, on a line of its own, and the output is brought into view.
    QCOMPARE(terminal().outputArea().currentWidget(), &terminal().output());
    QCOMPARE(terminal().output().toPlainText(), "distance:4\n" + notSentNotice + "\n");
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QTest::keyClick(&terminal().input(), Qt::Key_Return);
    QCOMPARE(terminal().output().toPlainText(),
             "distance:4\n" + notSentNotice + "\n" + notSentNotice + "\n");
    QCOMPARE(terminal().input().text(), QStringLiteral("servo 90"));
    QCOMPARE(m_dialogs->boxes.size(), 1);
    // The notice is for the text area alone. Were it passed on to the plot, its line ends would
    // complete "distance:4" and the count would be 1.
    QCOMPARE(plot().data().lineCount(), 0);
}

void TestSerialTerminal::clearEmptiesTextAndPlot()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    clickOutputTab(1);
    receive(measurements(0, 50));
    // Paused at 50 lines, with 10 more arriving behind the picture, so the clear button has two
    // differing states to empty: the data and the frozen copy.
    QTest::mouseClick(&plot().pauseButton(), Qt::LeftButton);
    receive(measurements(50, 10));
    QTest::mouseClick(&terminal().clearButton(), Qt::LeftButton);
    QVERIFY(terminal().output().toPlainText().isEmpty());
    QVERIFY(plot().data().isEmpty());
    QCOMPARE(plot().data().lineCount(), 0);
    // A paused picture goes too.
    QVERIFY(plot().view().shownData().isEmpty());
    QTest::mouseClick(&plot().pauseButton(), Qt::LeftButton);
    receive(measurements(60, 3));
    QCOMPARE(plot().data().lineCount(), 3);
    // Line numbers start again at 1 after clearing, while the board's counter goes on at 60.
    QCOMPARE(plot().data().series().back().points().front(), QPointF(1, 60));
    QCOMPARE(terminal().output().toPlainText(),
             QString::fromLatin1(measurements(60, 3)).remove(QLatin1Char('\r')));
    QVERIFY(terminal().portManager().isOpen());
}

// The board goes on with the line it was printing when the user cleared.
void TestSerialTerminal::lineGoingOnAfterClearIsPlottedWhole()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    // Clearing drops what is shown but keeps the unfinished line meant for the plot. "distance:42
    // coun" and "ter:7" therefore still give both series, though the text area has only the second
    // part. Reopening the port differs: there the unfinished line is dropped.
    receive("distance:42 coun");
    QTest::mouseClick(&terminal().clearButton(), Qt::LeftButton);
    receive("ter:7\n");
    QCOMPARE(labels(plot().data()), (QStringList{"distance", "counter"}));
    QCOMPARE(terminal().output().toPlainText(), QStringLiteral("ter:7\n"));
}

void TestSerialTerminal::plotStartsAfreshWhenThePortIsOpenedAgain()
{
    PseudoTerminal other;
    makeWindow({m_board->portName(), other.portName()});
    clickPanelTab(*m_manager, TerminalTab);
    receive("76\n77\n");
    reopenPort(other.portName());
    // Empty already after the reopening, before anything new is received.
    QVERIFY(plot().data().isEmpty());
    receive("0\n");
    QCOMPARE(plot().data().lineCount(), 1);
    // Numbered from 1 again; continued, the new value would have been the third line, at x = 3.
    const std::deque<QPointF> afresh{{1, 0}};
    QCOMPARE(plot().data().series().front().points(), afresh);
    // The text keeps what the board said before.
    QCOMPARE(terminal().output().toPlainText(), QStringLiteral("76\n77\n0\n"));
}

void TestSerialTerminal::plotStartsAfreshWhenTheVirtualBoardOnThePortRestarts_data()
{
    QTest::addColumn<bool>("virtualBoardChosen");
    QTest::newRow("the terminal talks to the virtual board") << true;
    QTest::newRow("the terminal talks to another board") << false;
}

void TestSerialTerminal::plotStartsAfreshWhenTheVirtualBoardOnThePortRestarts()
{
    QFETCH(bool, virtualBoardChosen);
    makeWindow({m_board->portName()});
    RunPanel &run = m_manager->runPanel();
    run.portSelector().setCurrentIndex(run.portSelector().findData(
            virtualBoardChosen ? virtualBoardPort() : m_board->portName()));
    clickPanelTab(*m_manager, TerminalTab);
    QVERIFY(terminal().portManager().isOpen());
    // The last line is left open at "7", so that the restart falls in the middle of it.
    receive("76\n77\n7");
    VirtualBoard &board = m_manager->virtualBoard();
    // Emitted by hand in both rows. It concerns the terminal only when the virtual board is the
    // chosen port.
    emit board.restarted();
    receive("8\n");
    if (virtualBoardChosen) {
        const std::deque<QPointF> afresh{{1, 8}};
        QCOMPARE(plot().data().series().front().points(), afresh);
    } else {
        QCOMPARE(plot().data().lineCount(), 3);
    }
    // The text is the same in both rows, because the restart neither clears it nor breaks the
    // line.
    QCOMPARE(terminal().output().toPlainText(), QStringLiteral("76\n77\n78\n"));
}

// A board printing once a second draws across the plot from the first lines on.
void TestSerialTerminal::fewLinesSpanTheWholeLineAxis()
{
    makeWindow({m_board->portName()});
    clickPanelTab(*m_manager, TerminalTab);
    clickOutputTab(1);
    // Ten lines are few against the hundreds other tests plot; on an axis of fixed length they
    // would fill only a part near one edge.
    receive(measurements(0, 10));
    const QImage image = plot().view().grab().toImage();
    const int right = rightmostOfColour(image, PlotView::seriesColour(0));
    // The curve has to reach the last tenth of the picture: beyond column 234 if it is 260 wide.
    // On failure the column found is printed.
    QVERIFY2(right > image.width() * 9 / 10, qPrintable(QString::number(right)));
}

// Makes the QApplication that widgets need and runs the slots. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSerialTerminal)
#include "tst_serial_terminal.moc"
