/*
 * Draws series of numbers as curves over their line numbers, with a legend on top, a value axis at
 * the left and a line axis below, or a hint while there is no data. Each repaint works the layout
 * out afresh: the legend's height limits the plot's, which sets the number of value marks, and the
 * widest of their labels sets the left edge. shownData() picks the live data or the copy kept
 * while paused, and valueRange() the computed or the frozen range, so the free drawing functions
 * need to know neither state.
 */
#include "PlotView.h"

#include "base/serial/PlotScale.h"

#include <QCoreApplication>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <vector>

namespace {

constexpr int margin = 6;
constexpr int swatchWidth = 16;
constexpr int legendSpacing = 14;
// The gap between the plot area and the labels of both axes; no mark is drawn in it.
constexpr int tickLength = 4;
// The painter draws lines one pixel wide along a fast path; a wider line is outlined as a
// shape first, which costs five times as much on a noisy signal (see the plot benchmark).
constexpr double curveWidth = 1;
constexpr double dotRadius = 3;
// Distinct on white and to most colour-blind eyes; there is one for each series.
constexpr QRgb colours[PlotData::maxSeries]
        = {0x1f77b4, 0xff7f0e, 0x2ca02c, 0xd62728, 0x9467bd, 0x8c564b, 0xe377c2, 0x17becf};
constexpr QRgb gridColour = 0xe4e4e4;
constexpr QRgb frameColour = 0xb4b4b4;
constexpr QRgb labelColour = 0x606060;

// From lines and values to the pixels of the plot area.
struct Mapping
{
    QRectF area;
    double firstLine;
    double lastLine;
    double low;
    double high;

