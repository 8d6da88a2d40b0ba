/*
 * Drives a real BoardWindow and VirtualBoard with mouse, keyboard and synthetic events, while a
 * scripted simulator process takes the place of the real one. Data goes round in a loop: a test
 * installs a script, hands a firmware over at the board's address, and the script's events reach
 * the window through the board. What the user does in the window goes back as text commands, which
 * the tests read from the simulator by process id. As that crosses processes, commands are awaited
 * with QTRY macros, while effects inside the window are often checked at once.
 */
#include "FirmwareClient.h"
#include "StandInSimulator.h"

#include "Processes.h"
#include "base/virtualboard/VirtualBoard.h"
#include "gui/virtualboard/AnalogInputs.h"
#include "gui/virtualboard/BoardDrawing.h"
#include "gui/virtualboard/BoardWindow.h"
#include "gui/virtualboard/DeviceCard.h"
#include "gui/virtualboard/PinButton.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QtTest>

#include <memory>

namespace {

// The window's device cards follow from these declarations and pin numbers, so devicesFrame() and
// the card order expected in the tests must change along with them.
const char sketchWithDevices[] = "#define ARDUINO_UNO 1\n"
                                 "Servo arm;\n"
                                 "DC_Motor wheel;\n"
                                 "Ultrasonic sonar;\n"
                                 "void setup() {\n"
                                 "    arm.attach(9);\n"
                                 "    wheel.initPins(5, 6);\n"
                                 "    sonar.initPins(7, 8);\n"
                                 "}\n";

// A frame of the sketch above: the servo at 90°, the motor backwards at 78 %, pin 13
// high, pin 4 an input switched high, pin 2 a pulled-up input, pin 3 a low input.
QJsonObject devicesFrame()
{
    QJsonObject frame = StandInSimulator::frame(1500000, {13});
    QJsonArray pins = frame.value("pins").toArray();
    // The duty agrees with the pulse: 1471 of 20000 µs is about 73 permille.
    pins[9] = QJsonArray{0, 2, 73, 1471, 20000, 0};
    pins[5] = QJsonArray{0, 2, 0, 0, 0, 0};
    // Only the motor's second pin is driven, which makes it run backwards; 784 permille reads as
    // 78 %.
    pins[6] = QJsonArray{1, 2, 784, 0, 0, 0};
    pins[4] = QJsonArray{1, 0, 1000, 0, 0, 0};
    pins[2] = QJsonArray{1, 1, 1000, 0, 0, 0};
    // The array taken from the frame is a copy, so without putting it back the changes above would
    // be lost.
    frame.insert("pins", pins);
    return frame;
}

} // namespace

// The board's window over a stand-in simulator, driven with the mouse.
class TestBoardWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowOpensWhenAFirmwareStarts();
    void devicesShowWhatTheirPinsDo();
    void switchesAreOnInputsOnly();
    void switchClickSetsTheLevel();
    void quickPressesGoByTheLevelLastGiven();
    void aNewFirmwareStartsFromTheReportedLevels();
    void pushButtonGivesTheOtherLevelWhileHeld_data();
    void pushButtonGivesTheOtherLevelWhileHeld();
    void bouncingButtonSendsTimedLevels();
    void inputsStayBigEnoughWhenShrunk_data();
    void inputsStayBigEnoughWhenShrunk();
    void resetFromTheButtonAndFromTheBoard();
    void slidersReachTheBoard();
    void stopAndStartAgain();
    void closingTheWindowSwitchesTheBoardOff();
    void haltedFirmwareIsShown();
    void heldFirmwareIsShownHeld();
    void failureIsShownOnce();
    void megaHasItsOwnPinsAndSliders();

private:
    // With no arguments this is an Uno running the sketch with devices. It returns only after the
    // window has shown a first report, so tests can use switches and buttons straight away.
    void start(const QJsonObject &ready = StandInSimulator::ready(),
               const QJsonObject &frame = devicesFrame());
    QStringList commandsAfterRun() const;

    // The order matters: the simulator's folder lies in the home, the board is given that folder,
    // and the window holds on to the board. Members are destroyed from the last to the first, so
    // the users go before what they use.
    std::unique_ptr<TestEnvironment> m_home;
    // Not owned here: cleanup() leaves it alone, and init() fetches it anew for each test.
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<StandInSimulator> m_simulator;
    std::unique_ptr<VirtualBoard> m_board;
    std::unique_ptr<BoardWindow> m_window;
    QString m_firmware;
    QString m_sketch;
};

