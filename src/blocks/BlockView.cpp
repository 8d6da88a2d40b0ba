/*
 * Gives a new view its colour and default slot size, and measures labels into a list parallel to
 * them, replacing the earlier widths and their total.
 */
#include "BlockView.h"

#include "BlockMetrics.h"

BlockView::BlockView(const QColor &colour)
    : mainColor(colour)
    , slotSize(BlockMetrics::current().defaultSlotSize)
{}

void BlockView::measureLabels(const QStringList &labels)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    labelWidths.clear();
    labelWidths.reserve(labels.size());
    labelsWidth = 0;
    for (const QString &label : labels) {
        const int width = metrics.labelWidth(label);
        labelWidths.append(width);
        labelsWidth += width;
    }
}
