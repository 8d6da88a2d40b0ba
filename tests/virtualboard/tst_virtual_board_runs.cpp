/*
 * Compiles sketches, uploads them to a virtual board and watches the firmware run, through the
 * serial line, the board's reports and the controls of its window. A typical test puts a sketch
 * together from text, passes it to run() and then reads lines with a SerialReader or takes
 * readings with nextReport(). Opening the serial device restarts the board, so tests that read it
 * open their reader before run(), except the one that checks this restart. The build folder is
 * shared by all tests, while board, uploader and window are made anew for each. Report times are
 * simulated microseconds, independent of the speed of the host.
 */
#include "BoardUnderTest.h"
#include "BuildSandbox.h"
#include "FirmwareClient.h"
#include "Processes.h"
#include "RunSpy.h"
#include "SerialReader.h"

#include "base/firmware/Boards.h"
#include "base/firmware/ProgramUploader.h"
#include "base/virtualboard/DeviceReadings.h"
#include "base/virtualboard/VirtualBoard.h"
#include "gui/virtualboard/AnalogInputs.h"
#include "gui/virtualboard/BoardDrawing.h"
#include "gui/virtualboard/BoardWindow.h"
#include "gui/virtualboard/PinButton.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

#include <csignal>

#include <memory>

namespace {

// Limits the waits for a halt and for the separate host program, in real milliseconds. Builds take
// longer and have a limit of their own in BoardUnderTest.
constexpr int readTimeoutMs = 10000;

// Puts a whole sketch together, with the board's define on its first line. The bodies are pasted
// as they are, directly before the closing brace, so each brings its own indentation and final
// line feed. An empty body gives an empty function.
QString sketch(const QString &board, const QString &globals, const QString &setup,
               const QString &loop = QString())
{
    return "#define " + boardDefine(board) + " 1\n#include <Servo.h>\n#include <StepperMotor.h>\n"
           "#include <Ultrasonic.h>\n" + globals + "\nvoid setup() {\n" + setup
           + "}\n\nvoid loop() {\n" + loop + "}\n";
}

QString unoSketch(const QString &globals, const QString &setup, const QString &loop = QString())
{
    return sketch(QStringLiteral("Arduino Uno"), globals, setup, loop);
}

} // namespace

// Real firmware built by the real toolchain, uploaded through it to the virtual board and
// run on the real simulator of the run tree.
class TestVirtualBoardRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void blinkTogglesPin13OncePerSimulatedSecond();
    void russianTextArrivesAsItsExactBytes();
    void whatTheTerminalSendsReachesTheFirmware();
    void openingThePortRestartsTheBoard();
    void servoAngleIsMeasuredFromItsPulses_data();
    void servoAngleIsMeasuredFromItsPulses();
    void sonarAnswersWithTheDistanceSet_data();
    void sonarAnswersWithTheDistanceSet();
    void analogReadFollowsTheSlider();
    void switchesDriveDigitalInputs();
    void pullUpStaysHighAcrossResets();
    void pushButtonBouncesOnlyWhenAsked_data();
    void pushButtonBouncesOnlyWhenAsked();
    void pwmDutyOfEveryPwmPin_data();
    void pwmDutyOfEveryPwmPin();
    void stepperStepsAreCounted();
    void crashIsReported();
    void uploadReplacesTheRunningFirmware();
    void uploadedProgramStaysInTheFlash();
    void boardTheSimulatorDoesNotModelFailsTheRun();
    void closedProgramLeavesNoSimulator();
    void killedProgramLeavesNoSimulator();

private:
    // Builds and uploads through the toolchain layer; true when the board runs it.
    bool run(const QString &sketchText, SerialReader *terminal = nullptr)
    {
        return m_rig->run(sketchText, terminal);
    }
    bool compile(const QString &sketchText) { return m_rig->compile(sketchText); }
    BoardReport nextReport() { return m_rig->nextReport(); }
    QList<qint64> simulators() const;

    // Installed anew for each test. The test of an unsupported board reads the recorded texts.
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<BuildSandbox> m_sandbox;
    // File names are appended to this directly, so it has to end in a slash.
    QString m_folder;
    std::unique_ptr<BoardUnderTest> m_rig;
};

