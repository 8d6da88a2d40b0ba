#include "IntelHexText.h"
#include "base/virtualboard/BoardReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int timeoutMs = 10000;

// Hand-assembled instructions. Every firmware here ends waiting for ever with interrupts on
// (sei; rjmp .-2), which simavr does not take for a firmware that has finished.
const QVector<quint16> waitForEver{0x9478, 0xcfff};

QVector<quint16> firmware(const QVector<quint16> &words)
{
    return words + waitForEver;
}

// ldi r<reg>, value (r16 to r31)
quint16 ldi(int reg, quint8 value)
{
    return quint16(0xe000 | (value & 0xf0) << 4 | (reg - 16) << 4 | (value & 0x0f));
}

// ldi r30, lo8(z); ldi r31, hi8(z): the Z pointer.
QVector<quint16> loadZ(quint16 z)
{
    return {ldi(30, z & 0xff), ldi(31, z >> 8)};
}

// ldi r16, command; out SPMCSR, r16; spm: SPMEN with PGERS erases a page, with PGWRT writes
// the page buffer into one.
QVector<quint16> spm(quint8 command)
{
    return {ldi(16, command), 0xbf07, 0x95e8};
}
constexpr quint8 erasePage = 0x03;
constexpr quint8 writePage = 0x05;

// ldi r16, value; out RAMPZ, r16: the Mega's high byte of ELPM's and SPM's address.
QVector<quint16> setRampz(quint8 value)
{
    return {ldi(16, value), 0xbf0b};
}

// elpm r24, Z
const QVector<quint16> elpm{0x9186};
// ldi r16, 0xff; mov r0, r16: on a core without RAMPZ, simavr takes r0 for it.
const QVector<quint16> fillR0{ldi(16, 0xff), 0x2e00};

// The simulator of the run tree on a firmware file with the given text, told to run.
class SimulatorRun
{
public:
    SimulatorRun(const QByteArray &hexText,
                 const QString &mcu,
                 const QByteArray &bootloaderText = QByteArray())
    {
        QStringList arguments{QStringLiteral("--mcu"),
                              mcu,
                              QStringLiteral("--firmware"),
                              written(QStringLiteral("firmware.hex"), hexText)};
        if (!bootloaderText.isEmpty())
            arguments << QStringLiteral("--bootloader")
                      << written(QStringLiteral("bootloader.hex"), bootloaderText);
        m_process.start(QStringLiteral(ZOLVEX_RUN_DIR "/zolvex-simulator"), arguments);
        m_process.write("run\n");
    }
    ~SimulatorRun()
    {
        m_process.kill();
        m_process.waitForFinished(timeoutMs);
    }
    SimulatorRun(const SimulatorRun &) = delete;
    SimulatorRun &operator=(const SimulatorRun &) = delete;

    QProcess &process() { return m_process; }
    // The kinds of every event read so far.
    const QStringList &events() const { return m_events; }

    // The next event of this kind; empty when the simulator ends or stays silent first.
    QJsonObject next(const QString &event)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            while (m_process.canReadLine()) {
                const QJsonObject line = QJsonDocument::fromJson(m_process.readLine()).object();
                m_events.append(line.value(QLatin1String("event")).toString());
                if (m_events.constLast() == event)
                    return line;
            }
            if (m_process.state() == QProcess::NotRunning)
                return QJsonObject();
            m_process.waitForReadyRead(50);
        }
        return QJsonObject();
    }

    // Reads frames until the firmware has run this long; false when anything else came.
    bool runsFor(qint64 microseconds)
    {
        for (QJsonObject frame = next(QStringLiteral("frame")); !frame.isEmpty();
             frame = next(QStringLiteral("frame"))) {
            if (frame.value(QLatin1String("time_us")).toDouble() >= microseconds)
                return !m_events.contains(QStringLiteral("halted"));
        }
        return false;
    }

private:
    QString written(const QString &name, const QByteArray &text) const
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return path;
    }

    QTemporaryDir m_folder;
    QProcess m_process;
    QStringList m_events;
};

} // namespace

