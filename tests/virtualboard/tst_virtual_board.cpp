#include "FirmwareClient.h"
#include "StandInSimulator.h"

#include "Processes.h"
#include "base/virtualboard/VirtualBoard.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

namespace {

// The pin numbers come back in the expectations below: the sonar as "sonar 7 8", the stepper as
// "stepper 2 3 4 5", and the three objects as three devices in the board's wiring. Change them
// here and there together.
const char sketchWithDevices[] = "#define ARDUINO_UNO 1\n"
                                 "Servo arm;\n"
                                 "StepperMotor left;\n"
                                 "Ultrasonic sonar;\n"
                                 "void setup() {\n"
                                 "    arm.attach(9);\n"
                                 "    left.InitPins(2, 3, 4, 5);\n"
                                 "    sonar.initPins(7, 8);\n"
                                 "}\n";

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The virtual board over a stand-in simulator: what it starts, what it sends, what it
// answers the toolchain and what it reports.
class TestVirtualBoard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firmwareRunsFromTheBoardsOwnFlash();
    void wiringAndInputsAreSetBeforeTheFirmwareRuns();
    void inputsAndResetReachTheRunningBoard();
    void debugBuildIsHeldAtItsStopsFromTheStart();
    void everyStartAndResetIsARestart();
    void serialLineIsTheSimulatorsDescriptor3();
    void reportsArePassedOn();
    void newFirmwareReplacesTheRunningSimulator();
    void powerOffEndsTheSimulatorAndPowerOnStartsTheFlashAgain();
    void simulatorErrorRefusesTheFirmware();
    void missingSimulatorIsReported();
    void simulatorThatEndsByItselfIsReported();
    void unreadableFirmwareKeepsTheBoardAsItWas();
    void destructionEndsTheSimulator();

private:
    // Hands the test's firmware and sketch to the board and returns its JSON answer, either {"ok":
    // true} or an object with an "error" text.
    QJsonObject offer(const QString &mcu = QStringLiteral("atmega328p"));
    // Gives the pid of the last simulator started, or -1 when there is none or it has ended.
    qint64 runningSimulator() const;

    std::unique_ptr<TestEnvironment> m_home;
    std::unique_ptr<StandInSimulator> m_simulator;
    std::unique_ptr<VirtualBoard> m_board;
    QString m_firmware;
    QString m_sketch;
};

void TestVirtualBoard::init()
{
    // QSignalSpy stores signal arguments as QVariants, which needs BoardReport known to the
    // meta-type system.
    qRegisterMetaType<BoardReport>();
    m_home = std::make_unique<TestEnvironment>();
    m_simulator = std::make_unique<StandInSimulator>(m_home->filePath("program"));
    m_firmware = m_home->filePath("sketch.ino.hex");
    m_sketch = m_home->filePath("sketch.ino");
    // This is the Intel HEX end-of-file record alone, a well-formed image that carries no data.
    // The tests only need a file whose bytes can be compared with the board's copy.
    m_home->writeFile(QStringLiteral("sketch.ino.hex"), ":00000001FF\n");
    m_home->writeFile(QStringLiteral("sketch.ino"), sketchWithDevices);
    m_board = std::make_unique<VirtualBoard>(m_simulator->folder());
    // A failed check in init() makes Qt Test skip the test function, so the tests can use the
    // address and the serial device without checking them again.
    QVERIFY(!m_board->handOverAddress().isEmpty());
    QVERIFY(!m_board->serialDevice().isEmpty());
}

void TestVirtualBoard::cleanup()
{
    // The board goes first, since its destruction ends the simulator process, which should not
    // outlive the folder it works in. A test that has already reset the board leaves a null
    // pointer, for which reset() does nothing.
    m_board.reset();
    m_simulator.reset();
    m_home.reset();
}

QJsonObject TestVirtualBoard::offer(const QString &mcu)
{
    return handOverFirmware(m_board->handOverAddress(), firmwareRequest(m_firmware, m_sketch, mcu));
}

qint64 TestVirtualBoard::runningSimulator() const
{
    const qint64 pid = m_simulator->lastPid();
    return pid > 0 && processRuns(pid) ? pid : -1;
}