void TestVirtualBoardRuns::initTestCase()
{
    qRegisterMetaType<BoardReport>();
    // One sandbox for all: the Arduino core is compiled once.
    m_sandbox = std::make_unique<BuildSandbox>();
    m_folder = m_sandbox->buildFolder();
}

void TestVirtualBoardRuns::init()
{
    m_dialogs = ScriptedDialogs::install();
    // Every test gets its own board, but builds into the shared folder.
    m_rig = std::make_unique<BoardUnderTest>(QStringLiteral(ZOLVEX_RUN_DIR), m_folder);
}

void TestVirtualBoardRuns::cleanup()
{
    // Destroying the rig also ends its simulator, so the next test starts with none running and
    // can count on exact numbers from simulators().
    m_rig.reset();
}

void TestVirtualBoardRuns::cleanupTestCase()
{
    // The sandbox goes last, when no rig uses its folder any more.
    m_sandbox.reset();
}

// The simulators of this process's boards: their command line names the board's flash.
QList<qint64> TestVirtualBoardRuns::simulators() const
{
    // The result can include simulators started by another program that the test launched.
    // killedProgramLeavesNoSimulator() tells them apart by their parent.
    return ownProcesses({"zolvex-simulator", "--firmware"});
}

void TestVirtualBoardRuns::blinkTogglesPin13OncePerSimulatedSecond()
{
    QVERIFY(run(unoSketch({}, "    pinMode(13, OUTPUT);\n",
                          "    digitalWrite(13, HIGH);\n    delay(1000);\n"
                          "    digitalWrite(13, LOW);\n    delay(1000);\n")));
    const QList<qint64> changes = m_rig->pinChanges(13, 4, 8000);
    QVERIFY2(changes.size() >= 4, qPrintable(QString::number(changes.size())));
    // Four changes give three intervals. Each has to be one second of simulated time to within
    // 2000 µs, so 1001999 passes and 1002000 does not. The slack leaves room for the instructions
    // around delay().
    for (int i = 1; i < changes.size(); ++i) {
        const qint64 interval = changes.at(i) - changes.at(i - 1);
        QVERIFY2(qAbs(interval - 1000000) < 2000, qPrintable(QString::number(interval)));
    }
}

void TestVirtualBoardRuns::russianTextArrivesAsItsExactBytes()
{
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(terminal.isOpen());
    QVERIFY(run(unoSketch({}, "    Serial.begin(9600);\n    Serial.println(\"Привет, мир!\");\n"),
                &terminal));
    // println() adds the carriage return and line feed. In UTF-8 the text takes 21 bytes, nine
    // letters of two bytes and three single ones, so 23 are expected in all.
    const QByteArray expected = QByteArray("Привет, мир!") + "\r\n";
    QCOMPARE(terminal.readUntil(expected), expected);
    // Stray bytes get time to arrive. The reader keeps what it has read until forget(), so waiting
    // for a text that never comes returns everything so far, which must still be the one line.
    QTest::qWait(300);
    QCOMPARE(terminal.readUntil("never"), expected);
}

void TestVirtualBoardRuns::whatTheTerminalSendsReachesTheFirmware()
{
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(run(unoSketch({},
                          "    Serial.begin(9600);\n    Serial.println(\"ready\");\n",
                          "    if (Serial.available() > 0) {\n"
                          "        char c = Serial.read();\n"
                          "        Serial.write(c == 'a' ? 'A' : c);\n    }\n"),
                &terminal));
    QVERIFY(terminal.readUntil("ready\r\n").endsWith("ready\r\n"));
    // Without this, the greeting would stay in front of the answer compared below.
    terminal.forget();
    // The sketch changes 'a' to 'A' and returns the other bytes as they are, so the capital shows
    // that the answer came from the firmware and is no echo of the line. Each Ж travels as two
    // separate bytes.
    QVERIFY(terminal.send("abc ЖЖ"));
    QCOMPARE(terminal.readUntil("bc ЖЖ"), QByteArray("Abc ЖЖ"));
}