    double x(double line) const
    {
        return area.left() + (line - firstLine) / (lastLine - firstLine) * area.width();
    }
    // Pixels count downwards, so values are taken off the bottom: with the bottom at 300, a height
    // of 200 and a range of 0 to 10, 2.5 lands at 250. high must differ from low.
    double y(double value) const
    {
        return area.bottom() - (value - low) / (high - low) * area.height();
    }
    QPointF operator()(const QPointF &point) const { return {x(point.x()), y(point.y())}; }
};

struct LegendEntry
{
    // Covers both swatch and text, so paintLegend() needs no layout of its own.
    QRect box;
    QString text;
    QColor colour;
};

// The entries side by side, in as many rows as the width needs.
std::vector<LegendEntry> legend(const QFontMetrics &metrics, const PlotData &data, int width)
{
    std::vector<LegendEntry> entries;
    const int rowHeight = metrics.height();
    // The longest text that still fits a row with its swatch: 168 pixels at a width of 200.
    const int textRoom = std::max(0, width - 2 * margin - swatchWidth - 4);
    QPoint at(margin, margin);
    for (const PlotSeries &series : data.series()) {
        const QString text = metrics.elidedText(series.label(), Qt::ElideRight, textRoom);
        const int entryWidth = swatchWidth + 4 + metrics.horizontalAdvance(text);
        // An entry at the start of a row stays there however wide it is, or it would leave an
        // empty row above. At a width of 200, entries 70 wide start at 6 and 90; a third would end
        // at 244, past 194, and wraps.
        if (at.x() > margin && at.x() + entryWidth > width - margin)
            at = QPoint(margin, at.y() + rowHeight);
        entries.push_back({QRect(at, QSize(entryWidth, rowHeight)),
                           text,
                           PlotView::seriesColour(series.colour())});
        at.rx() += entryWidth + legendSpacing;
    }
    return entries;
}

int legendBottom(const QFontMetrics &metrics, const PlotData &data, int width)
{
    const std::vector<LegendEntry> entries = legend(metrics, data, width);
    // Rows only go down, so the last entry is the lowest. QRect::bottom() is the last row of
    // pixels inside the box, hence the 1.
    return entries.empty() ? margin : entries.back().box.bottom() + 1;
}

void paintLegend(QPainter &painter, const std::vector<LegendEntry> &entries)
{
    for (const LegendEntry &entry : entries) {
        const QRect &box = entry.box;
        painter.fillRect(QRect(box.left(), box.center().y() - 1, swatchWidth, 3), entry.colour);
        painter.setPen(entry.colour);
        painter.drawText(box.adjusted(swatchWidth + 4, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         entry.text);
    }
}

void paintValueAxis(QPainter &painter, const Mapping &map, const AxisTicks &ticks)
{
    const QFontMetrics metrics = painter.fontMetrics();
    for (int i = 0; i < ticks.count; ++i) {
        const double y = map.y(ticks.value(i));
        painter.setPen(QColor(gridColour));
        painter.drawLine(QLineF(map.area.left(), y, map.area.right(), y));
        painter.setPen(QColor(labelColour));
        // Centred on the grid line and ending short of the plot; paintPlot() made the space at the
        // left wide enough for the widest of these texts.
        const QRectF label(
                0, y - metrics.height() / 2.0, map.area.left() - tickLength, metrics.height());
        painter.drawText(
                label, Qt::AlignRight | Qt::AlignVCenter, tickText(ticks.value(i), ticks.decimals));
    }
}

// The marks of the line axis leave room for labels as wide as the widest, and fall on whole
// lines.
void paintLineAxis(QPainter &painter, const Mapping &map, int width)
{
    const QFontMetrics metrics = painter.fontMetrics();
    // Line numbers grow to the right, so the last one stands for the widest label.
    const int labelWidth = metrics.horizontalAdvance(tickText(map.lastLine, 0));
    const int most = std::min(int(map.area.width()) / (labelWidth + 30),
                              int(map.lastLine - map.firstLine));
    const AxisTicks ticks = axisTicks(map.firstLine, map.lastLine, most);
    for (int i = 0; i < ticks.count; ++i) {
        const double x = map.x(ticks.value(i));
        painter.setPen(QColor(gridColour));
        painter.drawLine(QLineF(x, map.area.top(), x, map.area.bottom()));
        painter.setPen(QColor(labelColour));
        const QString text = tickText(ticks.value(i), 0);
        const double half = metrics.horizontalAdvance(text) / 2.0;
        // Keeps the outer labels inside the widget: at a width of 400, a text 30 wide centred on
        // 394 would start at 379 and is moved to 370.
        const double left = std::clamp(x - half, 0.0, width - 2 * half);
        painter.drawText(QPointF(left, map.area.bottom() + tickLength + metrics.ascent()), text);
    }
}

// Must measure the same texts, decimals included, that paintValueAxis() draws, or labels would be
// cut off at the left.
int widestLabel(const QFontMetrics &metrics, const AxisTicks &ticks)
{
    int width = 0;
    for (int i = 0; i < ticks.count; ++i)
        width = std::max(width,
                         metrics.horizontalAdvance(tickText(ticks.value(i), ticks.decimals)));
    return width;
}

void paintHint(QPainter &painter, const QRect &area)
{
    painter.setPen(QColor(labelColour));
    painter.drawText(area,
                     Qt::AlignCenter | Qt::TextWordWrap,
                     QCoreApplication::translate(
                             "SaveLoadPanel",
                             "Здесь будет график. Пусть плата печатает числа, по строке на "
                             "каждое измерение: «42» или «расстояние: 42, счётчик: 7»."));
}

void paintCurves(QPainter &painter, const Mapping &map, const PlotData &data)
{
    QPolygonF curve;
    for (const PlotSeries &series : data.series()) {
        const QColor colour = PlotView::seriesColour(series.colour());
        const std::deque<QPointF> &points = series.points();
        curve.clear();
        for (const QPointF &point : points)
            curve.append(map(point));
        painter.setPen(QPen(colour, curveWidth));
        painter.drawPolyline(curve);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // Marks the newest point, so each series needs at least one. Without a pen the dot keeps
        // its exact radius; the next series sets its own pen again.
        painter.drawEllipse(map(points.back()), dotRadius, dotRadius);
    }
}

} // namespace

PlotView::PlotView(const PlotData &data, QWidget *parent)
    : QWidget(parent)
    , m_live(data)
{
    // Qt then no longer clears the widget before painting, so paintEvent() must fill all of it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PlotView::~PlotView() = default;

void PlotView::setPaused(bool paused)
{
    // The copy holds the picture still while the live data go on changing; letting go of it shows
    // the live data at once.
    if (paused)
        m_paused = m_live;
    else
        m_paused.reset();
    update();
}

void PlotView::setScaleFrozen(bool frozen)
{
    m_scaleFrozen = frozen;
    // Dropped first, because valueRange() would otherwise return the old frozen range instead of
    // working out a new one.
    m_frozenRange.reset();
    if (frozen && !shownData().isEmpty())
        m_frozenRange = valueRange();
    update();
}

void PlotView::dataCleared()
{
    // Without a fresh copy a paused view would go on showing what was cleared. A frozen range
    // outlives the clearing.
    if (m_paused)
        m_paused = m_live;
    update();
}

const PlotData &PlotView::shownData() const
{
    return m_paused ? *m_paused : m_live;
}

std::pair<double, double> PlotView::valueRange() const
{
    if (m_frozenRange)
        return *m_frozenRange;
    // Depends on the widget's height through the tick count, so resizing can change the range
    // unless it is frozen.
    return valueAxisRange(shownData().valueRange(), valueTickCount());
}

// The remainder keeps the index inside the table: with 8 series, colour 9 gives entry 1. `colour`
// must not be negative. If maxSeries grows without new entries in the table, the added ones are
// zero, which is black.
QColor PlotView::seriesColour(int colour)
{
    return QColor(colours[colour % PlotData::maxSeries]);
}

void PlotView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (shownData().isEmpty())
        paintHint(painter, rect().adjusted(4 * margin, 0, -4 * margin, 0));
    else
        paintPlot(painter);
}

void PlotView::paintPlot(QPainter &painter)
{
    const PlotData &data = shownData();
    // The first data after freezing an empty plot fix the range.
    if (m_scaleFrozen && !m_frozenRange)
        m_frozenRange = valueRange();
    const auto [low, high] = valueRange();
    // Worked out for the current height even when the range is frozen, so resizing may change the
    // marks but not the scale.
    const AxisTicks values = axisTicks(low, high, valueTickCount());
    const int labelWidth = widestLabel(fontMetrics(), values);
    const Mapping map{plotArea(margin + labelWidth + tickLength),
                      double(data.firstLine()),
                      double(data.lastLine()),
                      low,
                      high};

    paintLegend(painter, legend(fontMetrics(), data, width()));
    paintValueAxis(painter, map, values);
    paintLineAxis(painter, map, width());
    // The frame is drawn before paintCurves(), which leaves a brush set that would fill the
    // rectangle.
    painter.setPen(QColor(frameColour));
    painter.drawRect(map.area);
    // The newest points sit on the frame's right edge: their dots are shown whole.
    const double room = dotRadius + 1;
    // Under a frozen scale, values beyond the range map outside the area; the clip keeps their
    // curves off the labels and the legend.
    painter.setClipRect(map.area.adjusted(-room, -room, room, room));
    // Switched on only for the curves, so that the grid and the frame stay crisp.
    painter.setRenderHint(QPainter::Antialiasing);
    paintCurves(painter, map, data);
}

QRect PlotView::plotArea(int left) const
{
    const int top = legendBottom(fontMetrics(), shownData(), width()) + margin;
    const int bottom = height() - margin - fontMetrics().height() - tickLength;
    // QRect counts its bottom right pixel as inside, hence the 1; as the QRectF of a Mapping the
    // right edge falls at width() - margin.
    return QRect(QPoint(left, top), QPoint(width() - margin - 1, bottom));
}

// The left edge does not affect the height, so 0 will do, and the count can be known before the
// labels are measured. One mark per three text heights: 200 pixels with a font 16 high give 4, and
// a very low plot still gets 2.
int PlotView::valueTickCount() const
{
    return std::max(2, plotArea(0).height() / (3 * fontMetrics().height()));
}