// The simulator on its own, on hand-assembled firmware and hand-made files: what it refuses
// to run, which firmware it stops, and how it ends.
class TestSimulator : public QObject
{
    Q_OBJECT

private slots:
    void damagedFileIsRefusedWithOneLine_data();
    void damagedFileIsRefusedWithOneLine();
    void filesAsToolchainsWriteThemRun_data();
    void filesAsToolchainsWriteThemRun();
    void firmwareReachingBeyondItsFlashIsStoppedAsCrashed_data();
    void firmwareReachingBeyondItsFlashIsStoppedAsCrashed();
    void firmwareWithinItsFlashRunsOn_data();
    void firmwareWithinItsFlashRunsOn();
    void stopAddressHoldsTheFirmwareUntilResumed();
    void readsAnswerWithTheDataMemory();
    void bootloaderStartsAndTellsWhatResetTheBoard();
    void flashReadsAnswerWithTheFirmware();
    void statusRegisterIsReadAsTheFirmwareLeftIt();
    void badReadsAreRefusedWithoutAnAnswer_data();
    void badReadsAreRefusedWithoutAnAnswer();
    void firmwarePollingTheSerialStatusKeepsRealTime();
    void closedInputEndsTheSimulatorCleanly();
    void commandsLeftAtTheCloseAreNotRun();
    void devicesBeyondWhatTheBoardHoldsAreRefused_data();
    void devicesBeyondWhatTheBoardHoldsAreRefused();
    void complaintsQuoteOnlyTheStartOfALine_data();
    void complaintsQuoteOnlyTheStartOfALine();
    void levelSeriesAreTakenOrRefusedWhole_data();
    void levelSeriesAreTakenOrRefusedWhole();
};

void TestSimulator::damagedFileIsRefusedWithOneLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("line");
    const QByteArray code(48, '\x11');
    const QByteArray first = hexRecord(0, 0, code.mid(0, 16)) + '\n';
    const QByteArray second = hexRecord(16, 0, code.mid(16, 16)) + '\n';
    const QByteArray third = hexRecord(32, 0, code.mid(32, 16)) + '\n';
    const QByteArray end = hexRecord(0, 1, QByteArray()) + '\n';
    QByteArray wrongSum = second;
    wrongSum[wrongSum.size() - 2] = wrongSum.at(wrongSum.size() - 2) == '0' ? '1' : '0';
    QByteArray claimsMore = first;
    claimsMore.replace(1, 2, "FF");
    QTest::newRow("wrong checksum in the middle")
            << first + wrongSum + third + end << "checksum" << 2;
    QTest::newRow("record that claims 255 bytes") << claimsMore + end << "length" << 1;
    QTest::newRow("record that holds more than it claims")
            << first.left(1) + "0F" + first.mid(3) + end << "length" << 1;
    QTest::newRow("data beyond the flash")
            << first + hexRecord(0, 4, QByteArray("\x00\x01", 2)) + '\n' + second + end
            << "beyond_flash" << 3;
    QTest::newRow("data across the end of the flash")
            << hexRecord(0x7ff8, 0, code.left(16)) + '\n' + end << "beyond_flash" << 1;
    QTest::newRow("cut short") << first + second << "no_end" << 0;
    QTest::newRow("empty") << QByteArray() << "no_end" << 0;
    QTest::newRow("not hex digits")
            << first + ":10001000GG" + second.mid(11) + end << "not_record" << 2;
    QTest::newRow("no colon") << second.mid(1) + end << "not_record" << 1;
    QTest::newRow("half a byte") << first.left(first.size() - 2) + '\n' + end << "not_record" << 1;
    QTest::newRow("unknown record type")
            << hexRecord(0, 7, code.left(4)) + '\n' + end << "not_record" << 1;
    QTest::newRow("end record with data") << first + hexRecord(0, 1, "\x01") + '\n'
                                          << "not_record" << 2;
    QTest::newRow("line longer than any record")
            << first + ':' + QByteArray(100000, '0') + '\n' + end << "not_record" << 2;
    QTest::newRow("zero bytes") << first + QByteArray(40, '\0') + '\n' + end << "not_record" << 2;
}

