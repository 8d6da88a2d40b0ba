/*
 * Feeds hand-written JSON events to BoardReport::fromJson and BoardPins::fromJson and checks the
 * fields that come out, for well-formed input and for values out of range. The later tests build
 * PinReading records by hand instead and check what the device functions make of them. Qt Test
 * runs a slot once for each row that the slot of the same name ending in _data adds.
 */
#include "base/virtualboard/BoardPins.h"
#include "base/virtualboard/BoardReport.h"
#include "base/virtualboard/DeviceReadings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {

// Text that is not valid JSON gives an empty object, so a slip in a literal shows up as wrong
// field values.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

PinReading pinWith(int dutyPermille, int pulseUs = 0)
{
    PinReading pin;
    pin.dutyPermille = dutyPermille;
    pin.pulseUs = pulseUs;
    return pin;
}

} // namespace

// What the simulator reports, read into the program's records, and what the devices do
// according to their pins.
class TestBoardReport : public QObject
{
    Q_OBJECT

private slots:
    void frameIsRead();
    void brokenFrameGivesSaneValues();
    void pinsOfTheReadyEvent();
    void pinsOfABrokenReadyEvent();
    void servoAngle_data();
    void servoAngle();
    void motorSpeed_data();
    void motorSpeed();
    void stepperDegrees_data();
    void stepperDegrees();
};

// A pin's row holds level, mode, duty, pulse, period and changedUs in that order, so
// 0,1,0,1471,20000,0 is a low pulled-up input with a pulse of 1471 µs every 20000 µs.
void TestBoardReport::frameIsRead()
{
    const BoardReport report = BoardReport::fromJson(
            json(R"({"event":"frame","time_us":12345678901,"state":"running","tx":3,"rx":1,)"
                 R"("pins":[[1,2,1000,0,0,500000],[0,1,0,1471,20000,0]],"steppers":[5,-7]})"));
    // The time needs more than 32 bits, so this fails if it is narrowed on the way.
    QCOMPARE(report.timeUs, Q_INT64_C(12345678901));
    QVERIFY(!report.halted);
    QCOMPARE(report.sent, 3);
    QCOMPARE(report.received, 1);
    QCOMPARE(report.pins.size(), 2);
    QCOMPARE(report.pin(0).mode, PinReading::Output);
    QCOMPARE(report.pin(0).changedUs, 500000);
    QCOMPARE(report.pin(1).mode, PinReading::PullUp);
    QVERIFY(report.pin(1).isInput());
    QCOMPARE(report.pin(1).pulseUs, 1471);
    QCOMPARE(report.pin(1).periodUs, 20000);
    QCOMPARE(report.steppers, (QVector<qint64>{5, -7}));
    // A pin the report does not have is an idle input.
    QCOMPARE(report.pin(40).level, 0);
    QVERIFY(report.pin(-1).isInput());
}

void TestBoardReport::brokenFrameGivesSaneValues()
{
    const BoardReport report = BoardReport::fromJson(
            json(R"({"time_us":-5,"state":"halted","pins":[[7,9,5000,-3,-1,-8],"x",[]]})"));
    QVERIFY(report.halted);
    QCOMPARE(report.timeUs, 0);
    // The string and the empty array still take up a place each, so a broken entry does not shift
    // the numbers of the pins after it.
    QCOMPARE(report.pins.size(), 3);
    // Values out of range are brought to the nearest limit: level 7 becomes 1, duty 5000 becomes
    // 1000 and a pulse of -3 becomes 0.
    QCOMPARE(report.pin(0).level, 1);
    QCOMPARE(report.pin(0).mode, PinReading::Output);
    QCOMPARE(report.pin(0).dutyPermille, 1000);
    QCOMPARE(report.pin(0).pulseUs, 0);
    QCOMPARE(report.pin(0).changedUs, 0);
    QCOMPARE(report.pin(1).level, 0);
    QCOMPARE(report.pin(2).mode, PinReading::Input);
}

