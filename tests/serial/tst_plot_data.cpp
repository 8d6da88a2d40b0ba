/*
 * Checks PlotData, which turns parsed lines into series of points for a plot. The helpers parse a
 * text with PlotLineParser, add it one or more times and look up a resulting series by its label.
 * Lines are numbered from 1, and that number is a point's x. Only the latest PlotData::capacity
 * lines keep their points, so several tests fill the plot to that limit and then add one more line
 * to see what leaves.
 */
#include "base/serial/PlotData.h"
#include "base/serial/PlotLineParser.h"

#include <QtTest>

namespace {

// Parses the text once and adds the same values the given number of times, each as a new line of
// the plot. Zero times leaves the data as it was.
void add(PlotData &data, const QString &line, int times = 1)
{
    const PlotLine values = PlotLineParser::parse(line);
    for (int i = 0; i < times; ++i)
        data.add(values);
}

QStringList labels(const PlotData &data)
{
    QStringList result;
    for (const PlotSeries &series : data.series())
        result.append(series.label());
    return result;
}

// Ends the whole test program when the label is absent, since there is no series to refer to. The
// reference is meant for use at once, before another line goes into the data.
const PlotSeries &series(const PlotData &data, const QString &label)
{
    for (const PlotSeries &series : data.series()) {
        if (series.label() == label)
            return series;
    }
    qFatal("no series %s", qPrintable(label));
}

} // namespace

// The series and points that the plot shows.
class TestPlotData : public QObject
{
    Q_OBJECT

private slots:
    void eachLineGivesEachOfItsSeriesOnePoint();
    void seriesAppearInTheOrderTheyCome();
    void seriesDisappearWhenTheirLastPointScrollsOut();
    void seriesMissingFromALineGetNoPointThere();
    void secondValueOfALineReplacesTheFirst();
    void pointsAreBoundedWhateverTheDuration();
    void seriesAreBounded();
    void seriesKeepTheirColoursAndNewOnesTakeAFreeOne();
    void valueRangeCoversTheShownPoints();
    void lineAxisSpansTheLinesSoFarUntilThePlotIsFull_data();
    void lineAxisSpansTheLinesSoFarUntilThePlotIsFull();
};

void TestPlotData::eachLineGivesEachOfItsSeriesOnePoint()
{
    PlotData data;
    QVERIFY(data.isEmpty());
    add(data, "distance:42 counter:1");
    add(data, "distance:40 counter:2");
    QCOMPARE(data.lineCount(), 2);
    QCOMPARE(data.firstLine(), 1);
    QCOMPARE(labels(data), (QStringList{"distance", "counter"}));
    const std::deque<QPointF> expected{{1, 42}, {2, 40}};
    QCOMPARE(series(data, "distance").points(), expected);
    QCOMPARE(series(data, "counter").points().back(), QPointF(2, 2));
}

void TestPlotData::seriesAppearInTheOrderTheyCome()
{
    PlotData data;
    add(data, "5");
    // A number without a label is named by its place among the line's numbers. This 5 comes second
    // and belongs to "2", while the 5 of the line before belongs to "1".
    add(data, "light:300 5");
    add(data, "5 6 7");
    QCOMPARE(labels(data), (QStringList{"1", "light", "2", "3"}));
    QCOMPARE(series(data, "3").points().front(), QPointF(3, 7));
}

void TestPlotData::seriesDisappearWhenTheirLastPointScrollsOut()
{
    PlotData data;
    add(data, "1 2 3");
    add(data, "1 2", PlotData::capacity - 1);
    QCOMPARE(labels(data), (QStringList{"1", "2", "3"}));
    QCOMPARE(series(data, "3").points().size(), 1u);
    add(data, "1 2");
    QCOMPARE(labels(data), (QStringList{"1", "2"}));
    add(data, "x:1", PlotData::capacity);
    QCOMPARE(labels(data), QStringList{"x"});
}

// A board printing each value on a line of its own still draws each series.
void TestPlotData::seriesMissingFromALineGetNoPointThere()
{
    PlotData data;
    for (int i = 0; i < 3; ++i) {
        add(data, "distance:40");
        add(data, "counter:" + QString::number(i));
    }
    // The line number grows for both series, so counter has the even lines and distance the odd
    // ones, with nothing filled in between.
    const std::deque<QPointF> counter{{2, 0}, {4, 1}, {6, 2}};
    QCOMPARE(series(data, "counter").points(), counter);
    QCOMPARE(series(data, "distance").points().size(), 3u);
}