void TestBoardWindow::init()
{
    m_home = std::make_unique<TestEnvironment>();
    m_dialogs = ScriptedDialogs::install();
    m_simulator = std::make_unique<StandInSimulator>(m_home->filePath("program"));
    m_firmware = m_home->filePath("sketch.ino.hex");
    m_sketch = m_home->filePath("sketch.ino");
    // The firmware is nothing but an end-of-file record in Intel HEX; what the board appears to do
    // comes from the simulator's script.
    m_home->writeFile(QStringLiteral("sketch.ino.hex"), ":00000001FF\n");
    m_home->writeFile(QStringLiteral("sketch.ino"), sketchWithDevices);
    m_board = std::make_unique<VirtualBoard>(m_simulator->folder());
    m_window = std::make_unique<BoardWindow>(*m_board);
}

void TestBoardWindow::cleanup()
{
    // The window goes first because it was built on a reference to the board, and the temporary
    // home goes last because the others work with files in it.
    m_window.reset();
    m_board.reset();
    m_simulator.reset();
    m_home.reset();
}

void TestBoardWindow::start(const QJsonObject &ready, const QJsonObject &frame)
{
    // The script has to be in place before the hand-over, which is what launches the simulator.
    m_simulator->print(ready).print(frame).install();
    const QString mcu = ready.value("mcu").toString();
    const QJsonObject answer = handOverFirmware(
            m_board->handOverAddress(),
            firmwareRequest(m_firmware,
                            m_sketch,
                            mcu,
                            mcu == "atmega2560" ? "Arduino Mega 2560" : "Arduino Uno"));
    QCOMPARE(answer, (QJsonObject{{"ok", true}}));
    // The hand-over is answered before the simulator has necessarily got its commands, so wait for
    // run; commandsAfterRun() counts from there.
    QTRY_VERIFY(m_simulator->commands(m_simulator->lastPid()).contains("run"));
    // The status shows a running time, so this waits until the frame has passed through the board
    // into the window.
    QTRY_VERIFY(m_window->status().text().startsWith(QStringLiteral("Работает · ")));
}

QStringList TestBoardWindow::commandsAfterRun() const
{
    // Looks at the latest simulator process only, so after a second start() the commands given to
    // the first are no longer seen.
    const QStringList commands = m_simulator->commands(m_simulator->lastPid());
    // Without a run in the list indexOf() gives -1, and the whole list is returned.
    return commands.mid(commands.indexOf("run") + 1);
}

void TestBoardWindow::windowOpensWhenAFirmwareStarts()
{
    QVERIFY(!m_window->isVisible());
    start();
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->isWindow());
    // An open board window must not keep the program running once its other windows are closed.
    QVERIFY(!m_window->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Виртуальная плата — Arduino Uno"));
    QCOMPARE(m_window->status().text(), QStringLiteral("Работает · 1.5 с"));
    QCOMPARE(m_window->powerButton().text(), QStringLiteral("Остановить"));
    QCOMPARE(m_window->resetButton().text(), QStringLiteral("Сбросить"));
    QVERIFY(m_window->resetButton().isEnabled());
    QVERIFY(m_window->analogInputs().slider(5));
    // An Uno has analog inputs 0 to 5, so asking for the next one gives null.
    QVERIFY(!m_window->analogInputs().slider(6));
    QCOMPARE(m_dialogs->boxes.size(), 0);
}

void TestBoardWindow::devicesShowWhatTheirPinsDo()
{
    start();
    QStringList readings;
    for (const DeviceCard *card : m_window->deviceCards())
        readings.append(card->reading());
    // The cards come in the order in which the sketch declares the devices. The sonar's 100 см is
    // there before anyone has set a distance.
    QCOMPARE(readings, (QStringList{"90°", "назад 78 %", "видит препятствие в 100 см"}));
}

void TestBoardWindow::switchesAreOnInputsOnly()
{
    start();
    const BoardDrawing &drawing = m_window->drawing();
    // Pin 4 is a plain input and pin 2 a pulled-up one; both kinds get a switch.
    QVERIFY(!drawing.switchArea(4).isEmpty());
    QVERIFY(!drawing.switchArea(2).isEmpty());
    // Outputs have lights, the serial pins neither, the sonar's echo is driven by the sonar,
    // and the analog inputs have their sliders.
    for (const int pin : {13, 9, 0, 1, 8, 14})
        QVERIFY2(drawing.switchArea(pin).isEmpty(), qPrintable(QString::number(pin)));
}

