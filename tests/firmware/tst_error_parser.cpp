/*
 * Feeds captured and handwritten compiler output to ErrorParserGCC and compares the records it
 * lists, field by field, with the expected ones. The data function pairs each output with its
 * records, and the test function of the same name parses it with a fresh parser per row. Both
 * sides go through texts() first, so a mismatch is reported as readable text. Two further tests
 * cover a second parse() on the same parser and the text of a single record.
 */
#include "base/firmware/ErrorParserGCC.h"

#include <QtTest>

// Test data columns keep their values in QVariant, which needs the type declared; a QList of a
// declared type is then known as well.
Q_DECLARE_METATYPE(SourceCodeError)

namespace {

// The captures were made with the sketch at this path.
const QString sketch = QStringLiteral("/tmp/cap/ZolvexStudio/sketch.ino");
// A context keeps the line break after the header and one blank, but not the colon that ends the
// header in the output.
const QString inSetup = QStringLiteral("In function 'void setup()'\r\n ");
const QString inBlink = QStringLiteral("In function 'void blink()'\r\n ");
const QString inBlinkInt = QStringLiteral("In function 'void blink(int)'\r\n ");
// Errors outside any function have no function header to name.
const QString outside = QStringLiteral("\r\n ");

// A fixture that cannot be opened gives an empty string, so rows that expect records then fail on
// the comparison.
QString capture(const QString &name)
{
    QFile file(QStringLiteral(ZOLVEX_FIXTURES "/compiler/%1.txt").arg(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

SourceCodeError record(int line, int column, const QString &context, const QString &message)
{
    return {sketch, line, column, context, message};
}

// Joins a record's fields with bars: the end of one may read "sketch.ino|9|5|", then the context
// and the message. These last two go in with one arg() call, so a percent sign in the context is
// not taken for a placeholder.
QStringList texts(const QList<SourceCodeError> &errors)
{
    QStringList result;
    for (const SourceCodeError &error : errors)
        result.append(QStringLiteral("%1|%2|%3|%4|%5")
                              .arg(error.fileName)
                              .arg(error.line)
                              .arg(error.column)
                              .arg(error.context, error.message));
    return result;
}

} // namespace

class TestErrorParser : public QObject
{
    Q_OBJECT

private slots:
    void parsesCompilerOutput_data();
    void parsesCompilerOutput();
    void parseReplacesTheRecords();
    void toStringFormat();
};

void TestErrorParser::parsesCompilerOutput_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QList<SourceCodeError>>("expected");

    const SourceCodeError undeclaredY = record(9, 5, inSetup, "'y' was not declared in this scope");
    QTest::newRow("error in a function") << capture("in_function") << QList{undeclaredY};
    QTest::newRow("worked example")
            << QStringLiteral("C:\\build\\sketch.ino: In function 'void setup()':\r\n"
                              "C:\\build\\sketch.ino:9:5: error: 'y' was not declared in this "
                              "scope\r\n     y = 0;\r\n     ^\r\n")
            << QList{SourceCodeError{"C:\\build\\sketch.ino",
                                     9,
                                     5,
                                     inSetup,
                                     "'y' was not declared in this scope"}};
    // Every error once, in the context of the function header above it.
    QTest::newRow("several errors in two functions")
            << capture("several_errors")
            << QList{undeclaredY,
                     record(10, 9, inSetup, "'z' was not declared in this scope"),
                     record(11, 11, inSetup, "expected primary-expression before ';' token"),
                     record(15, 18, inBlink, "'w' was not declared in this scope")};
    // The first error has no header above it; the header that follows belongs to the second record
    // alone.
    QTest::newRow("global error before a function")
            << capture("global_and_function")
            << QList{record(7, 9, outside, "'q' was not declared in this scope"), undeclaredY};
    QTest::newRow("errors in global declarations only")
            << capture("global_declaration")
            << QList{record(7, 9, outside, "'q' was not declared in this scope"),
                     record(13, 1, outside, "expected initializer before 'void'")};
    // One error line per byte of the character, without source lines; the errors after
    // them, and after the function headers, are all listed.
    QTest::newRow("stray characters")
            << capture("stray_characters")
            << QList{record(5, 5, outside, "stray '\\342' in program"),
                     record(5, 5, outside, "stray '\\204' in program"),
                     record(5, 5, outside, "stray '\\226' in program"),
                     record(10, 27, outside, "stray '@' in program"),
                     record(5, 15, inSetup, "expected ';' before numeric constant"),
                     record(11, 5, inBlinkInt, "'y' was not declared in this scope")};
    // The word in front of "error: " ends up in the context, so a fatal error is told by "fatal "
    // there, and the message starts after the colon.
    QTest::newRow("missing header")
            << capture("missing_header")
            << QList{SourceCodeError{sketch,
                                     7,
                                     22,
                                     QStringLiteral("\r\n fatal "),
                                     "Missing.h: No such file or directory"}};
    // Warnings, one of them with "error: " in its text, are not errors.
    QTest::newRow("warnings beside an error")
            << capture("warnings")
            << QList{record(8, 5, inSetup, "'q' was not declared in this scope")};
    QTest::newRow("no errors") << capture("success") << QList<SourceCodeError>();
    // The same capture gives one record in the first row, where lines end in \r\n. With \n alone
    // nothing is recognised.
    QString loneLineFeeds = capture("in_function");
    loneLineFeeds.remove(QLatin1Char('\r'));
    QTest::newRow("lone line feeds") << loneLineFeeds << QList<SourceCodeError>();
    const QString output = capture("in_function");
    // Cutting right behind this line break drops the source line and the caret, which the record
    // does not need.
    const QString errorLine = QStringLiteral("scope\r\n");
    QTest::newRow("output ends after the error line")
            << output.left(output.indexOf(errorLine) + errorLine.size()) << QList{undeclaredY};
}

void TestErrorParser::parsesCompilerOutput()
{
    QFETCH(QString, output);
    QFETCH(QList<SourceCodeError>, expected);
    ErrorParserGCC parser;
    parser.parse(output);
    QCOMPARE(texts(parser.errors()), texts(expected));
}

void TestErrorParser::parseReplacesTheRecords()
{
    // One parser serves both calls: the four records of the first must be gone after an output
    // without errors.
    ErrorParserGCC parser;
    parser.parse(capture("several_errors"));
    QCOMPARE(parser.errors().size(), 4);
    parser.parse(capture("success"));
    QVERIFY(parser.errors().isEmpty());
}

void TestErrorParser::toStringFormat()
{
    ErrorParserGCC parser;
    parser.parse(capture("in_function"));
    QCOMPARE(parser.errors().size(), 1);
    // The context brings its own line break, so the comma behind it lands on the next line after
    // the blank. The file name is not part of the text.
    QCOMPARE(parser.errors().constFirst().toString(),
             QStringLiteral("Line:9, column: 5, In function 'void setup()'\r\n ,\n"
                            "'y' was not declared in this scope\n\n"));
}

QTEST_GUILESS_MAIN(TestErrorParser)
#include "tst_error_parser.moc"
