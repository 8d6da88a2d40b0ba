#pragma once

#include <QSize>

class Block;

// The geometry of one block, computed from its labels and the last sizes of its
// arguments. Placing blocks happens while they are painted (BlockPainter).

// Total width of the arguments (each followed by the gap between arguments) and the
// height of the tallest one.
QSize argsExtent(const Block *block);
// Sets the block's width and height.
void computeSize(Block *block);
// Sets the connector points that snapping compares.
void updateConnectors(Block *block);
