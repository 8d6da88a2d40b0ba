#pragma once

#include <QPointF>
#include <QString>

#include <deque>

// One curve of the plot: the values of one label, each at the number of the line that
// brought it.
class PlotSeries
{
public:
    PlotSeries(const QString &label, int colour);

    const QString &label() const { return m_label; }
    // The index of the series' colour, kept for as long as the series lives.
    int colour() const { return m_colour; }
    const std::deque<QPointF> &points() const { return m_points; }
    bool isEmpty() const { return m_points.empty(); }

    // A second value from the same line replaces the first: a line gives one point.
    void add(double line, double value);
    // Drops the points of the lines before `line`.
    void dropBefore(double line);

private:
    QString m_label;
    int m_colour;
    std::deque<QPointF> m_points;
};
