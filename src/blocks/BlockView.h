#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QVector>

// The appearance record of one block: its colour, the measured label pieces, its slot
// picture and the connector points that snapping compares.
class BlockView
{
public:
    explicit BlockView(const QColor &colour = QColor());

    // Widths of the label pieces in the label font; slot markers measure 0.
    void measureLabels(const QStringList &labels);

    // The picture of an empty slot. The window makes it once from a real entry field;
    // until then (and without a window at all) slots have no picture, only their size.
    static void setEmptySlotPicture(const QPixmap &picture);

    QColor mainColor;
    QVector<int> labelWidths;
    int labelsWidth = 0;
    QPixmap slotPixmap;
    QSize slotSize;
    QPoint topPoint;
    QPoint bottomPoint;
    int topX = 0;
    int bottomX = 0;
};