void TestSimulator::damagedFileIsRefusedWithOneLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    QFETCH(int, line);
    SimulatorRun run(text, QStringLiteral("atmega328p"));
    const QJsonObject error = run.next(QStringLiteral("error"));
    QCOMPARE(error.value("problem").toString(), problem);
    QCOMPARE(error.value("line").toInt(), line);
    QVERIFY(!error.value("message").toString().isEmpty());
    QVERIFY(run.process().waitForFinished(timeoutMs));
    QCOMPARE(run.process().exitCode(), 1);
    // Nothing of the file ran: the one line is all the simulator said.
    QVERIFY(run.next(QStringLiteral("frame")).isEmpty());
    QCOMPARE(run.events(), QStringList{"error"});
}

void TestSimulator::filesAsToolchainsWriteThemRun_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("mcu");
    const QByteArray code = intelHex(waitForEver);
    QTest::newRow("plain") << code << "atmega328p";
    QByteArray windows = code;
    QTest::newRow("Windows line breaks") << windows.replace("\n", "\r\n") << "atmega328p";
    QTest::newRow("without the last line break") << code.chopped(1) << "atmega328p";
    QTest::newRow("address and start records")
            << hexRecord(0, 2, QByteArray(2, '\0')) + '\n' + hexRecord(0, 4, QByteArray(2, '\0'))
                       + '\n' + hexRecord(0, 5, QByteArray(4, '\0')) + '\n' + code
            << "atmega328p";
    QTest::newRow("last bytes of the Mega's flash")
            << hexRecord(0, 4, QByteArray("\x00\x03", 2)) + '\n'
                       + hexRecord(0xfff0, 0, QByteArray(16, '\xff')) + '\n'
                       + hexRecord(0, 4, QByteArray(2, '\0')) + '\n' + code
            << "atmega2560";
}

void TestSimulator::filesAsToolchainsWriteThemRun()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, mcu);
    SimulatorRun run(text, mcu);
    QCOMPARE(run.next(QStringLiteral("ready")).value("mcu").toString(), mcu);
    QVERIFY(run.runsFor(100000));
}

void TestSimulator::firmwareReachingBeyondItsFlashIsStoppedAsCrashed_data()
{
    QTest::addColumn<QString>("mcu");
    QTest::addColumn<QVector<quint16>>("words");
    QTest::newRow("SPM erases a page beyond the Uno's 32 KiB")
            << "atmega328p" << firmware(loadZ(0xff00) + spm(erasePage));
    QTest::newRow("SPM writes a page beyond the Uno's 32 KiB")
            << "atmega328p" << firmware(loadZ(0x8000) + spm(writePage));
    QTest::newRow("SPM erases from the Uno's last byte on")
            << "atmega328p" << firmware(loadZ(0x7ffe) + spm(erasePage));
    QTest::newRow("ELPM with RAMPZ 0xff on the Mega")
            << "atmega2560" << firmware(setRampz(0xff) + loadZ(0) + elpm);
    QTest::newRow("SPM erases from the Mega's last byte on")
            << "atmega2560" << firmware(setRampz(0x03) + loadZ(0xfffe) + spm(erasePage));
}

void TestSimulator::firmwareReachingBeyondItsFlashIsStoppedAsCrashed()
{
    QFETCH(QString, mcu);
    QFETCH(QVector<quint16>, words);
    SimulatorRun run(intelHex(words), mcu);
    const QJsonObject halted = run.next(QStringLiteral("halted"));
    QCOMPARE(halted.value("crashed").toBool(), true);
    QVERIFY2(halted.value("reason").toString().contains("beyond the end of the flash"),
             qPrintable(halted.value("reason").toString()));
    // The simulator itself goes on: reset and stop still work.
    QVERIFY(!run.next(QStringLiteral("frame")).isEmpty());
    QCOMPARE(run.process().state(), QProcess::Running);
}

void TestSimulator::firmwareWithinItsFlashRunsOn_data()
{
    QTest::addColumn<QString>("mcu");
    QTest::addColumn<QVector<quint16>>("words");
    QTest::newRow("SPM erases the Uno's last page")
            << "atmega328p" << firmware(loadZ(0x7f80) + spm(erasePage));
    QTest::newRow("SPM writes the Mega's last page")
            << "atmega2560" << firmware(setRampz(0x03) + loadZ(0xff00) + spm(writePage));
    QTest::newRow("ELPM from the Mega's last byte")
            << "atmega2560" << firmware(setRampz(0x03) + loadZ(0xffff) + elpm);
    // Not an instruction of the Uno's core, but simavr runs it, with r0 above Z.
    QTest::newRow("ELPM on the Uno, 16 MiB away")
            << "atmega328p" << firmware(fillR0 + loadZ(0xffff) + elpm);
}