void TestVirtualBoardRuns::openingThePortRestartsTheBoard()
{
    QVERIFY(run(unoSketch({}, "    Serial.begin(9600);\n    Serial.println(\"start\");\n")));
    // Nobody listened when the board started: what it sent then is lost, as with a board
    // whose port is closed; opening the port restarts it, as an Uno's DTR line does, and its
    // bootloader waits a second for an upload before the program starts again.
    QTest::qWait(500);
    SerialReader terminal(m_rig->board().serialDevice());
    QCOMPARE(terminal.readUntil("start\r\n"), QByteArray("start\r\n"));
    const BoardReport report = nextReport();
    // About one of these two seconds goes to the bootloader's wait, and the rest is room for the
    // sketch to start and print.
    QVERIFY2(report.timeUs < 2000000, qPrintable(QString::number(report.timeUs)));
}

void TestVirtualBoardRuns::servoAngleIsMeasuredFromItsPulses_data()
{
    QTest::addColumn<int>("degrees");
    // The rows include 0 and 180, the ends of the range that Servo::write() takes as degrees.
    QTest::newRow("0°") << 0;
    QTest::newRow("45°") << 45;
    QTest::newRow("90°") << 90;
    QTest::newRow("180°") << 180;
}

void TestVirtualBoardRuns::servoAngleIsMeasuredFromItsPulses()
{
    QFETCH(int, degrees);
    QVERIFY(run(unoSketch("Servo arm;\n",
                          QStringLiteral("    arm.attach(9);\n    arm.write(%1);\n").arg(degrees))));
    // Early reports may not hold a measured pulse yet, and servoAngle() then gives no value. Up to
    // 20 reports are tried. The fallback of -1 matches no row, so a missing angle cannot pass for
    // 0 degrees.
    std::optional<int> angle;
    for (int i = 0; i < 20 && !angle; ++i)
        angle = servoAngle(nextReport().pin(9));
    QCOMPARE(angle.value_or(-1), degrees);
}

void TestVirtualBoardRuns::sonarAnswersWithTheDistanceSet_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("echo");
    // On an Uno, pins 7 and 8 belong to ports D and B, while pins 2 and 3 are both on port D.
    QTest::newRow("pins on two ports") << 7 << 8;
    QTest::newRow("pins on one port") << 2 << 3;
}

void TestVirtualBoardRuns::sonarAnswersWithTheDistanceSet()
{
    QFETCH(int, trigger);
    QFETCH(int, echo);
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(run(unoSketch("Ultrasonic sonar;\n",
                          QStringLiteral("    Serial.begin(9600);\n    sonar.initPins(%1, %2);\n")
                                  .arg(trigger)
                                  .arg(echo),
                          "    Serial.println(sonar.getDistance());\n    delay(30);\n"),
                &terminal));
    // The order jumps up and down, so each value differs from the one before and an old reading
    // cannot pass for the new one.
    for (const int cm : {50, 2, 10, 123, 300, 399, 400}) {
        // The sonar is addressed by its trigger pin, as in the board's wiring.
        m_rig->board().setDistance(trigger, cm);
        terminal.readUntil("\r\n");
        terminal.forget();
        // A reading taken before the change may still be on its way.
        const QByteArray line = "\n" + QByteArray::number(cm) + "\r\n";
        // The value has to come twice in a row, for 2 cm as "\n2\r\n2\r\n". The leading line feed
        // keeps the 2 from matching the end of a longer number such as 12.
        const QByteArray received = terminal.readUntil(line + QByteArray::number(cm) + "\r\n");
        QVERIFY2(received.contains(line + QByteArray::number(cm) + "\r\n"),
                 qPrintable(QStringLiteral("%1 cm: %2").arg(cm).arg(QString::fromUtf8(received))));
    }
}

