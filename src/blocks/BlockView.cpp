#include "BlockView.h"

#include "BlockMetrics.h"

namespace {

QPixmap &emptySlotPicture()
{
    static QPixmap picture;
    return picture;
}

} // namespace

BlockView::BlockView(const QColor &colour)
    : mainColor(colour)
    , slotPixmap(emptySlotPicture())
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

void BlockView::setEmptySlotPicture(const QPixmap &picture)
{
    emptySlotPicture() = picture;
}