void TestPlotData::secondValueOfALineReplacesTheFirst()
{
    PlotData data;
    // The parser hands over both values; it is PlotData that keeps one point per series and line,
    // the later one.
    add(data, "a:1 a:2");
    const std::deque<QPointF> expected{{1, 2}};
    QCOMPARE(series(data, "a").points(), expected);
}

void TestPlotData::pointsAreBoundedWhateverTheDuration()
{
    PlotData data;
    for (int i = 0; i < 10 * PlotData::capacity; ++i)
        add(data, QStringLiteral("%1 %2 %3").arg(i).arg(-i).arg(i % 7));
    QCOMPARE(data.lineCount(), 10 * PlotData::capacity);
    // With the latest capacity lines kept, the first one shown is 10 * capacity - capacity + 1.
    QCOMPARE(data.firstLine(), 9 * PlotData::capacity + 1);
    for (const PlotSeries &series : data.series()) {
        QCOMPARE(int(series.points().size()), PlotData::capacity);
        QCOMPARE(series.points().front().x(), double(data.firstLine()));
        QCOMPARE(series.points().back().x(), double(data.lineCount()));
    }
}

void TestPlotData::seriesAreBounded()
{
    PlotData data;
    QStringList values;
    for (int i = 1; i <= 20; ++i)
        values.append(QStringLiteral("s%1:%1").arg(i));
    // All twenty come on one line, and the first eight take the places in their order.
    add(data, values.join(' '));
    QCOMPARE(int(data.series().size()), PlotData::maxSeries);
    QCOMPARE(data.series().back().label(), QStringLiteral("s%1").arg(PlotData::maxSeries));
    // A ninth gets in only once one of the eight has gone.
    add(data, "s2:2 s3:3 s4:4 s5:5 s6:6 s7:7 s8:8 s9:9", PlotData::capacity);
    QCOMPARE(labels(data), (QStringList{"s2", "s3", "s4", "s5", "s6", "s7", "s8"}));
    add(data, "x:1 y:2");
    QCOMPARE(labels(data), (QStringList{"s2", "s3", "s4", "s5", "s6", "s7", "s8", "x"}));
}

void TestPlotData::seriesKeepTheirColoursAndNewOnesTakeAFreeOne()
{
    PlotData data;
    add(data, "a:1 b:2 c:3");
    QCOMPARE(series(data, "c").colour(), 2);
    add(data, "b:2 c:3", PlotData::capacity);
    QCOMPARE(labels(data), (QStringList{"b", "c"}));
    QCOMPARE(series(data, "b").colour(), 1);
    QCOMPARE(series(data, "c").colour(), 2);
    // Colour 0 was held by a, which is gone, so d takes it. 1 and 2 are still in use, so e gets 3.
    add(data, "b:2 c:3 d:4 e:5");
    QCOMPARE(series(data, "d").colour(), 0);
    QCOMPARE(series(data, "e").colour(), 3);
}

void TestPlotData::valueRangeCoversTheShownPoints()
{
    PlotData data;
    QCOMPARE(data.valueRange(), (std::pair<double, double>(0, 0)));
    add(data, "a:-50 b:7");
    add(data, "a:3 b:1000");
    QCOMPARE(data.valueRange(), (std::pair<double, double>(-50, 1000)));
    add(data, "a:3 b:9", PlotData::capacity - 1);
    QCOMPARE(data.valueRange(), (std::pair<double, double>(3, 1000)));
    add(data, "a:3 b:9");
    QCOMPARE(data.valueRange(), (std::pair<double, double>(3, 9)));
}

void TestPlotData::lineAxisSpansTheLinesSoFarUntilThePlotIsFull_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    // An axis from 1 to 1 would have no length to scale by, so the end is at least 2. A cell must
    // have its column's type, hence the qint64 casts.
    QTest::newRow("none") << 0 << qint64(1) << qint64(2);
    QTest::newRow("one: the axis still has a length") << 1 << qint64(1) << qint64(2);
    QTest::newRow("two") << 2 << qint64(1) << qint64(2);
    QTest::newRow("a board printing once a second, after a minute")
            << 60 << qint64(1) << qint64(60);
    QTest::newRow("full") << PlotData::capacity << qint64(1) << qint64(PlotData::capacity);
    // The last line is capacity + 7, so the first of the latest capacity lines is 8.
    QTest::newRow("scrolling") << PlotData::capacity + 7 << qint64(8)
                               << qint64(PlotData::capacity + 7);
}

void TestPlotData::lineAxisSpansTheLinesSoFarUntilThePlotIsFull()
{
    QFETCH(int, lines);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    PlotData data;
    add(data, "5", lines);
    QCOMPARE(data.firstLine(), first);
    QCOMPARE(data.lastLine(), last);
}

QTEST_MAIN(TestPlotData)
#include "tst_plot_data.moc"
