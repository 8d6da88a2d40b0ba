#pragma once

#include "base/workspace/Snapping.h"

#include <QColor>
#include <QRect>

class Block;
class QPainter;

// What shows, while a stack is carried, the place a drop would take: a bar on the seam
// where the stack would be inserted between two blocks or above a stack, a frame around
// the slot a value would go into. It is drawn in workspace coordinates, so it follows the zoom; the
// place comes from whoever carries the stack (the mouse, or the keyboard).
class DropMarker
{
public:
    DropMarker(const Snapping::Target &place, const Block *carried);

    // Where the marker is drawn, in workspace coordinates.
    QRect area() const { return m_area; }
    // A frame around a slot, rather than a bar between blocks.
    bool isFrame() const { return !m_slot.isNull(); }
    void paint(QPainter &painter) const;

    static const QColor colour;
    // How far a frame reaches out around its slot.
    static const int frameWidth;

private:
    QRect m_area;
    QRect m_slot;
};