void TestBoardWindow::switchClickSetsTheLevel()
{
    start();
    BoardDrawing &drawing = m_window->drawing();
    QTest::mouseClick(&drawing, Qt::LeftButton, {}, drawing.switchArea(4).center());
    QTest::mouseClick(&drawing, Qt::LeftButton, {}, drawing.switchArea(2).center());
    // Clicks beside the switches do nothing.
    QTest::mouseClick(&drawing, Qt::LeftButton, {}, QPoint(1, 1));
    // Both pins were reported high, so each click asks for 0. A third command would mean that the
    // click in the corner hit something.
    QTRY_COMPARE(commandsAfterRun(), (QStringList{"level 4 0", "level 2 0"}));
    QCOMPARE(m_board->level(4), false);
}

// The board reports a while after it is given a level: a second click or press before
// then must still turn the level over, not give the same one again.
void TestBoardWindow::quickPressesGoByTheLevelLastGiven()
{
    start();
    BoardDrawing &drawing = m_window->drawing();
    QTest::mouseClick(&drawing, Qt::LeftButton, {}, drawing.switchArea(4).center());
    QTest::mouseClick(&drawing, Qt::LeftButton, {}, drawing.switchArea(4).center());
    // A push button keeps to the same rule as a switch: its second press must again start from the
    // level its last release gave.
    PinButton *button = drawing.button(2);
    QVERIFY(button);
    for (int press = 0; press < 2; ++press) {
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
    }
    // The script's only frame has both pins at 1. Going by that report alone, the second click on
    // pin 4 would send level 4 0 again.
    QTRY_COMPARE(
            commandsAfterRun(),
            (QStringList{
                    "level 4 0", "level 4 1", "level 2 0", "level 2 1", "level 2 0", "level 2 1"}));
}

// A new simulator knows nothing of the levels the window gave the one before: a click
// goes by what the new one reports.
void TestBoardWindow::aNewFirmwareStartsFromTheReportedLevels()
{
    start();
    BoardDrawing &drawing = m_window->drawing();
    QTest::mouseClick(&drawing, Qt::LeftButton, {}, drawing.switchArea(4).center());
    QTRY_COMPARE(commandsAfterRun(), QStringList{"level 4 0"});
    // The same script is played again, so pin 4 is once more reported high, although the window
    // last set it to 0.
    start();
    QTest::mouseClick(&drawing, Qt::LeftButton, {}, drawing.switchArea(4).center());
    // A level remembered from the first run would make this level 4 1.
    QTRY_COMPARE(commandsAfterRun(), QStringList{"level 4 0"});
}

void TestBoardWindow::pushButtonGivesTheOtherLevelWhileHeld_data()
{
    QTest::addColumn<int>("pin");
    QTest::addColumn<QString>("gesture");
    // The level while the button is held, the opposite of the one reported: 0 for pin 2, which is
    // pulled up, and 1 for pin 3, which is low.
    QTest::addColumn<bool>("pressed");
    QTest::newRow("mouse on a pulled-up input") << 2 << "mouse" << false;
    QTest::newRow("mouse on a low input") << 3 << "mouse" << true;
    QTest::newRow("space bar") << 2 << "space" << false;
    QTest::newRow("pointer leaves the button") << 2 << "leave" << false;
    QTest::newRow("focus leaves the button") << 2 << "focus" << false;
    QTest::newRow("window goes to the background") << 2 << "deactivate" << false;
}