void TestVirtualBoardRuns::analogReadFollowsTheSlider()
{
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(run(unoSketch({},
                          "    Serial.begin(9600);\n",
                          "    Serial.print(analogRead(A0));\n    Serial.print(' ');\n"
                          "    Serial.println(analogRead(A5));\n    delay(20);\n"),
                &terminal));
    QSlider *a0 = m_rig->window().analogInputs().slider(0);
    QSlider *a5 = m_rig->window().analogInputs().slider(5);
    QVERIFY(a0 && a5);
    // A5 gets the mirror image of A0, so 0 should print "0 1023" and 511 should print "511 512".
    // The two numbers always differ, and swapped channels would show up.
    for (const int value : {0, 1, 511, 512, 1000, 1023}) {
        a0->setValue(value);
        a5->setValue(1023 - value);
        // Lines printed before this point are dropped. One that still mixes an old and a new value
        // does not match either, and the loop waits for a line with both.
        terminal.forget();
        const QByteArray line = "\n" + QByteArray::number(value) + ' '
                                + QByteArray::number(1023 - value) + "\r\n";
        QVERIFY2(terminal.readUntil(line).contains(line), qPrintable(QString::number(value)));
    }
}

void TestVirtualBoardRuns::switchesDriveDigitalInputs()
{
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(run(unoSketch({},
                          "    Serial.begin(9600);\n    pinMode(4, INPUT_PULLUP);\n"
                          "    pinMode(5, INPUT);\n",
                          "    Serial.print(digitalRead(4));\n    Serial.println(digitalRead(5));\n"
                          "    delay(20);\n"),
                &terminal));
    // A pulled-up input reads high until something pulls it low.
    QVERIFY(terminal.readUntil("\n10\r\n").contains("\n10\r\n"));
    // The first value is for pin 4 and the second for pin 5, so the three steps should print 01,
    // 11 and 00. Pin 4 is driven low, high and low again against its pull-up.
    for (const auto &[four, five] : {std::pair{false, true}, {true, true}, {false, false}}) {
        m_rig->board().setLevel(4, four);
        m_rig->board().setLevel(5, five);
        terminal.forget();
        const QByteArray line = QByteArray("\n") + (four ? '1' : '0') + (five ? '1' : '0') + "\r\n";
        QVERIFY2(terminal.readUntil(line).contains(line), line.constData());
    }
}

// The reset clears the ports, and the firmware sets its pull-up again: the input reads high
// again, whether the reset came from the button or from the watchdog that a bootloader
// leaves by.
void TestVirtualBoardRuns::pullUpStaysHighAcrossResets()
{
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(run(unoSketch({},
                          "    Serial.begin(9600);\n    pinMode(4, INPUT_PULLUP);\n",
                          "    Serial.println(digitalRead(4));\n    delay(20);\n"),
                &terminal));
    QVERIFY(terminal.readUntil("\n1\r\n").contains("\n1\r\n"));
    // The second reset starts from the state the first one left behind.
    for (int press = 0; press < 2; ++press) {
        m_rig->board().reset();
        terminal.forget();
        // Two high readings in a row are awaited, and no line in between may read 0, which a lost
        // pull-up would print.
        const QByteArray lines = terminal.readUntil("\n1\r\n1\r\n");
        QVERIFY2(lines.contains("\n1\r\n1\r\n"), lines.constData());
        QVERIFY2(!lines.contains("\n0\r\n"), lines.constData());
    }
}

void TestVirtualBoardRuns::pushButtonBouncesOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("bounce");
    QTest::newRow("clean") << false;
    QTest::newRow("bouncing") << true;
}