void TestBoardReport::pinsOfTheReadyEvent()
{
    const BoardPins pins = BoardPins::fromJson(json(
            R"({"event":"ready","mcu":"atmega2560","pins":70,"analog_first":54,"analog_inputs":16,)"
            R"("pwm":[2,13,44]})"));
    QVERIFY(pins.isMega());
    QCOMPARE(pins.count, 70);
    // Sixteen inputs from pin 54 on end at pin 69, so both ends and the pin before them are tried.
    QVERIFY(pins.isAnalog(54));
    QVERIFY(pins.isAnalog(69));
    QVERIFY(!pins.isAnalog(53));
    QCOMPARE(pins.pwm, (QSet<int>{2, 13, 44}));
}

void TestBoardReport::pinsOfABrokenReadyEvent()
{
    const BoardPins pins = BoardPins::fromJson(
            json(R"({"mcu":"atmega328p","pins":5000,"analog_first":30,"analog_inputs":90})"));
    QVERIFY(!pins.isMega());
    // The count is capped at 100, and the analog inputs are cut to what is left after the first:
    // 100 - 30 = 70, not 90.
    QCOMPARE(pins.count, 100);
    QCOMPARE(pins.firstAnalog, 30);
    QCOMPARE(pins.analogInputs, 70);
}

void TestBoardReport::servoAngle_data()
{
    QTest::addColumn<int>("pulseUs");
    QTest::addColumn<int>("degrees");
    // Widths our Servo library sends, measured on the simulator.
    QTest::newRow("0°") << 543 << 0;
    // The widths lie on a straight line: 1856 µs span 180°, so 464 µs above 543 make 45°.
    QTest::newRow("45°") << 1007 << 45;
    QTest::newRow("90°") << 1471 << 90;
    QTest::newRow("180°") << 2399 << 180;
    QTest::newRow("a little beyond the range") << 2500 << 180;
    QTest::newRow("no pulses") << 0 << -1;
    QTest::newRow("some other signal") << 10000 << -1;
}

void TestBoardReport::servoAngle()
{
    QFETCH(int, pulseUs);
    QFETCH(int, degrees);
    // The leading :: picks the function under test, which the slot's name would hide. No angle at
    // all becomes -1, which no real angle equals.
    QCOMPARE(::servoAngle(pinWith(0, pulseUs)).value_or(-1), degrees);
}

void TestBoardReport::motorSpeed_data()
{
    QTest::addColumn<int>("forward");
    QTest::addColumn<int>("backward");
    QTest::addColumn<int>("percent");
    QTest::newRow("stopped") << 0 << 0 << 0;
    QTest::newRow("full speed forward") << 1000 << 0 << 100;
    // A duty on the backward pin makes the speed negative, and 78.4 % loses its fraction.
    QTest::newRow("setSpeed(-200)") << 0 << 784 << -78;
    QTest::newRow("half forward") << 501 << 0 << 50;
}

void TestBoardReport::motorSpeed()
{
    QFETCH(int, forward);
    QFETCH(int, backward);
    QTEST(motorSpeedPercent(pinWith(forward), pinWith(backward)), "percent");
}

void TestBoardReport::stepperDegrees_data()
{
    QTest::addColumn<qint64>("steps");
    QTest::addColumn<double>("degrees");
    QTest::newRow("none") << qint64(0) << 0.0;
    QTest::newRow("a quarter turn") << qint64(512) << 90.0;
    // A turn is 2048 steps, so 3072 steps make 540°, shown as 180°. Negative positions wrap into
    // the same circle.
    QTest::newRow("one turn and a half") << qint64(3072) << 180.0;
    QTest::newRow("backwards") << qint64(-512) << 270.0;
}

void TestBoardReport::stepperDegrees()
{
    QFETCH(qint64, steps);
    QTEST(::stepperDegrees(steps), "degrees");
}

QTEST_MAIN(TestBoardReport)
#include "tst_board_report.moc"
