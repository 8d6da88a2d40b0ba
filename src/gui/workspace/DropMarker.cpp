#include "DropMarker.h"

#include "base/blocks/Block.h"
#include "gui/blocks/BlockMetrics.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

const QColor DropMarker::colour(250, 250, 250);
const int DropMarker::frameWidth = 6;

namespace {

// A dark edge keeps the light marker seen on light blocks as on the dark background.
const QColor edgeColour(30, 30, 30);

} // namespace

DropMarker::DropMarker(const Snapping::Target &place, const Block *carried)
{
    const Block *target = place.block;
    const BlockMetrics &metrics = BlockMetrics::current();
    if (place.mode >= Snapping::FirstSlot) {
        const Block *slot = target->getArg(place.mode - Snapping::FirstSlot);
        m_slot = QRect(slot->x, slot->y, slot->width, slot->height);
        m_area = m_slot.adjusted(-frameWidth, -frameWidth, frameWidth, frameWidth);
        return;
    }
    // The bar lies on the seam where the carried stack would meet the target, as wide as
    // the block that would lie against it, and starts where the stack's left edge would.
    const bool below = place.mode == Snapping::Below;
    const QPoint connector = below ? target->view.bottomPoint : target->view.topPoint;
    const int seam = below ? target->y + target->height : target->y;
    const int width = std::max(below ? carried->width : carried->lastInChain()->width, 30);
    const int thickness = std::max(6, metrics.notchDepth + 2);
    m_area = QRect(connector.x() - metrics.notchX, seam - thickness / 2, width, thickness);
}

void DropMarker::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen edge(edgeColour);
    edge.setCosmetic(true);
    painter.setPen(edge);
    painter.setBrush(colour);
    QPainterPath shape;
    const qreal radius = m_slot.isNull() ? m_area.height() / 2.0 : frameWidth;
    shape.addRoundedRect(QRectF(m_area), radius, radius);
    // A frame leaves the slot itself to be seen.
    if (!m_slot.isNull())
        shape.addRoundedRect(QRectF(m_slot), 2, 2);
    painter.drawPath(shape);
    painter.restore();
}