// A firmware that counts every edge on pin 2 with an interrupt sees one per press and one
// per release of a clean button, and several of a bouncing one, press after press.
void TestVirtualBoardRuns::pushButtonBouncesOnlyWhenAsked()
{
    QFETCH(bool, bounce);
    // In the sketch, counted() blocks interrupts while it copies the counter. An AVR loads the two
    // bytes of an int separately, and an edge between the loads could give a number mixed from the
    // old and the new count.
    SerialReader terminal(m_rig->board().serialDevice());
    // The count is printed once the pin has been still for 20 ms, longer than any bounce.
    QVERIFY(run(unoSketch("volatile unsigned int edges = 0;\nunsigned int shown = 0;\n"
                          "void edge() {\n    edges++;\n}\n"
                          "unsigned int counted() {\n    noInterrupts();\n"
                          "    unsigned int now = edges;\n    interrupts();\n    return now;\n}\n",
                          "    Serial.begin(9600);\n    pinMode(2, INPUT_PULLUP);\n"
                          "    attachInterrupt(digitalPinToInterrupt(2), edge, CHANGE);\n"
                          "    Serial.println(\"ready\");\n",
                          "    if (counted() != shown) {\n        delay(20);\n"
                          "        shown = counted();\n        Serial.print(\"edges \");\n"
                          "        Serial.println(shown);\n    }\n"),
                &terminal));
    // "ready" is printed after the interrupt is attached, so no edge is made before the firmware
    // can count it.
    QVERIFY(terminal.readUntil("ready\r\n").endsWith("ready\r\n"));
    // The button takes the pin's level from the reports: the pull-up's high.
    QTRY_VERIFY(nextReport().pin(2).level == 1);
    m_rig->window().bounceBox().setChecked(bounce);
    PinButton *button = m_rig->window().drawing().button(2);
    QVERIFY(button && button->isVisible());
    int total = 0;
    for (int press = 0; press < 3; ++press) {
        for (const bool down : {true, false}) {
            // Dropping older output here makes the next line the one that belongs to this press or
            // release.
            terminal.forget();
            if (down)
                QTest::mousePress(button, Qt::LeftButton);
            else
                QTest::mouseRelease(button, Qt::LeftButton);
            const QByteArray line = terminal.readUntil("\r\n");
            QVERIFY2(line.startsWith("edges "), line.constData());
            // The sketch prints a running count after the six characters of "edges ", so the edges
            // of this one action are the difference from the last total. A clean button gives
            // "edges 1", "edges 2" and so on up to 6, a difference of 1 each time.
            const int edges = line.mid(6).trimmed().toInt() - total;
            total += edges;
            // A bouncing contact still has to settle at the other level, so its edges are odd in
            // number and at least 3. An even number would end at the level it began with.
            if (bounce)
                QVERIFY2(edges > 1 && edges % 2 == 1, qPrintable(QString::number(edges)));
            else
                QCOMPARE(edges, 1);
        }
    }
    // After the last release the pull-up holds the pin high again.
    QCOMPARE(nextReport().pin(2).level, 1);
}

void TestVirtualBoardRuns::pwmDutyOfEveryPwmPin_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QList<int>>("pins");
    // Each list must name all PWM pins of its board, since it is also compared with the set that
    // the board itself reports.
    QTest::newRow("Uno") << "Arduino Uno" << QList<int>{3, 5, 6, 9, 10, 11};
    QTest::newRow("Mega 2560") << "Arduino Mega 2560"
                               << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 44, 45, 46};
}

void TestVirtualBoardRuns::pwmDutyOfEveryPwmPin()
{
    QFETCH(QString, board);
    QFETCH(QList<int>, pins);
    QString writes;
    // Each pin gets its own value, 20, 30, 40 and so on, so a duty reported for the wrong pin is
    // noticed. The last of the Mega's 15 pins gets 10 * 14 + 20 = 160, still within the 255 that
    // analogWrite() takes.
    for (int i = 0; i < pins.size(); ++i)
        writes += QStringLiteral("    analogWrite(%1, %2);\n").arg(pins.at(i)).arg(10 * i + 20);
    QVERIFY(run(sketch(board, {}, writes)));
    QCOMPARE(m_rig->board().pins().pwm, QSet<int>(pins.begin(), pins.end()));
    const BoardReport report = nextReport();
    for (int i = 0; i < pins.size(); ++i) {
        // The duty is in thousandths, with the fraction dropped: 20 gives 20 * 1000 / 255 = 78. A
        // difference of 1 is allowed for rounding.
        const int expected = (10 * i + 20) * 1000 / 255;
        QVERIFY2(qAbs(report.pin(pins.at(i)).dutyPermille - expected) <= 1,
                 qPrintable(QStringLiteral("pin %1: %2").arg(pins.at(i)).arg(report.pin(pins.at(i)).dutyPermille)));
    }
}

