/*
 * Computes the size of a block and the points where it meets its neighbours. computeSize does not
 * descend into arguments but reads the sizes they already have, so a nested block that grows
 * widens its enclosing block the next time that one is measured. updateConnectors needs the final
 * position and height, so it runs after sizing and placing.
 */
#include "BlockLayout.h"

#include "Block.h"
#include "BlockMetrics.h"
#include "TypeNames.h"

#include <algorithm>

namespace {

bool isConditionShape(int objectType)
{
    return objectType == Block::Comparison || objectType == Block::Connective
           || objectType == Block::PlainValue;
}

} // namespace

QSize argsExtent(const Block *block)
{
    const int gap = BlockMetrics::current().notchDepth;
    int width = 0;
    int height = 0;
    for (int i = 0; i < block->argCount(); ++i) {
        const Block *argument = block->getArg(i);
        // The gap is added after the last argument too: widths 20 and 30 with a gap of 5 give 60.
        width += argument->width + gap;
        height = std::max(height, argument->height);
    }
    return QSize(width, height);
}

void computeSize(Block *block)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    const int type = block->objectType;
    int argumentsWidth = 0;
    if (type == Block::EndBar || type == Block::ElseBar || type == Block::SlotPlaceholder) {
        block->height = metrics.barHeight;
    } else {
        const QSize extent = argsExtent(block);
        argumentsWidth = extent.width();
        const int base = type == Block::FunctionHeader ? metrics.headHeight : metrics.rowHeight;
        // Leaves a notch depth free above and below the tallest argument. With a row height of 20
        // and a notch depth of 5, an argument up to 10 high fits the plain row, while one of 17
        // makes the block 27 high.
        block->height = extent.height() > base - 2 * metrics.notchDepth
                                ? extent.height() + 2 * metrics.notchDepth
                                : base;
    }
    block->width = block->view.labelsWidth + metrics.sidePadding + argumentsWidth;

    // The owner stands above its end bar in the chain, so a pass from the head down has already
    // measured it.
    if (type == Block::EndBar && block->owner) {
        block->width = block->owner->width;
    } else if (type == Block::SlotPlaceholder && block->returnType != TypeNames::Bool) {
        block->width = block->view.slotSize.width();
        block->height = block->view.slotSize.height();
    } else if (type == Block::SlotPlaceholder) {
        // A bool slot has a fixed width and keeps the bar height set above.
        block->width = metrics.boolSlotWidth;
    }
    // Minimum widths for blocks with little or no text; placeholders keep their exact size.
    if (type != Block::SlotPlaceholder)
        block->width = std::max(block->width, type == Block::FunctionHeader ? 50 : 30);
}

void updateConnectors(Block *block)
{
    BlockView &view = block->view;
    const bool condition = isConditionShape(block->objectType);
    // Condition shapes connect at half their height, other blocks at their top edge.
    view.topPoint
            = QPoint(block->x + view.topX, condition ? block->y + block->height / 2 : block->y);
    // Slotted and condition blocks have nothing below them, so their bottomPoint keeps its earlier
    // value.
    if (!block->inSlot && !condition)
        view.bottomPoint = QPoint(block->x + view.bottomX, block->y + block->height);
}