void TestSimulator::firmwareWithinItsFlashRunsOn()
{
    QFETCH(QString, mcu);
    QFETCH(QVector<quint16>, words);
    SimulatorRun run(intelHex(words), mcu);
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    QVERIFY2(run.runsFor(100000), qPrintable(run.events().join(' ')));
    QCOMPARE(run.process().state(), QProcess::Running);
}

namespace {

// ldi r16, 0x2a; sts 0x0100, r16; then waiting for ever, the rjmp at byte address 8.
const QVector<quint16> storesThenWaits = firmware({ldi(16, 0x2a), 0x9300, 0x0100});
constexpr int waitingAddress = 8;

} // namespace

void TestSimulator::stopAddressHoldsTheFirmwareUntilResumed()
{
    SimulatorRun run(intelHex(storesThenWaits), QStringLiteral("atmega328p"));
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    run.process().write("stop " + QByteArray::number(waitingAddress) + "\n");
    QJsonObject held = run.next(QStringLiteral("paused"));
    QCOMPARE(held.value(QLatin1String("pc")).toInt(), waitingAddress);
    // Held, its clock stands still; resumed, it runs one instruction and is held again at the
    // loop's next turn.
    const double heldAt
            = run.next(QStringLiteral("frame")).value(QLatin1String("time_us")).toDouble();
    QTest::qWait(100);
    QCOMPARE(run.next(QStringLiteral("frame")).value(QLatin1String("time_us")).toDouble(), heldAt);
    run.process().write("resume\n");
    held = run.next(QStringLiteral("paused"));
    QCOMPARE(held.value(QLatin1String("pc")).toInt(), waitingAddress);
    // Without stops it runs free until it is paused.
    run.process().write("stops-clear\nresume\n");
    QVERIFY(run.runsFor(heldAt + 100000));
    run.process().write("pause\n");
    QVERIFY(!run.next(QStringLiteral("paused")).isEmpty());
    QCOMPARE(run.process().state(), QProcess::Running);
}

void TestSimulator::readsAnswerWithTheDataMemory()
{
    SimulatorRun run(intelHex(storesThenWaits), QStringLiteral("atmega328p"));
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    QVERIFY(run.runsFor(1000));
    run.process().write("read 7 256 1 255 3\n");
    const QJsonObject memory = run.next(QStringLiteral("memory"));
    QCOMPARE(memory.value(QLatin1String("tag")).toInt(), 7);
    const QJsonArray ranges = memory.value(QLatin1String("ranges")).toArray();
    QCOMPARE(ranges.size(), 2);
    QCOMPARE(ranges.at(0).toArray().at(0).toInt(), 256);
    QCOMPARE(ranges.at(0).toArray().at(1).toString(), QStringLiteral("2a"));
    QCOMPARE(ranges.at(1).toArray().at(1).toString().mid(2, 2), QStringLiteral("2a"));
}

// A bootloader that keeps MCUSR (lds r16, 0x54; sts 0x0100, r16) and waits, in the Uno's
// 512-byte boot section, its waiting rjmp at byte 10; the firmware below it would store
// 0x2a there instead.
void TestSimulator::bootloaderStartsAndTellsWhatResetTheBoard()
{
    constexpr quint16 bootSection = 0x7e00;
    const QByteArray bootloader = intelHex(firmware({0x9100, 0x0054, 0x9300, 0x0100}), bootSection);
    SimulatorRun run(intelHex(storesThenWaits), QStringLiteral("atmega328p"), bootloader);
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    const auto resetFlags = [&run]() {
        run.process().write("read 1 256 1\n");
        return run.next(QStringLiteral("memory"))
                .value(QLatin1String("ranges"))
                .toArray()
                .at(0)
                .toArray()
                .at(1)
                .toString();
    };
    QVERIFY(run.runsFor(1000));
    // PORF: the power came on.
    QCOMPARE(resetFlags(), QStringLiteral("01"));
    run.process().write("reset\n");
    QVERIFY(run.runsFor(1000));
    // EXTRF: the reset line, pulled by the button or the serial port.
    QCOMPARE(resetFlags(), QStringLiteral("02"));
    run.process().write("pause\n");
    QCOMPARE(run.next(QStringLiteral("paused")).value(QLatin1String("pc")).toInt(),
             bootSection + 10);
}

