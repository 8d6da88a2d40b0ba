#pragma once

#include <QPoint>
#include <QtGlobal>

class Block;

// Where a dragged block may join another block: the tests that the snap search runs for
// every candidate, in the order it runs them.
namespace Snapping {

// How the dragged block joins its target.
enum Mode { Below = 0, Above = 1, FirstSlot = 2 };

struct Target
{
    Block *block = nullptr;
    // Below, Above, or FirstSlot + i for slot i.
    int mode = Below;

    explicit operator bool() const { return block; }
};

// An empty slot of `candidate`, or of the values plugged into it (deepest first, in slot
// order), that takes `dragged` and lies within `radius` of it.
// The squared length of `d`, wide enough for the distance between the farthest positions
// a stack can have.
qint64 squaredLength(const QPoint &d);

Target findSlotTarget(Block *candidate, const Block *dragged, int radius);
// `dragged` under `candidate`, or the chain of `dragged` above `candidate` when that
// heads its chain, when the connectors lie within `radius`.
Target findStackTarget(Block *candidate, const Block *dragged, int radius);

} // namespace Snapping
