#include "Snapping.h"

#include "base/blocks/TypeNames.h"

#include <QRect>

#include <algorithm>
#include <limits>
#include <utility>

namespace Snapping {

namespace {

bool slotTakes(const Block *parent, const Block *slot, const Block *dragged)
{
    if (slot->objectType != Block::SlotPlaceholder
        || !accepts(slot->returnType, dragged->returnType))
        return false;
    // Only a variable can be assigned to.
    return parent->objectType != Block::Assignment || slot->argIndex != 0 || dragged->isVariable();
}

// The nearest place found so far.
class Search
{
public:
    Search(const Block *dragged, const Reach &reach)
        : m_dragged(dragged)
        , m_reach(reach)
        , m_top(dragged->view.topPoint)
        , m_bottom(dragged->lastInChain()->view.bottomPoint)
        , m_best(qint64(reach.radius) * reach.radius)
        // Only a single block fits a slot; statements and function headers never do.
        , m_slots(!dragged->next && dragged->returnType != TypeNames::Void
                  && dragged->objectType != Block::FunctionHeader)
        , m_stacks(!dragged->isValueKind())
    {}

    void look(Block *candidate)
    {
        if (!within(candidate))
            return;
        if (m_slots)
            lookInSlots(candidate);
        if (m_stacks && !candidate->inSlot && !candidate->isValueKind())
            lookAtConnectors(candidate);
    }

    Target result() const { return m_target; }

    // How high and how low a candidate must reach to come within reach of a connector of
    // the dragged stack.
    std::pair<int, int> heights() const
    {
        const int margin = m_reach.radius + m_reach.margin;
        return {std::min(m_top.y(), m_bottom.y()) - margin,
                std::max(m_top.y(), m_bottom.y()) + margin};
    }

private:
    void offer(Block *block, int mode, const QPoint &a, const QPoint &b)
    {
        const qint64 distance = squaredLength(a - b);
        if (distance < m_best) {
            m_best = distance;
            m_target = {block, mode};
        }
    }

    // The empty slots of `candidate` and of the values plugged into it, deepest first.
    void lookInSlots(Block *candidate)
    {
        for (int i = 0; i < candidate->argCount(); ++i) {
            Block *argument = candidate->getArg(i);
            lookInSlots(argument);
            if (slotTakes(candidate, argument, m_dragged))
                offer(candidate, FirstSlot + i, argument->view.topPoint, m_top);
        }
    }

    void lookAtConnectors(Block *candidate)
    {
        if (m_dragged->topSlotVisible && candidate->bottomSlotVisible)
            offer(candidate, Below, m_top, candidate->view.bottomPoint);
        if (!candidate->prev && m_dragged->lastInChain()->bottomSlotVisible
            && candidate->topSlotVisible)
            offer(candidate, Above, m_bottom, candidate->view.topPoint);
    }

    // Whether a connector of the dragged stack can come within reach of `candidate` or of
    // the arguments inside it.
    bool within(const Block *candidate) const
    {
        const int margin = m_reach.radius + m_reach.margin;
        // Most candidates of a big program lie far above or below: the rows decide first.
        const auto [high, low] = heights();
        if (low < candidate->y || high > candidate->y + candidate->height)
            return false;
        const QRect area = QRect(candidate->x, candidate->y, candidate->width, candidate->height)
                                   .adjusted(-margin, -margin, margin, margin);
        if (area.contains(m_top))
            return true;
        // Only the top of a chain takes a stack joined above it.
        return !candidate->prev && area.contains(m_bottom);
    }

    const Block *m_dragged;
    const Reach m_reach;
    const QPoint m_top;
    const QPoint m_bottom;
    qint64 m_best;
    const bool m_slots;
    const bool m_stacks;
    Target m_target;
};

} // namespace

qint64 squaredLength(const QPoint &d)
{
    return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
}

Target nearestTarget(const BlockList &heads,
                     const Block *dragged,
                     const Reach &reach,
                     const StackRows *rows)
{
    if (dragged->objectType == Block::SlotPlaceholder)
        return {};
    Search search(dragged, reach);
    const auto [high, low] = search.heights();
    for (const StackPtr &head : heads) {
        if (head.get() == dragged)
            continue;
        if (const ChainRows *chain = rows ? rows->find(head.get()) : nullptr) {
            const auto [first, end] = chain->rowsBetween(high, low);
            for (int row = first; row < end; ++row)
                search.look(chain->at(row));
            continue;
        }
        for (Block *candidate = head.get(); candidate; candidate = candidate->next)
            search.look(candidate);
    }
    return search.result();
}

} // namespace Snapping
