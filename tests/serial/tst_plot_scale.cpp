/*
 * Checks the free functions that lay out a plot's axes. axisTicks() picks a round step and the
 * marks inside a range, valueAxisRange() widens a range until both ends fall on marks, and
 * tickText() writes a mark as text. The number passed as most limits the steps, not the marks, so
 * there may be one mark more.
 */
#include "base/serial/PlotScale.h"

#include <QtTest>

using Range = std::pair<double, double>;
// Lets a test data column hold a Range. The alias is needed here, because the comma in
// std::pair<double, double> would split the macro's argument in two.
Q_DECLARE_METATYPE(Range)

// The marks and ranges of the plot's axes.
class TestPlotScale : public QObject
{
    Q_OBJECT

private slots:
    void ticksAreRoundNumbers_data();
    void ticksAreRoundNumbers();
    void markAtZeroHasNoSign();
    void valueAxisRangeEndsOnMarks_data();
    void valueAxisRangeEndsOnMarks();
    void marksAreShort_data();
    void marksAreShort();
};

void TestPlotScale::ticksAreRoundNumbers_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("most");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("decimals");

    QTest::newRow("steps of two") << 0.0 << 10.0 << 5 << 0.0 << 2.0 << 6 << 0;
    // 499 over 5 steps is 99.8 each, rounded up to 100. The first multiple of 100 inside the range
    // is 100 itself, so the marks run from 100 to 500.
    QTest::newRow("the lines shown") << 1.0 << 500.0 << 5 << 100.0 << 100.0 << 5 << 0;
    QTest::newRow("halves") << -1.0 << 1.0 << 4 << -1.0 << 0.5 << 5 << 1;
    QTest::newRow("thousandths") << 0.001 << 0.009 << 4 << 0.002 << 0.002 << 4 << 3;
    QTest::newRow("first mark inside") << 37.0 << 43.0 << 3 << 38.0 << 2.0 << 3 << 0;
    QTest::newRow("tenths, many marks") << 1.0 << 3.0 << 10 << 1.0 << 0.2 << 11 << 1;
    QTest::newRow("fives") << 0.0 << 20.0 << 4 << 0.0 << 5.0 << 5 << 0;
    QTest::newRow("largest values") << -1e15 << 1e15 << 4 << -1e15 << 5e14 << 5 << 0;
    QTest::newRow("no room asked for") << 0.0 << 10.0 << 0 << 0.0 << 10.0 << 2 << 0;
    // A range without length, or one upside down as below, gives no marks but still a step of 1,
    // not 0.
    QTest::newRow("empty range") << 5.0 << 5.0 << 5 << 0.0 << 1.0 << 0 << 0;
    QTest::newRow("upside down") << 10.0 << 0.0 << 5 << 0.0 << 1.0 << 0 << 0;
}

void TestPlotScale::ticksAreRoundNumbers()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, most);
    const AxisTicks ticks = axisTicks(low, high, most);
    QTEST(ticks.first, "first");
    QTEST(ticks.step, "step");
    QTEST(ticks.count, "count");
    QTEST(ticks.decimals, "decimals");
    // A row of steps has a mark at both ends, hence the one more; asking for no steps counts as
    // asking for one.
    QVERIFY(ticks.count <= std::max(1, most) + 1);
}

void TestPlotScale::markAtZeroHasNoSign()
{
    const AxisTicks ticks = axisTicks(-0.6, 0.6, 6);
    QCOMPARE(ticks.step, 0.2);
    // The marks run -0.6, -0.4, -0.2, 0, so index 3 is zero. A rounding remainder just below zero
    // could otherwise print as -0.0.
    QCOMPARE(tickText(ticks.value(3), ticks.decimals), QStringLiteral("0.0"));
    QCOMPARE(tickText(ticks.value(4), ticks.decimals), QStringLiteral("0.2"));
}

void TestPlotScale::valueAxisRangeEndsOnMarks_data()
{
    QTest::addColumn<Range>("values");
    QTest::addColumn<int>("most");
    QTest::addColumn<Range>("range");

    QTest::newRow("already round") << Range(0, 10) << 5 << Range(0, 10);
    QTest::newRow("a counter") << Range(1, 500) << 5 << Range(0, 500);
    // 45.8 over 5 steps is 9.16 each, so the step is 10 and the ends move outwards to -10 and 50.
    QTest::newRow("around zero") << Range(-3.7, 42.1) << 5 << Range(-10, 50);
    // A single value has no width, so room is made around it. The expected ends fit a tenth of the
    // value on either side: 37.8 to 46.2, a step of 2, then outwards to 36 and 48.
    QTest::newRow("a constant") << Range(42, 42) << 5 << Range(36, 48);
    QTest::newRow("zero alone") << Range(0, 0) << 5 << Range(-1, 1);
    QTest::newRow("a negative constant") << Range(-1000, -1000) << 5 << Range(-1100, -900);
    // Values this close count as one. A tenth of 0.5 would be very little room, and the expected
    // range has 1 on either side.
    QTest::newRow("a rounding apart") << Range(0.5, 0.5 + 1e-12) << 5 << Range(-0.5, 1.5);
    QTest::newRow("denormal numbers") << Range(1e-320, 2e-320) << 5 << Range(-1, 1);
    QTest::newRow("largest values") << Range(-1e15, 1e15) << 4 << Range(-1e15, 1e15);
}

void TestPlotScale::valueAxisRangeEndsOnMarks()
{
    QFETCH(Range, values);
    QFETCH(int, most);
    QTEST(valueAxisRange(values, most), "range");
}

void TestPlotScale::marksAreShort_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 0.0 << 0 << "0";
    QTest::newRow("half") << -0.5 << 1 << "-0.5";
    QTest::newRow("thousandths") << 0.002 << 3 << "0.002";
    QTest::newRow("million") << 1234567.0 << 0 << "1234567";
    QTest::newRow("largest") << 1e15 << 0 << "1e+15";
    // The decimals apply to plain notation only: with an exponent the 2.5 keeps its fraction
    // although 0 decimals are asked for.
    QTest::newRow("large negative") << -2.5e7 << 0 << "-2.5e+07";
}

void TestPlotScale::marksAreShort()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QTEST(tickText(value, decimals), "text");
}

QTEST_MAIN(TestPlotScale)
#include "tst_plot_scale.moc"
