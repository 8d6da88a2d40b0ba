/*
 * Checks the two halves of ProgramSize: find(), which takes the used and the maximum bytes from a
 * build's output, and grouped(), which writes a byte count with the separators of the default
 * locale. Each has a data function with rows of input and expected result. Rows without a complete
 * size report expect find() to return an empty optional.
 */
#include "CapturedRun.h"

#include "base/firmware/ProgramSize.h"

#include <QtTest>

// The size report of a build, read from what the toolchain prints, and the numbers as the
// student reads them.
class TestProgramSize : public QObject
{
    Q_OBJECT

private slots:
    void sizeIsFoundInTheBuildsOutput_data();
    void sizeIsFoundInTheBuildsOutput();
    void bytesAreGroupedInThrees_data();
    void bytesAreGroupedInThrees();
};

void TestProgramSize::sizeIsFoundInTheBuildsOutput_data()
{
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("found");
    // The columns are qint64, and Qt Test insists that the streamed value has exactly the column's
    // type; hence the ll on the numbers.
    QTest::addColumn<qint64>("used");
    QTest::addColumn<qint64>("maximum");
    QTest::newRow("a captured build for the Uno")
            << capturedRun("success") << true << 664ll << 32256ll;
    // Two lines here have a maximum. The result must be 32256 from the line on program storage,
    // not 2048 from the one on variables.
    QTest::newRow("the size check's chunk")
            << QByteArray("Checking size\r\nSketch uses 2446 bytes (7%) of program storage "
                          "space. Maximum is 32256 bytes.\r\nGlobal variables use 184 bytes (8%) "
                          "of dynamic memory, leaving 1864 bytes for local variables. Maximum is "
                          "2048 bytes.\r\n")
            << true << 2446ll << 32256ll;
    QTest::newRow("a Mega") << QByteArray(
            "Sketch uses 253952 bytes (100%) of program storage space. Maximum is "
            "253952 bytes.\r\n")
                            << true << 253952ll << 253952ll;
    QTest::newRow("the marker alone") << QByteArray("Checking size\r\n") << false << 0ll << 0ll;
    // The first line lacks its maximum and the second has one; the two must not be combined into
    // 664 of 2048.
    QTest::newRow("no maximum on the line")
            << QByteArray("Sketch uses 664 bytes\r\nGlobal variables use 13 bytes. Maximum is "
                          "2048 bytes.\r\n")
            << false << 0ll << 0ll;
}

void TestProgramSize::sizeIsFoundInTheBuildsOutput()
{
    QFETCH(QByteArray, output);
    QFETCH(bool, found);
    const std::optional<ProgramSize> size = ProgramSize::find(output);
    QCOMPARE(bool(size), found);
    // Rows without a size end here, so the zeros in their number columns are never compared.
    if (!size)
        return;
    QTEST(size->used, "used");
    QTEST(size->maximum, "maximum");
}

void TestProgramSize::bytesAreGroupedInThrees_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("shown");
    // Russian groups digits with a no-break space, so 2446 is "2", U+00A0, "446"; an ordinary
    // blank would not compare equal.
    const QString gap(QChar(0x00A0));
    QTest::newRow("0") << "ru_RU" << 0ll << "0";
    QTest::newRow("664") << "ru_RU" << 664ll << "664";
    QTest::newRow("2446") << "ru_RU" << 2446ll << "2" + gap + "446";
    QTest::newRow("32256") << "ru_RU" << 32256ll << "32" + gap + "256";
    QTest::newRow("253952") << "ru_RU" << 253952ll << "253" + gap + "952";
    QTest::newRow("1048576") << "ru_RU" << 1048576ll << "1" + gap + "048" + gap + "576";
    QTest::newRow("2446 in English") << "en_GB" << 2446ll << "2,446";
    QTest::newRow("1048576 in English") << "en_GB" << 1048576ll << "1,048,576";
}

void TestProgramSize::bytesAreGroupedInThrees()
{
    QFETCH(QString, locale);
    QFETCH(qint64, bytes);
    // grouped() takes no locale, so the default has to be switched for the call. It is restored
    // before the check, because a failing QTEST returns at once and would leave the row's locale
    // in force.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const QString shown = ProgramSize::grouped(bytes);
    QLocale::setDefault(before);
    QTEST(shown, "shown");
}

QTEST_MAIN(TestProgramSize)
#include "tst_program_size.moc"