void TestVirtualBoard::firmwareRunsFromTheBoardsOwnFlash()
{
    // The board answers an offer after the simulator's first report: a ready event leads to ok, an
    // error event to a refusal with its message. That is why nearly all scripts begin with
    // ready().
    m_simulator->print(StandInSimulator::ready()).install();
    QSignalSpy started(m_board.get(), &VirtualBoard::started);
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_board->state(), VirtualBoard::State::Running);
    QCOMPARE(m_board->boardName(), QStringLiteral("Arduino Uno"));
    // An Uno has 14 digital pins and 6 analog inputs that also count as pins: 14 + 6 = 20.
    QCOMPARE(m_board->pins().count, 20);
    QCOMPARE(m_board->pins().analogInputs, 6);
    QCOMPARE(m_board->wiring().devices().size(), 3);

    // Six arguments make three pairs of an option and its value, and their order is checked as
    // well.
    const QJsonArray arguments = m_simulator->runs().constLast().value("arguments").toArray();
    QCOMPARE(arguments.size(), 6);
    QCOMPARE(arguments.at(0).toString(), QStringLiteral("--mcu"));
    QCOMPARE(arguments.at(1).toString(), QStringLiteral("atmega328p"));
    QCOMPARE(arguments.at(2).toString(), QStringLiteral("--firmware"));
    const QString flash = arguments.at(3).toString();
    // The path must differ while the contents match: the board runs a copy, which lets it start
    // again after the offered file is gone.
    QVERIFY(flash != m_firmware);
    QCOMPARE(readFile(flash), readFile(m_firmware));
    QCOMPARE(arguments.at(4).toString(), QStringLiteral("--serial-fd"));
    QCOMPARE(arguments.at(5).toString(), QStringLiteral("3"));
}

void TestVirtualBoard::wiringAndInputsAreSetBeforeTheFirmwareRuns()
{
    // These inputs are set while no simulator exists, so the board has to remember them and send
    // them at the next start.
    m_board->setLevel(4, true);
    m_board->setAnalog(0, 512);
    m_board->setDistance(7, 50);
    m_simulator->print(StandInSimulator::ready()).install();
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    const qint64 pid = m_simulator->lastPid();
    // The order is part of the check. The sonar is declared before its distance is set, and "run"
    // comes last so that the first instruction already sees every input. The distance is addressed
    // by the trigger pin, 7. The servo on pin 9 adds no command.
    const QStringList expected{
            "sonar 7 8", "distance 7 50", "stepper 2 3 4 5", "level 4 1", "analog 0 512", "run"};
    QTRY_COMPARE(m_simulator->commands(pid), expected);
}

void TestVirtualBoard::inputsAndResetReachTheRunningBoard()
{
    m_simulator->print(StandInSimulator::ready()).install();
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    const qint64 pid = m_simulator->lastPid();
    // Waiting for "run" makes sure the start-up commands are all recorded before the inputs
    // change.
    QTRY_VERIFY(m_simulator->commands(pid).contains("run"));
    m_board->setLevel(2, false);
    m_board->setAnalog(5, 1023);
    m_board->setDistance(7, 399);
    m_board->reset();
    // With no inputs set beforehand, start-up sends four commands: the sonar, its distance, the
    // stepper and "run". mid(4) skips them and leaves what was sent to the running board.
    QTRY_COMPARE(m_simulator->commands(pid).mid(4),
                 (QStringList{"level 2 0", "analog 5 1023", "distance 7 399", "reset"}));
    QCOMPARE(m_board->level(2), false);
    QCOMPARE(m_board->analog(5), 1023);
    QCOMPARE(m_board->distance(7), 399);
    // No distance was set for pin 12, so this is the default of 100.
    QCOMPARE(m_board->distance(12), 100);
}