void TestSimulator::flashReadsAnswerWithTheFirmware()
{
    SimulatorRun run(intelHex(storesThenWaits), QStringLiteral("atmega328p"));
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    // The store's two words, and the last word of the flash, which the file leaves erased.
    run.process().write("read-flash 5 2 4 32766 2\n");
    const QJsonObject memory = run.next(QStringLiteral("memory"));
    QCOMPARE(memory.value(QLatin1String("tag")).toInt(), 5);
    const QJsonArray ranges = memory.value(QLatin1String("ranges")).toArray();
    QCOMPARE(ranges.size(), 2);
    QCOMPARE(ranges.at(0).toArray().at(0).toInt(), 2);
    QCOMPARE(ranges.at(0).toArray().at(1).toString(), QStringLiteral("00930001"));
    QCOMPARE(ranges.at(1).toArray().at(0).toInt(), 32766);
    QCOMPARE(ranges.at(1).toArray().at(1).toString(), QStringLiteral("ffff"));
}

// The firmware waits with interrupts on (SEI), which leaves the status register's byte in
// the data memory as it was.
void TestSimulator::statusRegisterIsReadAsTheFirmwareLeftIt()
{
    SimulatorRun run(intelHex(storesThenWaits), QStringLiteral("atmega328p"));
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    QVERIFY(run.runsFor(1000));
    run.process().write("read 7 95 1\n");
    const QJsonArray ranges
            = run.next(QStringLiteral("memory")).value(QLatin1String("ranges")).toArray();
    QCOMPARE(ranges.size(), 1);
    const QByteArray status
            = QByteArray::fromHex(ranges.at(0).toArray().at(1).toString().toLatin1());
    QCOMPARE(status.size(), 1);
    QVERIFY(quint8(status.at(0)) & 0x80);
}

void TestSimulator::badReadsAreRefusedWithoutAnAnswer_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::newRow("beyond the data memory") << QByteArray("read 1 2303 2");
    QTest::newRow("negative address") << QByteArray("read 1 -1 1");
    QTest::newRow("negative length") << QByteArray("read 1 256 -4");
    QTest::newRow("address without length") << QByteArray("read 1 256");
    QTest::newRow("no tag") << QByteArray("read");
    QTest::newRow("more than any program has") << QByteArray("read 1 256 1500 256 1500 256 1500");
    QTest::newRow("lengths that overflow when added")
            << QByteArray("read 1 256 100 256 2147483647");
    QTest::newRow("letters") << QByteArray("read 1 x 1");
    QTest::newRow("number too big") << QByteArray("read 1 99999999999 1");
    QTest::newRow("stop at letters") << QByteArray("stop 8 x");
    QTest::newRow("beyond the flash") << QByteArray("read-flash 1 32767 2");
    QTest::newRow("flash read without a tag") << QByteArray("read-flash");
    QTest::newRow("more flash than any read has") << QByteArray("read-flash 1 0 4097");
}

void TestSimulator::badReadsAreRefusedWithoutAnAnswer()
{
    QFETCH(QByteArray, command);
    SimulatorRun run(intelHex(storesThenWaits), QStringLiteral("atmega328p"));
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    run.process().write(command + "\nread 9 256 1\n");
    // The good read after it is the first answer: the bad one got none.
    QCOMPARE(run.next(QStringLiteral("memory")).value(QLatin1String("tag")).toInt(), 9);
    QVERIFY(!run.events().contains(QStringLiteral("paused")));
    QVERIFY(run.runsFor(100000));
    QCOMPARE(run.process().state(), QProcess::Running);
}

namespace {

// lds r16, UCSR0A eight times, then rjmp back to the first: a read every 2.25 cycles, as a
// firmware waiting for a byte to come or to go reads it.
QVector<quint16> pollSerialStatus()
{
    QVector<quint16> words;
    for (int i = 0; i < 8; ++i)
        words << 0x9100 << 0x00c0;
    return words << 0xcfef;
}

} // namespace

