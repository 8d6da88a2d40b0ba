#pragma once

#include "PlotSeries.h"
#include "PlotValue.h"

#include <QtGlobal>

#include <utility>
#include <vector>

// What the plot shows: the series of the last lines that held numbers. A series lives
// while it has a point among those lines; its memory is bounded whatever the duration.
class PlotData
{
public:
    // The plot shows this many lines; each gives a series at most one point.
    static constexpr int capacity = 500;
    // More series would be a tangle no one reads; their numbers are left out until some
    // series has gone.
    static constexpr int maxSeries = 8;

    // The line that comes next gives each of its series a point.
    void add(const PlotLine &line);

    // The number of lines added, which is the number of the newest.
    qint64 lineCount() const { return m_lines; }
    // The oldest line still shown (1 while there are no more lines than the capacity).
    qint64 firstLine() const;
    // The end of the line axis: the newest line, and never the first, so that the axis has
    // a length. It spans the lines so far until they fill the plot.
    qint64 lastLine() const;
    // In the order they appeared.
    const std::vector<PlotSeries> &series() const { return m_series; }
    bool isEmpty() const { return m_series.empty(); }
    // The smallest and the largest value of the series; (0, 0) when there is none.
    std::pair<double, double> valueRange() const;

private:
    PlotSeries *series(const QString &label);
    int freeColour() const;

    std::vector<PlotSeries> m_series;
    qint64 m_lines = 0;
};