// However the press ends, the button comes up and the pin gets its level back.
void TestBoardWindow::pushButtonGivesTheOtherLevelWhileHeld()
{
    QFETCH(int, pin);
    QFETCH(QString, gesture);
    QFETCH(bool, pressed);
    start();
    PinButton *button = m_window->drawing().button(pin);
    QVERIFY(button);
    QVERIFY(button->isVisible());
    // The button must be reachable with the Tab key, or the space bar would be of no use to
    // someone without a mouse.
    QVERIFY(button->focusPolicy() & Qt::TabFocus);
    const QString down = QStringLiteral("level %1 %2").arg(pin).arg(pressed ? 1 : 0);
    const QString up = QStringLiteral("level %1 %2").arg(pin).arg(pressed ? 0 : 1);
    // Losing the focus is tried on a press made with the keyboard; the other ways of ending a
    // press, apart from the space bar itself, start with the mouse.
    if (gesture == "space" || gesture == "focus")
        QTest::keyPress(button, Qt::Key_Space);
    else
        QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(button->isHeld());
    // The first command has to arrive before the press is ended, which shows that the level is
    // given on the press and not on the release.
    QTRY_COMPARE(commandsAfterRun(), QStringList{down});
    QCOMPARE(m_board->level(pin), pressed);
    if (gesture == "mouse") {
        QTest::mouseRelease(button, Qt::LeftButton);
    } else if (gesture == "space") {
        QTest::keyRelease(button, Qt::Key_Space);
    } else if (gesture == "leave") {
        // The event is built by hand so that it says the left button is still down while the
        // pointer is already outside.
        QMouseEvent away(QEvent::MouseMove, QPointF(-30, -30), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(button, &away);
    } else if (gesture == "focus") {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(button, &out);
    } else {
        // This goes to the window and not to the button, so the button has to notice what happens
        // to the window around it.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(m_window.get(), &deactivate);
    }
    QVERIFY(!button->isHeld());
    QTRY_COMPARE(commandsAfterRun(), (QStringList{down, up}));
    QCOMPARE(m_board->level(pin), !pressed);
    // Nothing more comes when the mouse button or the key is let go at last.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-30, -30));
    // Both releases are sent whatever the gesture was, so each row also gets one that matches no
    // press.
    QTest::keyRelease(button, Qt::Key_Space);
    // QTRY_COMPARE would pass at once on an unchanged list, so a stray command is given a fixed
    // time to turn up.
    QTest::qWait(100);
    QCOMPARE(commandsAfterRun(), (QStringList{down, up}));
}

// With bounce on, each press and release is a series of levels in simulated time that
// settles on the level a clean press gives.
void TestBoardWindow::bouncingButtonSendsTimedLevels()
{
    start();
    // Bounce is off in a new window, which is why the other tests see single clean levels.
    QVERIFY(!m_window->bounceBox().isChecked());
    QTest::mouseClick(&m_window->bounceBox(), Qt::LeftButton);
    QVERIFY(m_window->bounceBox().isChecked());
    PinButton *button = m_window->drawing().button(2);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    // One command carries a whole series, so a press and a release make two commands however often
    // the contact bounces.
    QTRY_COMPARE(commandsAfterRun().size(), 2);
    for (const bool press : {true, false}) {
        // After the word levels and the pin come pairs of a time and a level.
        const QStringList words = commandsAfterRun().at(press ? 0 : 1).split(' ');
        const QString settled = press ? "0" : "1";
        // The first pair takes effect at time 0 with the settled level, so the pin reacts without
        // delay.
        QCOMPARE(words.mid(0, 4), (QStringList{"levels", "2", "0", settled}));
        // Two words come before the pairs, so a command of 8 words holds 3 changes. The number
        // must be odd, because levels that take turns and begin on the settled one also end on it
        // only then.
        const int changes = (words.size() - 2) / 2;
        QVERIFY2(changes >= 3 && changes % 2 == 1, qPrintable(words.join(' ')));
        QCOMPARE(words.constLast(), settled);
        // The word before the last is the time of the final change; the bouncing must go on at
        // least that long.
        QVERIFY(words.at(words.size() - 2).toInt() >= 1000);
    }
    QCOMPARE(m_board->level(2), true);
}

void TestBoardWindow::inputsStayBigEnoughWhenShrunk_data()
{
    QTest::addColumn<QString>("mcu");
    QTest::addColumn<int>("pins");
    QTest::newRow("Uno") << "atmega328p" << 20;
    QTest::newRow("Mega 2560") << "atmega2560" << 70;
}

// At the smallest size of the window every switch and button is 16 pixels across or more,
// and none lies on another.
void TestBoardWindow::inputsStayBigEnoughWhenShrunk()
{
    QFETCH(QString, mcu);
    QFETCH(int, pins);
    // The pins are passed on so that the frame is as long as the board needs: 20 for the Uno and
    // 70 for the Mega. None of them is high.
    start(StandInSimulator::ready(mcu), StandInSimulator::frame(1000, {}, pins));
    // This asks for less than the window allows, so it ends up at its minimum size.
    m_window->resize(200, 150);
    // Lets the layout settle, as the areas read below depend on the final size of the drawing.
    QApplication::processEvents();
    const BoardDrawing &drawing = m_window->drawing();
    QList<QRect> inputs;
    // Pins 0 and 1 belong to the serial line and have neither a switch nor a button.
    for (int pin = 2; pin < pins; ++pin) {
        if (!drawing.switchArea(pin).isEmpty())
            inputs << drawing.switchArea(pin);
        // A pin may have no button or a hidden one; neither can be clicked, so neither counts.
        if (const PinButton *button = drawing.button(pin); button && button->isVisible())
            inputs << button->geometry();
    }
    // Without this the checks below would pass on an empty list.
    QVERIFY(inputs.size() > 20);
    for (int i = 0; i < inputs.size(); ++i) {
        const QRect input = inputs.at(i);
        QVERIFY2(input.width() >= 16 && input.height() >= 16,
                 qPrintable(QStringLiteral("%1×%2").arg(input.width()).arg(input.height())));
        // An input that sticks out of the drawing would be cut off and harder to hit than its size
        // suggests.
        QVERIFY(drawing.rect().contains(input));
        // Starting after i compares each pair once and no input with itself.
        for (int j = i + 1; j < inputs.size(); ++j)
            QVERIFY2(!input.intersects(inputs.at(j)), qPrintable(QString::number(j)));
    }
}

void TestBoardWindow::resetFromTheButtonAndFromTheBoard()
{
    start();
    QTest::mouseClick(&m_window->resetButton(), Qt::LeftButton);
    BoardDrawing &drawing = m_window->drawing();
    QVERIFY(!drawing.resetButtonArea().isEmpty());
    QTest::mouseClick(&drawing, Qt::LeftButton, {}, drawing.resetButtonArea().center());
    // The window's button and the one drawn on the board each send one reset, and neither sends
    // more.
    QTRY_COMPARE(commandsAfterRun(), (QStringList{"reset", "reset"}));
}

void TestBoardWindow::slidersReachTheBoard()
{
    start();
    QSlider *slider = m_window->analogInputs().slider(2);
    slider->setValue(300);
    // The third card is the sonar's, as the sketch declares that device last.
    QSpinBox *distance = m_window->deviceCards().at(2)->findChild<QSpinBox *>();
    QVERIFY(distance);
    distance->setValue(50);
    // The sonar is addressed by the first pin given to its initPins, 7, and the analog input by
    // its own number, not by the pin's.
    QTRY_COMPARE(commandsAfterRun(), (QStringList{"analog 2 300", "distance 7 50"}));
    // The spin box and the slider show the same distance, so setting one moves the other.
    QCOMPARE(m_window->deviceCards().at(2)->distanceSlider()->value(), 50);
    QCOMPARE(m_window->deviceCards().at(2)->reading(), QStringLiteral("видит препятствие в 50 см"));
    bool shown = false;
    // The label turns the value into volts with 1023 as 5 V: 300 × 5 / 1023 is 1.466, shown as
    // 1.47. Dividing by 1024 would give 1.46.
    for (const QLabel *label : m_window->analogInputs().findChildren<QLabel *>())
        shown |= label->text() == QStringLiteral("300 (1.47 В)");
    QVERIFY(shown);
}

void TestBoardWindow::stopAndStartAgain()
{
    start();
    const qint64 first = m_simulator->lastPid();
    // Replaces the script before the board is switched off, so the next launch finds it. It has no
    // frame, so the restart is told by the power button's text and not by a running time.
    m_simulator->print(StandInSimulator::ready()).install();
    QTest::mouseClick(&m_window->powerButton(), Qt::LeftButton);
    // The window shows the board as off at once; the process may take a little longer to end,
    // which is awaited below.
    QCOMPARE(m_window->status().text(), QStringLiteral("Плата выключена"));
    QCOMPARE(m_window->powerButton().text(), QStringLiteral("Запустить"));
    QVERIFY(!m_window->resetButton().isEnabled());
    QTRY_VERIFY(!processRuns(first));

    QTest::mouseClick(&m_window->powerButton(), Qt::LeftButton);
    QTRY_COMPARE(m_window->powerButton().text(), QStringLiteral("Остановить"));
    // A new process id shows that the simulator was launched again and not merely resumed.
    QVERIFY(m_simulator->lastPid() != first);
    QVERIFY(m_window->isVisible());
}

void TestBoardWindow::closingTheWindowSwitchesTheBoardOff()
{
    start();
    const qint64 pid = m_simulator->lastPid();
    QVERIFY(m_window->close());
    // The state is already Off when close() returns, while the end of the process has to be
    // awaited.
    QCOMPARE(m_board->state(), VirtualBoard::State::Off);
    QTRY_VERIFY(!processRuns(pid));
}

void TestBoardWindow::haltedFirmwareIsShown()
{
    // start() is of no use here, because it waits for the running status and this script halts
    // right after it is ready.
    m_simulator->print(StandInSimulator::ready())
            .print({{"event", "halted"}, {"crashed", true}, {"reason", "stack overflow"}})
            .install();
    handOverFirmware(m_board->handOverAddress(), firmwareRequest(m_firmware, m_sketch));
    QTRY_COMPARE(m_window->status().text(),
                 QStringLiteral("Программа платы сломалась и остановилась: stack overflow"));
    // A crashed board is reset like a real one.
    QVERIFY(m_window->resetButton().isEnabled());
}

// The debugger holds the firmware at a block: the status says so, not "Работает", with the
// time of the simulated clock, which stands still meanwhile.
void TestBoardWindow::heldFirmwareIsShownHeld()
{
    m_simulator->print(StandInSimulator::ready())
            .print(StandInSimulator::frame(2300000, {}))
            .install();
    handOverFirmware(m_board->handOverAddress(), firmwareRequest(m_firmware, m_sketch));
    QTRY_COMPARE(m_window->status().text(), QStringLiteral("Работает · 2.3 с"));
    m_window->setHeld(true);
    QCOMPARE(m_window->status().text(), QStringLiteral("Остановлена на блоке · 2.3 с"));
    // Emits the board's signal directly, as if another report came in while the firmware is held;
    // it must not bring back the running status.
    emit m_board->reported(BoardReport::fromJson(StandInSimulator::frame(2300000, {})));
    QCOMPARE(m_window->status().text(), QStringLiteral("Остановлена на блоке · 2.3 с"));
    // The time is still known after the hold, so the running status returns without a new report.
    m_window->setHeld(false);
    QCOMPARE(m_window->status().text(), QStringLiteral("Работает · 2.3 с"));
    // A board switched off is off, held or not.
    QTest::mouseClick(&m_window->powerButton(), Qt::LeftButton);
    // Being held comes second to being off: setting it now must not replace the text.
    m_window->setHeld(true);
    QCOMPARE(m_window->status().text(), QStringLiteral("Плата выключена"));
}

void TestBoardWindow::failureIsShownOnce()
{
    // The program has to be missing before the hand-over, since that is when the board tries to
    // launch it.
    QFile::remove(m_simulator->folder() + QStringLiteral("/zolvex-simulator"));
    handOverFirmware(m_board->handOverAddress(), firmwareRequest(m_firmware, m_sketch));
    QTRY_COMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, QStringLiteral("Виртуальная плата"));
    QCOMPARE(m_dialogs->boxes.constFirst().text,
             "Не удается запустить виртуальную плату: не найден " + m_simulator->folder()
                     + "/zolvex-simulator");
    // A window opens for a firmware that starts, so after a failed launch the message is all the
    // user sees.
    QVERIFY(!m_window->isVisible());
}

void TestBoardWindow::megaHasItsOwnPinsAndSliders()
{
    start(StandInSimulator::ready("atmega2560"), StandInSimulator::frame(1000, {}, 70));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Виртуальная плата — Arduino Mega 2560"));
    // The Mega has sixteen analog inputs, so the last slider is number 15.
    QVERIFY(m_window->analogInputs().slider(15));
    const BoardDrawing &drawing = m_window->drawing();
    // Pin 53 is the last digital one. From 54 on the pins are analog and have sliders instead of
    // switches.
    for (const int pin : {2, 21, 22, 53})
        QVERIFY2(!drawing.switchArea(pin).isEmpty(), qPrintable(QString::number(pin)));
    QVERIFY(drawing.switchArea(54).isEmpty());
}

QTEST_MAIN(TestBoardWindow)
#include "tst_board_window.moc"
