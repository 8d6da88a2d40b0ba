#include "BlockLayout.h"

#include "BlockMetrics.h"
#include "base/blocks/Block.h"
#include "base/blocks/ChainRows.h"
#include "base/blocks/TypeNames.h"

#include <QRect>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

bool isConditionShape(int objectType)
{
    return objectType == Block::Comparison || objectType == Block::Connective
           || objectType == Block::PlainValue;
}

QPoint advance(const Block *block)
{
    if (block->inSlot)
        return QPoint(block->width, 0);
    const int indent = BlockMetrics::current().indent;
    int dx = 0;
    if (block->isCompound())
        dx += indent;
    if (block->next && block->next->objectType == Block::EndBar)
        dx -= indent;
    return QPoint(dx, block->height);
}

// The first slot lies under the dent of the top notch, which it would cover.
bool slotUnderNotch(const Block *block)
{
    return block->topSlotVisible && block->argCount() > 0 && !block->labels.isEmpty()
           && block->labels.first().isEmpty();
}

// Arguments sit in a row after the label pieces before them, centred vertically.
void placeContents(Block *block)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    int cx = block->x + metrics.textLeft;
    int k = 0;
    for (int i = 0; i < block->labels.size(); ++i) {
        if (!block->labels.at(i).isEmpty()) {
            cx += block->view.labelWidths.value(i);
            continue;
        }
        // A signature ending in a bare "%" marks a slot it never made.
        if (k >= block->argCount())
            continue;
        Block *argument = block->shownArg(k++);
        argument->x = cx;
        argument->y = block->y + (block->height - argument->height) / 2;
        updateConnectors(argument);
        placeContents(argument);
        cx += argument->width + metrics.notchDepth;
    }
}

// Label widths are measured once per wording: a new signature comes with a new view.
void measureLabels(Block *block)
{
    BlockView &view = block->view;
    if (view.labelWidths.size() == block->labels.size())
        return;
    view.labelWidths = BlockMetrics::current().labelWidths(block->labels);
    view.labelsWidth = std::accumulate(view.labelWidths.cbegin(), view.labelWidths.cend(), 0);
}

void setConnectorOffsets(Block *block)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    BlockView &view = block->view;
    view.topX = view.bottomX = metrics.notchX;
    if (block->isCompound())
        view.bottomX += metrics.indent;
    if (block->objectType == Block::EndBar)
        view.topX += metrics.indent;
}

void shift(Block *block, const QPoint &delta)
{
    block->x += delta.x();
    block->y += delta.y();
    block->view.placedAt += delta;
    block->view.topPoint += delta;
    block->view.bottomPoint += delta;
    for (int i = 0; i < block->argCount(); ++i)
        shift(block->getArg(i), delta);
}

// Forgets the sizes of the block and of everything plugged into it.
void remeasureAll(Block *block)
{
    block->view.measuredWith = 0;
    for (int i = 0; i < block->argCount(); ++i)
        remeasureAll(block->getArg(i));
}

// The block, with its arguments, lies where placing it at (x, y) would put it.
bool standsAt(const Block *block, int x, int y)
{
    const int left
            = block->objectType == Block::ElseBar ? x - BlockMetrics::current().spineWidth : x;
    const QPoint corner(block->x, block->y);
    return corner == QPoint(left, y) && block->view.placedAt == corner;
}

} // namespace

QSize argsExtent(const Block *block)
{
    const int gap = BlockMetrics::current().notchDepth;
    int width = 0;
    int height = 0;
    for (int i = 0; i < block->argCount(); ++i) {
        const Block *argument = block->getArg(i);
        width += argument->width + gap;
        height = std::max(height, argument->height);
    }
    return QSize(width, height);
}

QSize slotSize(const Block *slot)
{
    if (slot->view.slotSize.isValid())
        return slot->view.slotSize;
    const BlockMetrics &metrics = BlockMetrics::current();
    return slot->lineEditText.isEmpty() ? metrics.defaultSlotSize
                                        : metrics.slotSizeFor(slot->lineEditText);
}

