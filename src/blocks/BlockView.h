#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <optional>

// The appearance record of one block: its colour, the measured label pieces, its slot
// picture and the connector points that snapping compares.
class BlockView
{
public:
    explicit BlockView(const QColor &colour = QColor());

    // Widths of the label pieces in the label font; slot markers measure 0.
    void measureLabels(const QStringList &labels);

    QColor mainColor;
    QVector<int> labelWidths;
    int labelsWidth = 0;
    // The picture the slot editor left on a slot; without one, the painter shows a white
    // field with the slot's text.
    // (Held optionally: even an empty QPixmap allocates, and every block has a view.)
    std::optional<QPixmap> slotPixmap;
    QSize slotSize;
    QPoint topPoint;
    QPoint bottomPoint;
    int topX = 0;
    int bottomX = 0;
};
