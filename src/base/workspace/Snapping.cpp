#include "Snapping.h"

#include "base/blocks/Block.h"
#include "base/blocks/TypeNames.h"

namespace Snapping {

namespace {

bool near(const QPoint &a, const QPoint &b, int radius)
{
    return squaredLength(a - b) < qint64(radius) * radius;
}

bool slotTakes(const Block *parent, const Block *slot, const Block *dragged)
{
    if (slot->objectType != Block::SlotPlaceholder
        || !accepts(slot->returnType, dragged->returnType))
        return false;
    // Only a variable can be assigned to.
    return parent->objectType != Block::Assignment || slot->argIndex != 0 || dragged->isVariable();
}

} // namespace

qint64 squaredLength(const QPoint &d)
{
    return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
}

Target findSlotTarget(Block *candidate, const Block *dragged, int radius)
{
    // Only a single block fits a slot.
    if (!candidate->hasArgs() || dragged->next)
        return {};
    for (int i = 0; i < candidate->argCount(); ++i) {
        Block *argument = candidate->getArg(i);
        if (const Target inner = findSlotTarget(argument, dragged, radius))
            return inner;
        if (slotTakes(candidate, argument, dragged)
            && near(argument->view.topPoint, dragged->view.topPoint, radius))
            return {candidate, FirstSlot + i};
    }
    return {};
}

Target findStackTarget(Block *candidate, const Block *dragged, int radius)
{
    if (dragged->topSlotVisible && candidate->bottomSlotVisible
        && near(dragged->view.topPoint, candidate->view.bottomPoint, radius))
        return {candidate, Below};
    const Block *last = dragged->lastInChain();
    if (!candidate->prev && last->bottomSlotVisible && candidate->topSlotVisible
        && near(last->view.bottomPoint, candidate->view.topPoint, radius))
        return {candidate, Above};
    return {};
}

} // namespace Snapping
