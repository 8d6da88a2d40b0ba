#pragma once

#include "base/blocks/Block.h"
#include "base/blocks/ChainRows.h"

#include <QPoint>
#include <QtGlobal>

// Where a dragged block may join another block: the places it may take, and the one a
// drop takes.
namespace Snapping {

// How the dragged block joins its target.
enum Mode { Below = 0, Above = 1, FirstSlot = 2 };

struct Target
{
    Block *block = nullptr;
    // Below, Above, or FirstSlot + i for slot i.
    int mode = Below;

    explicit operator bool() const { return block; }
    bool operator==(const Target &other) const
    {
        return block == other.block && (!block || mode == other.mode);
    }
    bool operator!=(const Target &other) const { return !(*this == other); }
};

// How near connectors must come to join: closer than `radius`. Every connector of a
// block lies within its outline widened by `margin`, which lets the search pass over
// blocks that lie farther.
struct Reach
{
    int radius = 0;
    int margin = 0;
};

// The squared length of `d`, wide enough for the distance between the farthest positions
// a stack can have.
qint64 squaredLength(const QPoint &d);

// The place nearest to `dragged` (laid out where it stands, a head) among the stacks of
// `heads`: under a block, above the top of a stack, or in an empty slot, measured
// between the connector of `dragged` (or of its last block, above a stack) and the
// place's. None when no place lies within reach. On a tie the first place of the stacks,
// top to bottom, wins. Statements and function headers never go into a slot. The `rows`
// of the stacks as they are laid out now, where given, spare looking at the rows far from
// the dragged stack.
Target nearestTarget(const BlockList &heads,
                     const Block *dragged,
                     const Reach &reach,
                     const StackRows *rows = nullptr);

} // namespace Snapping
