/*
 * Checks LineWrapper by feeding it text in pieces and comparing what each call to wrap() returns.
 * The wrapper keeps its place in the current line between calls, so one object must take a row's
 * arrivals in order. A table of rows covers the breaking rules with a limit of 4, and a long run
 * checks that the count stays right over an hour of text.
 */
#include "base/serial/LineWrapper.h"

#include <QtTest>

// The text a board prints, broken into lines no longer than the longest.
class TestLineWrapper : public QObject
{
    Q_OBJECT

private slots:
    void breaksOnlyLinesBeyondTheLongest_data();
    void breaksOnlyLinesBeyondTheLongest();
    void anHourWithoutLineEndsGivesLinesOfTheLongest();
};

void TestLineWrapper::breaksOnlyLinesBeyondTheLongest_data()
{
    QTest::addColumn<QStringList>("arrivals");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("short lines as they are") << QStringList{"ab\ncd\n"} << QStringList{"ab\ncd\n"};
    QTest::newRow("a line of the longest as it is")
            << QStringList{"abcd\nef"} << QStringList{"abcd\nef"};
    QTest::newRow("a longer line broken")
            << QStringList{"abcdefghij"} << QStringList{"abcd\nefgh\nij"};
    QTest::newRow("counted across arrivals")
            << QStringList{"ab", "cdef", "g"} << QStringList{"ab", "cd\nef", "g"};
    // A full line is left open: the break goes in front of the fifth character once it comes, so
    // text that ends exactly at the limit gains no line end.
    QTest::newRow("broken where the next arrival begins")
            << QStringList{"abcd", "e"} << QStringList{"abcd", "\ne"};
    QTest::newRow("a line feed starts the count again")
            << QStringList{"abc\ndefgh"} << QStringList{"abc\ndefg\nh"};
    QTest::newRow("a carriage return starts the count again")
            << QStringList{"abc\r\nde", "fgh"} << QStringList{"abc\r\nde", "fg\nh"};
    // The emoji takes two UTF-16 units, the fourth and fifth of the line. The break must come
    // after both, since half a pair is no valid character.
    QTest::newRow("a character of two halves kept whole")
            << QStringList{"abc😀d"} << QStringList{"abc😀\nd"};
    QTest::newRow("Cyrillic counted by characters")
            << QStringList{"приветмир"} << QStringList{"прив\nетми\nр"};
}

void TestLineWrapper::breaksOnlyLinesBeyondTheLongest()
{
    QFETCH(QStringList, arrivals);
    QFETCH(QStringList, shown);
    LineWrapper wrapper(4);
    for (int i = 0; i < arrivals.size(); ++i)
        QCOMPARE(wrapper.wrap(arrivals.at(i)), shown.at(i));
}

// At 115 200 baud, in arrivals of 64 bytes.
void TestLineWrapper::anHourWithoutLineEndsGivesLinesOfTheLongest()
{
    constexpr int longest = 1024;
    constexpr qint64 total = 11520LL * 3600;
    LineWrapper wrapper(longest);
    const QString arrival(64, QLatin1Char('x'));
    qint64 lineEnds = 0;
    for (qint64 fed = 0; fed < total; fed += arrival.size()) {
        const QString shown = wrapper.wrap(arrival);
        lineEnds += shown.count(QLatin1Char('\n'));
        QVERIFY(wrapper.lineLength() <= longest);
    }
    // 41 472 000 characters fill exactly 40 500 lines of 1024. Nothing follows the last full line
    // to force a break, hence the minus one: 40 499 line ends, and a current line of 1024.
    QCOMPARE(lineEnds, (total - 1) / longest);
    QCOMPARE(wrapper.lineLength(), int(total - lineEnds * longest));
}

QTEST_APPLESS_MAIN(TestLineWrapper)
#include "tst_line_wrapper.moc"