void TestVirtualBoard::debugBuildIsHeldAtItsStopsFromTheStart()
{
    m_home->writeFile(QStringLiteral("sketch.ino.lines"),
                      "sketch.ino 9 0x100\nsketch.ino 10 0x104\nwiring.c 3 0x110\n");
    m_home->writeFile(QStringLiteral("sketch.ino.symbols"), "0080014c 00000002 B count\n");
    // The stops are set from inside the signal, which comes before the firmware is started. Set
    // after the offer has returned, they could reach the simulator later than "run".
    connect(m_board.get(), &VirtualBoard::debugFirmwareTaken, this, [this] {
        m_board->setStops({0x104});
    });
    QSignalSpy held(m_board.get(), &VirtualBoard::paused);
    m_simulator->print(StandInSimulator::ready())
            .print(QJsonObject{{"event", "paused"}, {"pc", 260}})
            .install();
    // The usual request is taken apart to add the two table paths. It is written back in compact
    // form, which has no line feeds of its own, so the one appended ends the request.
    QJsonObject request = QJsonDocument::fromJson(firmwareRequest(m_firmware, m_sketch)).object();
    request.insert("lines", m_home->filePath("sketch.ino.lines"));
    request.insert("symbols", m_home->filePath("sketch.ino.symbols"));
    QCOMPARE(handOverFirmware(m_board->handOverAddress(),
                              QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n'),
             (QJsonObject{{"ok", true}}));
    QCOMPARE(m_board->debugListings().lines,
             QByteArray("sketch.ino 9 0x100\nsketch.ino 10 0x104\nwiring.c 3 0x110\n"));
    QCOMPARE(m_board->debugListings().symbols, QByteArray("0080014c 00000002 B count\n"));
    QCOMPARE(m_board->debugListings().sketchName, QStringLiteral("sketch.ino"));
    const qint64 pid = m_simulator->lastPid();
    QTRY_VERIFY(m_simulator->commands(pid).contains("run"));
    const QStringList commands = m_simulator->commands(pid);
    QVERIFY(commands.indexOf("stop 260") >= 0);
    // A stop sent after "run" could be too late, as the firmware might already have passed the
    // address.
    QVERIFY(commands.indexOf("stop 260") < commands.indexOf("run"));
    QTRY_COMPARE(held.count(), 1);
    QCOMPARE(held.at(0).at(0).value<quint32>(), quint32(260));

    // The next firmware without tables runs free.
    m_simulator->print(StandInSimulator::ready()).install();
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    QVERIFY(!m_board->isDebugBuild());
    QTRY_VERIFY(m_simulator->commands(m_simulator->lastPid()).contains("run"));
    QVERIFY(!m_simulator->commands(m_simulator->lastPid()).contains("stop 260"));
}

// Whoever reads the board's serial line learns that what came before is of another run.
void TestVirtualBoard::everyStartAndResetIsARestart()
{
    QSignalSpy restarted(m_board.get(), &VirtualBoard::restarted);
    // With no simulator running, a reset restarts nothing and must not be announced.
    m_board->reset();
    QCOMPARE(restarted.count(), 0);
    m_simulator->print(StandInSimulator::ready()).install();
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    QCOMPARE(restarted.count(), 1);
    m_board->reset();
    QCOMPARE(restarted.count(), 2);
    m_board->powerOff();
    QCOMPARE(restarted.count(), 2);
    // powerOn() returns before the new simulator is ready, so this count is awaited, unlike the
    // one after an offer.
    m_board->powerOn();
    QTRY_COMPARE(restarted.count(), 3);
}

void TestVirtualBoard::serialLineIsTheSimulatorsDescriptor3()
{
    const int port = ::open(m_board->serialDevice().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    QVERIFY(port >= 0);
    m_simulator->print(StandInSimulator::ready()).writeSerial("Привет\r\n").install();
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    QVERIFY(m_simulator->runs().constLast().value("serial_is_terminal").toBool());
    QByteArray received;
    char buffer[64];
    // One read() may return only part of the text, which is 14 bytes long: six Cyrillic letters of
    // two bytes each and the line end. The pieces are joined until the line end arrives, in at
    // most 100 reads.
    for (int i = 0; i < 100 && !received.endsWith("\r\n"); ++i) {
        const ssize_t count = ::read(port, buffer, sizeof buffer);
        if (count > 0)
            received.append(buffer, int(count));
    }
    ::close(port);
    // Bytes pass as they are: no echo, no line feed turned into two bytes.
    QCOMPARE(received, QByteArray("Привет\r\n"));
}

void TestVirtualBoard::reportsArePassedOn()
{
    // The frame is at 1.5 simulated seconds with pin 13 as a high output. Pin 12 is not listed, so
    // it has to read low.
    QJsonObject frame = StandInSimulator::frame(1500000, {13});
    frame.insert("tx", 7);
    frame.insert("steppers", QJsonArray{-12});
    m_simulator->print(StandInSimulator::ready())
            .print(frame)
            .print({{"event", "halted"}, {"crashed", true}, {"reason", "stack overflow"}})
            .install();
    QSignalSpy reported(m_board.get(), &VirtualBoard::reported);
    QSignalSpy halted(m_board.get(), &VirtualBoard::halted);
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    QTRY_COMPARE(halted.count(), 1);
    QCOMPARE(halted.constFirst(), (QVariantList{true, "stack overflow"}));
    QCOMPARE(m_board->state(), VirtualBoard::State::Halted);
    // The frame was printed before the halt, so once halted has arrived its report is in too and
    // needs no wait.
    QCOMPARE(reported.count(), 1);
    const auto report = reported.constFirst().constFirst().value<BoardReport>();
    QCOMPARE(report.timeUs, 1500000);
    QCOMPARE(report.sent, 7);
    QCOMPARE(report.pin(13).level, 1);
    QCOMPARE(report.pin(13).mode, PinReading::Output);
    QCOMPARE(report.pin(12).level, 0);
    QCOMPARE(report.steppers, QVector<qint64>{-12});
}

void TestVirtualBoard::newFirmwareReplacesTheRunningSimulator()
{
    m_simulator->print(StandInSimulator::ready()).install();
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    const qint64 first = m_simulator->lastPid();
    m_simulator->print(StandInSimulator::ready("atmega2560")).install();
    // The spy is created after the first offer, so it counts the start of the second simulator
    // alone.
    QSignalSpy started(m_board.get(), &VirtualBoard::started);
    QCOMPARE(offer("atmega2560"), (QJsonObject{{"ok", true}}));
    QCOMPARE(started.count(), 1);
    QVERIFY(m_simulator->lastPid() != first);
    // The old process may need a moment to end after the new one has started, so its end is
    // awaited.
    QTRY_VERIFY(!processRuns(first));
    QVERIFY(runningSimulator() > 0);
    QVERIFY(m_board->pins().isMega());
}

void TestVirtualBoard::powerOffEndsTheSimulatorAndPowerOnStartsTheFlashAgain()
{
    m_simulator->print(StandInSimulator::ready()).install();
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    const qint64 first = m_simulator->lastPid();
    QSignalSpy stopped(m_board.get(), &VirtualBoard::stopped);
    m_board->powerOff();
    // stopped is emitted within powerOff() itself, while the process may take longer to end.
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(m_board->state(), VirtualBoard::State::Off);
    QTRY_VERIFY(!processRuns(first));

    // The flash keeps the firmware, whatever becomes of the toolchain's file.
    QFile::remove(m_firmware);
    QSignalSpy started(m_board.get(), &VirtualBoard::started);
    m_board->powerOn();
    QVERIFY(started.wait(10000));
    QVERIFY(m_simulator->lastPid() != first);
    QCOMPARE(m_simulator->runs().size(), 2);
}

void TestVirtualBoard::simulatorErrorRefusesTheFirmware()
{
    // The error event and the exit code both tell of the same failure. The board must still report
    // it once, and stopped once.
    m_simulator->print({{"event", "error"}, {"message", "the firmware does not fit"}})
            .exitWith(1)
            .install();
    QSignalSpy failed(m_board.get(), &VirtualBoard::failed);
    QSignalSpy stopped(m_board.get(), &VirtualBoard::stopped);
    // The toolchain gets the simulator's message as it is, while the failed signal puts it into a
    // sentence for the user.
    QCOMPARE(offer(), (QJsonObject{{"error", "the firmware does not fit"}}));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.constFirst().constFirst().toString(),
             QStringLiteral("Виртуальная плата не может запустить программу: the firmware does "
                            "not fit"));
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(m_board->state(), VirtualBoard::State::Off);
}

void TestVirtualBoard::missingSimulatorIsReported()
{
    // No process can be started now, yet the offer still has to be answered, and the failure names
    // the full path that was looked for.
    QFile::remove(m_simulator->folder() + QStringLiteral("/zolvex-simulator"));
    QSignalSpy failed(m_board.get(), &VirtualBoard::failed);
    const QJsonObject answer = offer();
    QVERIFY(answer.contains("error"));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.constFirst().constFirst().toString(),
             "Не удается запустить виртуальную плату: не найден " + m_simulator->folder()
                     + "/zolvex-simulator");
    QCOMPARE(m_board->state(), VirtualBoard::State::Off);
}