void TestVirtualBoardRuns::stepperStepsAreCounted()
{
    QVERIFY(run(unoSketch("StepperMotor left;\nStepperMotor right;\n",
                          "    left.InitPins(2, 3, 4, 5);\n    right.InitPins(8, 9, 10, 11);\n"
                          "    left.run(100, 1000);\n    left.run(-30, 1000);\n"
                          "    StepperMotor::runPair(left, right, 5, -50, 500, 1000);\n")));
    // The left motor ends at 100 - 30 + 5 = 75 and the right one at -50, so steps back are
    // subtracted. The moves take time, so new reports are taken until both totals are reached.
    QTRY_COMPARE_WITH_TIMEOUT(nextReport().steppers, (QVector<qint64>{75, -50}), 5000);
}

void TestVirtualBoardRuns::crashIsReported()
{
    // The spy has to exist before the upload, as the sketch may crash before run() returns. Each
    // call takes at least 18 bytes of stack, 16 for the array and 2 for the return address, so the
    // Uno's 2048 bytes of RAM last for 113 calls at most.
    QSignalSpy halted(&m_rig->board(), &VirtualBoard::halted);
    // Endless recursion, with work left after each call, overflows the stack.
    QVERIFY(run(unoSketch("volatile char sink;\nvoid deeper() {\n"
                          "    volatile char frame[16];\n    frame[0] = sink;\n    deeper();\n"
                          "    sink = frame[1];\n}\n",
                          "    deeper();\n")));
    // wait() only notices a signal that arrives from now on, so an earlier halt is looked for
    // first.
    QVERIFY(halted.count() == 1 || halted.wait(readTimeoutMs));
    QCOMPARE(halted.constFirst().constFirst().toBool(), true);
    QCOMPARE(m_rig->board().state(), VirtualBoard::State::Halted);
    QVERIFY(m_rig->window().status().text().startsWith(
            QStringLiteral("Программа платы сломалась")));
}

void TestVirtualBoardRuns::uploadReplacesTheRunningFirmware()
{
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(run(unoSketch({},
                          "    Serial.begin(9600);\n",
                          "    Serial.println(\"first\");\n    delay(50);\n"),
                &terminal));
    QVERIFY(terminal.readUntil("first\r\n").contains("first\r\n"));
    // The pid is noted before the second upload, so that the end of exactly this process can be
    // checked.
    const QList<qint64> before = simulators();
    QCOMPARE(before.size(), 1);
    QVERIFY(run(unoSketch({},
                          "    Serial.begin(9600);\n",
                          "    Serial.println(\"second\");\n    delay(50);\n"),
                &terminal));
    QTRY_VERIFY(!processRuns(before.constFirst()));
    QCOMPARE(simulators().size(), 1);
    // Output of the first program may still be waiting in the line. It is read and dropped up to
    // the first "second", and from there on "first" must not appear again.
    terminal.readUntil("second\r\n");
    terminal.forget();
    const QByteArray later = terminal.readUntil("second\r\nsecond\r\nsecond\r\n");
    QVERIFY(later.contains("second\r\nsecond\r\n"));
    QVERIFY(!later.contains("first"));
}