void computeSize(Block *block)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    const int type = block->objectType;
    measureLabels(block);
    setConnectorOffsets(block);
    int argumentsWidth = 0;
    if (type == Block::EndBar || type == Block::ElseBar || type == Block::SlotPlaceholder) {
        block->height = metrics.barHeight;
    } else {
        const QSize extent = argsExtent(block);
        argumentsWidth = extent.width();
        const int base = type == Block::FunctionHeader ? metrics.headHeight : metrics.rowHeight;
        // The arguments are centred: room above them is room below them.
        const int margin
                = metrics.notchDepth + (slotUnderNotch(block) ? metrics.notchClearance : 0);
        block->height = extent.height() > base - 2 * margin ? extent.height() + 2 * margin : base;
    }
    block->width = block->view.labelsWidth + metrics.sidePadding + argumentsWidth;

    if (type == Block::EndBar && block->owner) {
        block->width = block->owner->width;
    } else if (type == Block::SlotPlaceholder && block->returnType != TypeNames::Bool) {
        const QSize size = slotSize(block);
        block->width = size.width();
        block->height = size.height();
    } else if (type == Block::SlotPlaceholder) {
        block->width = metrics.boolSlotWidth;
    }
    if (type != Block::SlotPlaceholder)
        block->width = std::max(block->width, type == Block::FunctionHeader ? 50 : 30);
}

bool measure(Block *block)
{
    // An end bar is as wide as its compound block, measured before it.
    const quint32 generation = BlockMetrics::current().generation;
    if (block->view.measuredWith == generation && block->objectType != Block::EndBar)
        return false;
    for (int i = 0; i < block->argCount(); ++i)
        measure(block->getArg(i));
    computeSize(block);
    block->view.measuredWith = generation;
    return true;
}

void updateConnectors(Block *block)
{
    BlockView &view = block->view;
    const bool condition = isConditionShape(block->objectType);
    view.topPoint
            = QPoint(block->x + view.topX, condition ? block->y + block->height / 2 : block->y);
    if (!block->inSlot && !condition)
        view.bottomPoint = QPoint(block->x + view.bottomX, block->y + block->height);
}

QPoint place(Block *block, int x, int y)
{
    block->x = x;
    block->y = y;
    updateConnectors(block);
    // An else bar keeps the body's connectors but stands out to the left by the spine.
    if (block->objectType == Block::ElseBar)
        block->x -= BlockMetrics::current().spineWidth;
    placeContents(block);
    block->view.placedAt = QPoint(block->x, block->y);
    return advance(block);
}

QSize layoutStack(Block *head, int x, int y, ChainRows *rows)
{
    const int gap = BlockMetrics::current().stackGap;
    const QPoint start(x, y);
    for (Block *block = head; block; block = block->next) {
        // A block that kept its size and its place keeps its arguments where they are:
        // after a change, only what it touched and what lies below it moves.
        const bool measured = measure(block);
        const QPoint step
                = measured || !standsAt(block, x, y) ? place(block, x, y) : advance(block);
        if (rows)
            rows->append(block);
        x += step.x();
        y += step.y() + gap;
    }
    return QSize(x - start.x(), y - start.y());
}

void followHead(Block *head, const QPoint &laidOutAt)
{
    const QPoint delta = QPoint(head->x, head->y) - laidOutAt;
    if (delta.isNull())
        return;
    // The head itself is already where it was moved.
    head->x -= delta.x();
    head->y -= delta.y();
    for (Block *block = head; block; block = block->next)
        shift(block, delta);
}

bool layoutIsCurrent(Block *head)
{
    struct Geometry
    {
        QRect area;
        QPoint top;
        QPoint bottom;
        bool operator==(const Geometry &other) const
        {
            return area == other.area && top == other.top && bottom == other.bottom;
        }
    };
    const auto record = [head] {
        std::vector<Geometry> geometry;
        for (Block *block = head; block; block = block->next) {
            block->forEachInTree([&geometry](Block &b) {
                geometry.push_back(
                        {QRect(b.x, b.y, b.width, b.height), b.view.topPoint, b.view.bottomPoint});
            });
        }
        return geometry;
    };
    const std::vector<Geometry> kept = record();
    for (Block *block = head; block; block = block->next)
        remeasureAll(block);
    layoutStack(head, head->x, head->y);
    return record() == kept;
}