/*
 * Checks PlotLineParser in its two uses: parse() reads the numbers of one whole line, and take()
 * collects arriving text and returns the lines which that arrival completes. Results are flattened
 * to text, so a row can state what it expects as one string. The unfinished end of an arrival
 * stays in the parser until a later line feed, so each row of arrivals gets a parser of its own.
 * Lines without a number and lines beyond maxLineLength give nothing.
 */
#include "base/serial/PlotLineParser.h"

#include <QtTest>

namespace {

// A line's numbers as "label=value" joined by ";", for readable comparisons.
QString text(const PlotLine &line)
{
    QStringList values;
    // Fifteen significant digits give back a decimal such as 0.1 as it was written, without the
    // noise of its binary form.
    for (const PlotValue &value : line)
        values.append(value.label + QLatin1Char('=') + QString::number(value.value, 'g', 15));
    return values.join(QLatin1Char(';'));
}

QStringList texts(const QVector<PlotLine> &lines)
{
    QStringList result;
    for (const PlotLine &line : lines)
        result.append(text(line));
    return result;
}

} // namespace

// The numbers of the lines that a board prints, as the plot reads them.
class TestPlotLineParser : public QObject
{
    Q_OBJECT

private slots:
    void readsTheNumbersOfALine_data();
    void readsTheNumbersOfALine();
    void lineSplitAcrossArrivalsCountsOnceWhenComplete_data();
    void lineSplitAcrossArrivalsCountsOnceWhenComplete();
    void overlongLineIsLeftOut();
    void clearForgetsTheUnfinishedLine();
};

void TestPlotLineParser::readsTheNumbersOfALine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("values");

    QTest::newRow("one number, as println prints it") << "42\r"
                                                      << "1=42";
    QTest::newRow("blanks") << "42 17  3"
                            << "1=42;2=17;3=3";
    QTest::newRow("tabs") << "42\t17\t\t3"
                          << "1=42;2=17;3=3";
    QTest::newRow("commas") << "42,17,3"
                            << "1=42;2=17;3=3";
    // Separators in a row count as one, so the empty field between the two commas takes no place
    // and the last number is the fifth.
    QTest::newRow("mixed separators") << " 1, 2\t3 ,4,,5 "
                                      << "1=1;2=2;3=3;4=4;5=5";
    QTest::newRow("a comma is no decimal point") << "3,5"
                                                 << "1=3;2=5";
    QTest::newRow("labelled with a colon") << "distance:42"
                                           << "distance=42";
    QTest::newRow("labelled with equals signs") << "a=1,b=2"
                                                << "a=1;b=2";
    // The label stays open across the blank after its mark, and the carriage return at the end
    // belongs to no field.
    QTest::newRow("print of a label, then of its value") << "distance: 42 counter: 7\r"
                                                         << "distance=42;counter=7";
    QTest::newRow("marks standing apart") << "distance = 42 counter :7 light : 300"
                                          << "distance=42;counter=7;light=300";
    // The count behind a default label includes labelled numbers: 7 is the second number of the
    // line, so its label is 2 and not 1.
    QTest::newRow("labelled and unlabelled") << "distance:42 7"
                                             << "distance=42;2=7";
    QTest::newRow("negative numbers") << "-3 -0.5 x:-12"
                                      << "1=-3;2=-0.5;x=-12";
    QTest::newRow("decimal numbers") << "3.14 0.50 .5 5."
                                     << "1=3.14;2=0.5;3=0.5;4=5";
    QTest::newRow("signs and exponents") << "+2 1e3 -2.5E-2"
                                         << "1=2;2=1000;3=-0.025";
    // cm and lux carry no mark and follow a number already taken, so they are skipped.
    QTest::newRow("words and units pass by") << "Distance: 42 cm, Light: 300 lux"
                                             << "Distance=42;Light=300";
    QTest::newRow("a word alone labels nothing") << "sensor 3 ok"
                                                 << "1=3";
    // The word after the mark uses up the label without giving a number. 5 then falls back to its
    // place, which is 1 because nothing before it counted.
    QTest::newRow("a label waits for the next field only") << "distance: far 5"
                                                           << "1=5";
    QTest::newRow("Cyrillic labels") << "расстояние:42 свет=300"
                                     << "расстояние=42;свет=300";
    QTest::newRow("Cyrillic label and a blank") << "Температура: 21.50"
                                                << "Температура=21.5";
    QTest::newRow("a label twice") << "a:1 a:2"
                                   << "a=1;a=2";
    // Given and counted labels share one set of names: 5 is labelled 1 by the board, and 7 gets 2
    // as the second number.
    QTest::newRow("a number as a label") << "1:5 7"
                                         << "1=5;2=7";
    QTest::newRow("greeting") << "Hello, world!"
                              << "";
    // A number in plain prose counts as well, so a banner like this one does give the plot a
    // point.
    QTest::newRow("start-up banner") << "Robot ready. Version 2"
                                     << "1=2";
    QTest::newRow("empty line") << ""
                                << "";
    QTest::newRow("only separators") << " ,\t, \r"
                                     << "";
    QTest::newRow("what Arduino prints for bad floats") << "nan inf -inf ovf"
                                                        << "";
    // A field must be a number from end to end: neither the 42 here nor the 0 of 0x1F below is
    // picked out.
    QTest::newRow("a unit glued to its number") << "42cm"
                                                << "";
    QTest::newRow("hexadecimal") << "0x1F"
                                 << "";
    // With two colons in one field, neither a 30 labelled 12 nor a bare 5 may come out.
    QTest::newRow("time of day") << "12:30:05"
                                 << "";
    QTest::newRow("label without a number") << "distance:"
                                            << "";
    // Numbers too large in either direction are refused and take no place in the count, so 5 is
    // number 1.
    QTest::newRow("beyond what a board prints") << "1e300 5 -2e15"
                                                << "1=5";
    QTest::newRow("noise from a wrong baud rate")
            << QString::fromUtf8("\xef\xbf\xbd\x01\x7f~x\xef\xbf\xbd") << "";
}

