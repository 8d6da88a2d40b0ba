#include "Excerpt.h"

#include <QtTest>

// How the simulator quotes a line it cannot use.
class TestSimulatorInput : public QObject
{
    Q_OBJECT

private slots:
    void excerptQuotesTheStartOfALine_data();
    void excerptQuotesTheStartOfALine();
};

void TestSimulatorInput::excerptQuotesTheStartOfALine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("quoted");
    const QByteArray full(64, 'x');
    QTest::newRow("short") << QByteArray("sonar 2 x") << QByteArray("sonar 2 x");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("as long as an excerpt") << full << full;
    QTest::newRow("a byte longer") << full + 'y' << full + "...";
    QTest::newRow("a megabyte") << QByteArray(1 << 20, 'x') << full + "...";
    QTest::newRow("terminal control")
            << QByteArray("\x1b[31mred\r\t") << QByteArray("\\x1b[31mred\\x0d\\x09");
    QTest::newRow("zero byte") << QByteArray("a\0b", 3) << QByteArray("a\\x00b");
    QTest::newRow("backslash") << QByteArray("a\\x41") << QByteArray("a\\x5cx41");
    QTest::newRow("beyond ASCII") << QByteArray("\xd0\x9f\x7f") << QByteArray("\\xd0\\x9f\\x7f");
    QTest::newRow("escapes counted by the line's bytes")
            << QByteArray(65, '\x01') << QByteArray("\\x01").repeated(64) + "...";
}

void TestSimulatorInput::excerptQuotesTheStartOfALine()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, quoted);
    QCOMPARE(QByteArray::fromStdString(excerpt({line.constData(), size_t(line.size())})), quoted);
}

QTEST_APPLESS_MAIN(TestSimulatorInput)
#include "tst_simulator_input.moc"
