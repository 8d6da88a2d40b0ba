/*
 * Points are appended at the back and trimmed from the front, which relies on callers passing line
 * numbers that never decrease.
 */
#include "PlotSeries.h"

PlotSeries::PlotSeries(const QString &label, int colour)
    : m_label(label)
    , m_colour(colour)
{}

void PlotSeries::add(double line, double value)
{
    if (!m_points.empty() && m_points.back().x() == line)
        m_points.back().setY(value);
    else
        m_points.emplace_back(line, value);
}

void PlotSeries::dropBefore(double line)
{
    while (!m_points.empty() && m_points.front().x() < line)
        m_points.pop_front();
}
