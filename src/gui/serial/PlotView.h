#pragma once

#include "base/serial/PlotData.h"

#include <QWidget>

#include <optional>
#include <utility>

// Draws the plot: the curves of the series over the lines shown, a value axis that follows
// the values unless it is frozen, the line axis scrolling with the lines, and a legend that
// names the series in their colours. Paused, it goes on showing the data as they were.
class PlotView : public QWidget
{
    Q_OBJECT

public:
    explicit PlotView(const PlotData &data, QWidget *parent = nullptr);
    ~PlotView() override;

    void setPaused(bool paused);
    bool isPaused() const { return m_paused.has_value(); }
    // A frozen value axis keeps the range it has, or the first one the data give it.
    void setScaleFrozen(bool frozen);
    // The data were cleared: a paused picture goes with them.
    void dataCleared();

    // The live data, or what they were when the plot was paused.
    const PlotData &shownData() const;
    // The lowest and the highest value on the value axis.
    std::pair<double, double> valueRange() const;
    static QColor seriesColour(int colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintPlot(QPainter &painter);
    // The plot area between the legend and the labels of the line axis.
    QRect plotArea(int left) const;
    int valueTickCount() const;

    const PlotData &m_live;
    std::optional<PlotData> m_paused;
    bool m_scaleFrozen = false;
    std::optional<std::pair<double, double>> m_frozenRange;
};