// What the bootloader wrote is the board's: switched off and on, the board runs it again,
// straight away, as a real board does after a power-on.
void TestVirtualBoardRuns::uploadedProgramStaysInTheFlash()
{
    SerialReader terminal(m_rig->board().serialDevice());
    QVERIFY(run(unoSketch({}, "    Serial.begin(9600);\n    Serial.println(\"kept\");\n"),
                &terminal));
    QVERIFY(terminal.readUntil("kept\r\n").contains("kept\r\n"));
    for (int power = 0; power < 2; ++power) {
        // The sketch prints its line once per start, so after this the next "kept" can only come
        // from the start after power-on.
        terminal.forget();
        m_rig->board().powerOff();
        // The old simulator has to be gone before the board is switched on again, or the line
        // could still belong to it.
        QTRY_COMPARE(simulators().size(), 0);
        m_rig->board().powerOn();
        QCOMPARE(terminal.readUntil("kept\r\n"), QByteArray("kept\r\n"));
        QVERIFY2(nextReport().timeUs < 1000000, "the bootloader held the program after power-on");
    }
}

void TestVirtualBoardRuns::boardTheSimulatorDoesNotModelFailsTheRun()
{
    // The sketch builds without trouble, so the failure below comes from the upload.
    QVERIFY(compile(sketch(QStringLiteral("Arduino Leonardo"), {}, {})));
    // The spy is attached before start(), so it sees the whole run.
    RunSpy spy(&m_rig->uploader());
    m_rig->uploader().start(m_folder, QStringLiteral("sketch"), virtualBoardPort(), 9, 3);
    QVERIFY(spy.waitForEnd(BoardUnderTest::buildTimeoutMs));
    QVERIFY(spy.exitCode() != 0);
    // The progress goes back to 0 when the run fails.
    QCOMPARE(spy.progress().constLast(), 0);
    // The list is compared as a whole, so the user must see this one message and no other.
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Виртуальная плата умеет быть только платой Arduino Uno, Arduino Nano "
                         "328, Arduino Mini 328P или Arduino Mega 2560. Выберите одну из них в "
                         "списке плат."});
    QCOMPARE(m_rig->board().state(), VirtualBoard::State::Off);
    QVERIFY(simulators().isEmpty());
}

void TestVirtualBoardRuns::closedProgramLeavesNoSimulator()
{
    QVERIFY(run(unoSketch({}, {}, "    delay(100);\n")));
    const QList<qint64> running = simulators();
    QCOMPARE(running.size(), 1);
    m_rig.reset();
    // The pid was taken while the rig was alive, and its process must end within two seconds of
    // the rig's destruction.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(running.constFirst()), 2000);
}

void TestVirtualBoardRuns::killedProgramLeavesNoSimulator()
{
    // Only built here: the firmware is later handed straight to the board in the host program,
    // without the uploader.
    QVERIFY(compile(unoSketch({}, {}, "    delay(100);\n")));
    // The board lives in a separate program, so that it can be killed without ending the test.
    // SIGKILL runs no destructors, so the simulator has to end without any help from the board.
    QProcess host;
    host.start(QStringLiteral(ZOLVEX_BOARD_HOST), {QStringLiteral(ZOLVEX_RUN_DIR)});
    // The first line the host prints is the hand-over address of its board.
    QVERIFY(host.waitForReadyRead(readTimeoutMs));
    const QString address = QString::fromLocal8Bit(host.readLine().trimmed());
    const QString firmware = m_folder + QStringLiteral("build-arduino_uno/output/sketch.ino.hex");
    QCOMPARE(handOverFirmware(address, firmwareRequest(firmware, m_folder + "sketch.ino")),
             (QJsonObject{{"ok", true}}));
    // The pids are collected while the host still runs, because a process whose parent has died
    // gets a new one and could not be recognised by parentOf().
    QList<qint64> hosted;
    for (const qint64 pid : simulators()) {
        if (parentOf(pid) == host.processId())
            hosted.append(pid);
    }
    QCOMPARE(hosted.size(), 1);
    ::kill(pid_t(host.processId()), SIGKILL);
    // This also collects the dead host, so that it does not remain as a zombie process.
    QVERIFY(host.waitForFinished(readTimeoutMs));
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(hosted.constFirst()), 2000);
}

// QTEST_MAIN sets up the application object that the board's window and its sliders and buttons
// need.
QTEST_MAIN(TestVirtualBoardRuns)
#include "tst_virtual_board_runs.moc"
