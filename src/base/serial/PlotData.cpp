#include "PlotData.h"

#include <algorithm>

void PlotData::add(const PlotLine &line)
{
    ++m_lines;
    for (const PlotValue &value : line) {
        if (PlotSeries *series = this->series(value.label))
            series->add(double(m_lines), value.value);
    }
    for (PlotSeries &series : m_series)
        series.dropBefore(double(firstLine()));
    m_series.erase(std::remove_if(m_series.begin(),
                                  m_series.end(),
                                  [](const PlotSeries &series) { return series.isEmpty(); }),
                   m_series.end());
}

qint64 PlotData::firstLine() const
{
    return std::max<qint64>(1, m_lines - capacity + 1);
}

qint64 PlotData::lastLine() const
{
    return std::max(m_lines, firstLine() + 1);
}

std::pair<double, double> PlotData::valueRange() const
{
    if (m_series.empty())
        return {0, 0};
    double low = m_series.front().points().front().y();
    double high = low;
    for (const PlotSeries &series : m_series) {
        for (const QPointF &point : series.points()) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    }
    return {low, high};
}

// The series of the label, made when there is room for it; nullptr when there is none.
PlotSeries *PlotData::series(const QString &label)
{
    const auto found = std::find_if(m_series.begin(), m_series.end(), [&](const PlotSeries &s) {
        return s.label() == label;
    });
    if (found != m_series.end())
        return &*found;
    if (int(m_series.size()) >= maxSeries)
        return nullptr;
    m_series.emplace_back(label, freeColour());
    return &m_series.back();
}

// The first colour that no living series has, so a new series never takes the colour of
// one still shown.
int PlotData::freeColour() const
{
    for (int colour = 0;; ++colour) {
        const bool taken = std::any_of(m_series.begin(), m_series.end(), [&](const PlotSeries &s) {
            return s.colour() == colour;
        });
        if (!taken)
            return colour;
    }
}