void TestPlotLineParser::readsTheNumbersOfALine()
{
    QFETCH(QString, line);
    QFETCH(QString, values);
    QCOMPARE(text(PlotLineParser::parse(line)), values);
}

void TestPlotLineParser::lineSplitAcrossArrivalsCountsOnceWhenComplete_data()
{
    QTest::addColumn<QStringList>("arrivals");
    // The lines completed after each arrival, "|" between lines.
    QTest::addColumn<QStringList>("completed");

    QTest::newRow("whole line") << QStringList{"42\r\n"} << QStringList{"1=42"};
    QTest::newRow("split in a number") << QStringList{"4", "2\r\n"} << QStringList{"", "1=42"};
    QTest::newRow("split in a label") << QStringList{"dist", "ance:4", "2 counter:7\r\n"}
                                      << QStringList{"", "", "distance=42;counter=7"};
    QTest::newRow("split in a Cyrillic label")
            << QStringList{"расс", "тояние:42\n"} << QStringList{"", "расстояние=42"};
    // The carriage return alone completes nothing; the line is reported with the line feed, one
    // arrival later.
    QTest::newRow("split between CR and LF")
            << QStringList{"42\r", "\n"} << QStringList{"", "1=42"};
    // The 3 has no line feed yet, so it stays in the parser and is not reported.
    QTest::newRow("two lines in one arrival") << QStringList{"1\n2\n3"} << QStringList{"1=1|1=2"};
    QTest::newRow("end of one, start of the next")
            << QStringList{"a:1\nb:", "2\n"} << QStringList{"a=1", "b=2"};
    // The line with hello is left out altogether; if it were returned empty, two bars in a row
    // would show.
    QTest::newRow("a line without numbers between")
            << QStringList{"1\nhello\n2\n"} << QStringList{"1=1|1=2"};
    // Two empty lines in the second arrival would join to a single bar if they were returned, so
    // the empty text proves that they are not.
    QTest::newRow("line feeds alone") << QStringList{"\n", "\n\n"} << QStringList{"", ""};
}

void TestPlotLineParser::lineSplitAcrossArrivalsCountsOnceWhenComplete()
{
    QFETCH(QStringList, arrivals);
    QFETCH(QStringList, completed);
    PlotLineParser parser;
    for (int i = 0; i < arrivals.size(); ++i)
        QCOMPARE(texts(parser.take(arrivals.at(i))).join(QLatin1Char('|')), completed.at(i));
}

void TestPlotLineParser::overlongLineIsLeftOut()
{
    PlotLineParser parser;
    // Each repeat adds two characters, so for an even limit the text is exactly maxLineLength
    // long, which is still accepted.
    const QString longest = QStringLiteral("1 ").repeated(PlotLineParser::maxLineLength / 2);
    QCOMPARE(parser.take(longest + "\n").size(), 1);
    // Cut into arrivals, as a board that never ends its line sends it.
    QVERIFY(parser.take(longest).isEmpty());
    // This one character goes past the limit. From here the parser must drop everything up to the
    // line feed: if it began afresh, the next arrival would come out as a line of its own before
    // the 8.
    QVERIFY(parser.take(QStringLiteral("7")).isEmpty());
    QVERIFY(parser.take(longest).isEmpty());
    QCOMPARE(texts(parser.take(QStringLiteral("\n8\n"))), QStringList{"1=8"});
}

void TestPlotLineParser::clearForgetsTheUnfinishedLine()
{
    PlotLineParser parser;
    QVERIFY(parser.take(QStringLiteral("distan")).isEmpty());
    // Without this call the kept start would join the next arrival and give the label
    // distancounter.
    parser.clear();
    QCOMPARE(texts(parser.take(QStringLiteral("counter:5\n"))), QStringList{"counter=5"});
}

QTEST_MAIN(TestPlotLineParser)
#include "tst_plot_line_parser.moc"