// A firmware that waits on the serial line runs in step with the wall clock like any other.
// A core that slept even a microsecond on each of these reads would reach less than a seventh
// of the wall time, however fast the machine.
void TestSimulator::firmwarePollingTheSerialStatusKeepsRealTime()
{
    SimulatorRun run(intelHex(pollSerialStatus()), QStringLiteral("atmega328p"));
    const QJsonObject first = run.next(QStringLiteral("frame"));
    QVERIFY(!first.isEmpty());
    QElapsedTimer wall;
    wall.start();
    QJsonObject last = first;
    while (wall.elapsed() < 1500 && !last.isEmpty())
        last = run.next(QStringLiteral("frame"));
    const double simulatedUs = last.value(QLatin1String("time_us")).toDouble()
                               - first.value(QLatin1String("time_us")).toDouble();
    const double wallUs = double(wall.nsecsElapsed()) / 1000;
    QVERIFY2(simulatedUs > wallUs / 2,
             qPrintable(QStringLiteral("%1 µs simulated in %2 µs").arg(simulatedUs).arg(wallUs)));
}

// The program kills its simulator, so only a closed input lets the sanitizers see how the
// simulator ends: without a leak report, with status 0.
void TestSimulator::closedInputEndsTheSimulatorCleanly()
{
    SimulatorRun run(intelHex(waitForEver), QStringLiteral("atmega328p"));
    QVERIFY(run.runsFor(10000));
    run.process().closeWriteChannel();
    QVERIFY(run.process().waitForFinished(timeoutMs));
    const QByteArray errors = run.process().readAllStandardError();
    QVERIFY2(run.process().exitStatus() == QProcess::NormalExit && run.process().exitCode() == 0,
             errors.constData());
    QVERIFY2(!errors.contains("Sanitizer"), errors.constData());
}

// Commands still in the pipe when the program closes it were for a program that has gone:
// the simulator ends without running them, however many they are.
void TestSimulator::commandsLeftAtTheCloseAreNotRun()
{
    SimulatorRun run(intelHex(waitForEver), QStringLiteral("atmega328p"));
    QVERIFY(run.runsFor(10000));
    // Held still, so that all of them are in the pipe before it is closed: 60 000 bytes, less
    // than a pipe holds.
    const auto pid = pid_t(run.process().processId());
    ::kill(pid, SIGSTOP);
    constexpr int left = 10000;
    run.process().write(QByteArray("pause\n").repeated(left));
    QVERIFY(run.process().waitForBytesWritten(timeoutMs));
    run.process().closeWriteChannel();
    ::kill(pid, SIGCONT);
    QVERIFY(run.process().waitForFinished(timeoutMs));
    QCOMPARE(run.process().exitCode(), 0);
    // At most the buffer full that it may have read just before it saw the close.
    const int answered = run.process().readAllStandardOutput().count("\"paused\"");
    QVERIFY2(answered < left / 10, qPrintable(QString::number(answered)));
}

void TestSimulator::devicesBeyondWhatTheBoardHoldsAreRefused_data()
{
    QTest::addColumn<QString>("mcu");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("steppers");
    QTest::newRow("sonars on an Uno") << "atmega328p" << QByteArray("sonar 2 3") << 20 << 0;
    QTest::newRow("steppers on an Uno")
            << "atmega328p" << QByteArray("stepper 8 9 10 11") << 20 << 20;
    QTest::newRow("sonars on a Mega") << "atmega2560" << QByteArray("sonar 22 23") << 70 << 0;
    QTest::newRow("steppers on a Mega")
            << "atmega2560" << QByteArray("stepper 22 23 24 25") << 70 << 70;
}

