/*
 * Checks ScaleFactors against a table of scales and screen widths, one object built per row and
 * its four public values compared with the expected ones.
 */
#include "base/core/ScaleFactors.h"

#include <QtTest>

class TestScaleFactors : public QObject
{
    Q_OBJECT

private slots:
    void factorsFollowScaleAndScreen_data();
    void factorsFollowScaleAndScreen();
};

void TestScaleFactors::factorsFollowScaleAndScreen_data()
{
    QTest::addColumn<double>("s");
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<double>("S");
    QTest::addColumn<int>("P");
    QTest::addColumn<int>("T");
    QTest::newRow("full hd") << 1.0 << 1920 << 1.0 << 360 << 50;
    QTest::newRow("4k") << 1.0 << 3840 << 1.536 << 548 << 50;
    QTest::newRow("small screen") << 1.0 << 1024 << 1.0 << 360 << 50;
    QTest::newRow("scaled") << 1.5 << 1920 << 1.5 << 540 << 75;
    // Both influences at once: 1.25 * 1.536 = 1.92 and 1.25 * 548 = 685, while 1.25 * 50 = 62.5 is
    // expected as 62.
    QTest::newRow("scaled 4k") << 1.25 << 3840 << 1.92 << 685 << 62;
}

void TestScaleFactors::factorsFollowScaleAndScreen()
{
    QFETCH(double, s);
    QFETCH(int, screenWidth);
    QFETCH(double, S);
    QFETCH(int, P);
    QFETCH(int, T);
    const ScaleFactors factors(s, screenWidth);
    QCOMPARE(factors.s, s);
    // QCOMPARE compares doubles with a relative tolerance, so a product such as 1.92 need not
    // match bit for bit.
    QCOMPARE(factors.S, S);
    QCOMPARE(factors.P, P);
    QCOMPARE(factors.T, T);
}

QTEST_MAIN(TestScaleFactors)
#include "tst_scale_factors.moc"
