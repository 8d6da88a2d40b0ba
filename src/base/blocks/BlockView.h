#pragma once

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QVector>

// The appearance record of one block: its colour, which the project file keeps, and what
// the layout measured and placed for it (label widths, the size of a slot, the connector
// points that snapping compares). The model only keeps the record; the view fills it.
class BlockView
{
public:
    explicit BlockView(const QColor &colour = QColor());

    QColor mainColor;
    // Widths of the label pieces in the label font, slot markers 0; empty until measured.
    QVector<int> labelWidths;
    int labelsWidth = 0;
    // The size the slot editor left on a slot placeholder; invalid while the size follows
    // the slot's text.
    QSize slotSize;
    QPoint topPoint;
    QPoint bottomPoint;
    // Where the layout last put the block's corner, with its arguments inside it; beside
    // the connectors, which move with it.
    QPoint placedAt;
    int topX = 0;
    int bottomX = 0;
    // The generation of the metrics that the size was measured with, while nothing that
    // the size depends on has changed since; 0 when it is to be measured.
    quint32 measuredWith = 0;
};