void TestSimulator::devicesBeyondWhatTheBoardHoldsAreRefused()
{
    QFETCH(QString, mcu);
    QFETCH(QByteArray, command);
    QFETCH(int, room);
    QFETCH(int, steppers);
    constexpr int tooMany = 3;
    SimulatorRun run(intelHex(waitForEver), mcu);
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    run.process().write((command + '\n').repeated(room + tooMany) + "read 9 256 1\n");
    QVERIFY(!run.next(QStringLiteral("memory")).isEmpty());
    const QJsonObject frame = run.next(QStringLiteral("frame"));
    QCOMPARE(frame.value(QLatin1String("steppers")).toArray().size(), steppers);
    run.process().closeWriteChannel();
    QVERIFY(run.process().waitForFinished(timeoutMs));
    const QByteArray errors = run.process().readAllStandardError();
    QCOMPARE(errors.count(command.left(command.indexOf(' ')) + " refused"), tooMany);
}

void TestSimulator::complaintsQuoteOnlyTheStartOfALine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("not understood") << "bogus " + QByteArray(4000, 'x');
    QTest::newRow("longer than any command") << "bogus " + QByteArray(100000, 'x');
    QTest::newRow("numbers that are no numbers") << "level 2 " + QByteArray(4000, '9');
}

// A line of rubbish is told of on standard error, where the program logs it: a line of its
// own that shows how the rubbish starts, not all of it.
void TestSimulator::complaintsQuoteOnlyTheStartOfALine()
{
    QFETCH(QByteArray, line);
    SimulatorRun run(intelHex(waitForEver), QStringLiteral("atmega328p"));
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    run.process().write(line + "\nread 9 256 1\n");
    QVERIFY(!run.next(QStringLiteral("memory")).isEmpty());
    run.process().closeWriteChannel();
    QVERIFY(run.process().waitForFinished(timeoutMs));
    QByteArrayList complaints;
    for (const QByteArray &said : run.process().readAllStandardError().split('\n')) {
        if (said.startsWith("zolvex-simulator: "))
            complaints.append(said);
    }
    QCOMPARE(complaints.size(), 1);
    QVERIFY2(complaints.at(0).contains(line.left(16)), complaints.at(0).left(200).constData());
    QVERIFY2(complaints.at(0).size() < 160, complaints.at(0).left(200).constData());
}

void TestSimulator::levelSeriesAreTakenOrRefusedWhole_data()
{
    QTest::addColumn<QByteArray>("series");
    QTest::addColumn<int>("level"); // pin 2's at the end
    QTest::addColumn<bool>("refused");
    QTest::newRow("settling low") << QByteArray("levels 2 0 0 100 1 200 0") << 0 << false;
    QTest::newRow("out of order") << QByteArray("levels 2 0 0 500 1 100 0") << 1 << true;
    QTest::newRow("a level neither 0 nor 1") << QByteArray("levels 2 0 0 100 2") << 1 << true;
    QTest::newRow("a time without its level") << QByteArray("levels 2 0 0 100") << 1 << true;
    QTest::newRow("no levels") << QByteArray("levels 2") << 1 << true;
    QTest::newRow("a time before now") << QByteArray("levels 2 -5 0") << 1 << true;
    QTest::newRow("a pin beyond the board") << QByteArray("levels 99 0 0") << 1 << true;
}

// A series of levels is taken whole or refused whole, with one line said: a pin never
// keeps half of one.
void TestSimulator::levelSeriesAreTakenOrRefusedWhole()
{
    QFETCH(QByteArray, series);
    QFETCH(int, level);
    QFETCH(bool, refused);
    SimulatorRun run(intelHex(waitForEver), QStringLiteral("atmega328p"));
    QVERIFY(!run.next(QStringLiteral("ready")).isEmpty());
    run.process().write("level 2 1\n" + series + "\n");
    const qint64 asked = BoardReport::fromJson(run.next(QStringLiteral("frame"))).timeUs;
    BoardReport report;
    do {
        report = BoardReport::fromJson(run.next(QStringLiteral("frame")));
    } while (report.timeUs < asked + 10000 && !report.pins.isEmpty());
    QVERIFY(report.pins.size() > 2);
    QCOMPARE(report.pin(2).level, level);
    run.process().closeWriteChannel();
    QVERIFY(run.process().waitForFinished(timeoutMs));
    const QByteArray errors = run.process().readAllStandardError();
    QCOMPARE(errors.count("zolvex-simulator: levels"), refused ? 1 : 0);
}

QTEST_MAIN(TestSimulator)
#include "tst_simulator.moc"
