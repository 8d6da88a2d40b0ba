/*
 * Records drawing instead of printing it. A painter on this device talks to the engine, which
 * keeps the current transform and clip, turns each shape or text into a rectangle in page
 * coordinates and appends it to the last page. The list starts with one empty page, so drawing can
 * begin before the first newPage().
 */
#include "PageRecorder.h"

#include <QPainterPath>
#include <QPolygonF>

#include <limits>

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
// A paged device of one's own has only the deprecated constructor.
PageRecorder::PageRecorder()
    : m_engine(*this)
{}
QT_WARNING_POP

bool PageRecorder::newPage()
{
    pages.append(QList<Drawn>());
    return true;
}

QPaintEngine *PageRecorder::paintEngine() const
{
    // The engine is mutable because this method is const but has to hand out a pointer that can be
    // changed.
    return &m_engine;
}

int PageRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
        return sheet.width();
    case PdmHeight:
        return sheet.height();
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmWidthMM:
        // At 96 dots to an inch of 25.4 mm, 718 pixels give 190 mm, and the height of 1009 gives
        // 267 mm.
        return qRound(sheet.width() * 25.4 / 96);
    case PdmHeightMM:
        return qRound(sheet.height() * 25.4 / 96);
    case PdmNumColors:
        return std::numeric_limits<int>::max();
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    }
    return 0;
}

PageRecorder::Engine::Engine(PageRecorder &device)
    : QPaintEngine(AllFeatures)
    , m_device(device)
{}

void PageRecorder::Engine::updateState(const QPaintEngineState &state)
{
    // The transform comes first, because a clip that changes in the same update is mapped with it
    // below.
    if (state.state() & DirtyTransform)
        m_transform = state.transform();
    if (!(state.state() & (DirtyClipRegion | DirtyClipPath)))
        return;
    // Only the bounding rectangle is kept, so a round or slanted clip counts as larger than it is.
    const QRectF clip = m_transform.mapRect(state.state() & DirtyClipPath
                                                    ? state.clipPath().boundingRect()
                                                    : QRectF(state.clipRegion().boundingRect()));
    if (state.clipOperation() == Qt::NoClip)
        m_clip.reset();
    else if (state.clipOperation() == Qt::IntersectClip && m_clip)
        m_clip = *m_clip & clip;
    else
        m_clip = clip;
}

void PageRecorder::Engine::drawPolygon(const QPointF *points, int count, PolygonDrawMode)
{
    const QPolygonF polygon(QVector<QPointF>(points, points + count));
    record(m_transform.map(polygon).boundingRect(), QString(), count);
}

void PageRecorder::Engine::drawPath(const QPainterPath &path)
{
    record(m_transform.map(path).boundingRect(), QString(), 0);
}

void PageRecorder::Engine::drawRects(const QRectF *rects, int count)
{
    for (int i = 0; i < count; ++i)
        record(m_transform.mapRect(rects[i]), QString(), 4);
}

void PageRecorder::Engine::drawPixmap(const QRectF &area, const QPixmap &, const QRectF &)
{
    record(m_transform.mapRect(area), QString(), 4);
}

void PageRecorder::Engine::drawTextItem(const QPointF &at, const QTextItem &item)
{
    // Text is placed by its baseline, so the top lies one ascent above the point.
    const QRectF area(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
    record(m_transform.mapRect(area), item.text(), 0);
}

void PageRecorder::Engine::record(const QRectF &area, const QString &text, int corners)
{
    const QRectF sheet(QPointF(), QSizeF(PageRecorder::sheet));
    // Less than a pixel out is the pen's width about the edge, not a cut. A text may reach
    // out of the clip of the entry field that draws it, which cuts nothing but the air
    // about its letters.
    const QRectF inside = area.adjusted(1, 1, -1, -1);
    // A shape whose left edge is at -0.5 shrinks to 0.5 and counts as whole; one at -1.5 does not.
    const bool clipped = text.isEmpty() && m_clip && !m_clip->contains(inside);
    m_device.pages.last().append({area, text, corners, sheet.contains(inside) && !clipped});
}