void TestVirtualBoard::simulatorThatEndsByItselfIsReported()
{
    m_simulator->print(StandInSimulator::ready()).exitWith(3).install();
    QSignalSpy failed(m_board.get(), &VirtualBoard::failed);
    offer();
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.constFirst().constFirst().toString(),
             QStringLiteral("Виртуальная плата неожиданно остановилась (код 3)."));
    QCOMPARE(m_board->state(), VirtualBoard::State::Off);
}

void TestVirtualBoard::unreadableFirmwareKeepsTheBoardAsItWas()
{
    m_simulator->print(StandInSimulator::ready()).install();
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    const qint64 running = m_simulator->lastPid();
    QSignalSpy failed(m_board.get(), &VirtualBoard::failed);
    // The second offer names a file that no longer exists. It is refused before the running
    // simulator is touched, so the pid and the state stay the same.
    QFile::remove(m_firmware);
    QVERIFY(offer().contains("error"));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.constFirst().constFirst().toString().startsWith(
            QStringLiteral("Виртуальная плата не может принять программу: прошивка ")));
    QCOMPARE(m_simulator->lastPid(), running);
    QVERIFY(processRuns(running));
    QCOMPARE(m_board->state(), VirtualBoard::State::Running);
}

void TestVirtualBoard::destructionEndsTheSimulator()
{
    m_simulator->print(StandInSimulator::ready()).install();
    QCOMPARE(offer(), (QJsonObject{{"ok", true}}));
    const qint64 pid = m_simulator->lastPid();
    QVERIFY(processRuns(pid));
    m_board.reset();
    // The process has two seconds to end, less than the five that the plain QTRY macros allow.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(pid), 2000);
}

QTEST_MAIN(TestVirtualBoard)
#include "tst_virtual_board.moc"
