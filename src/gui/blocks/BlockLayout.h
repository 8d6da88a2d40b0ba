#pragma once

#include <QPoint>
#include <QSize>

class Block;
class ChainRows;

// The geometry of blocks: sizes computed from labels and arguments, positions of the
// blocks of a stack one under the other, of arguments inside their blocks, and the
// connector points that snapping compares.

// Total width of the arguments (each followed by the gap between arguments) and the
// height of the tallest one.
QSize argsExtent(const Block *block);
// The size of a slot placeholder: what the slot editor left on it, or that of its text.
QSize slotSize(const Block *slot);
// Sets the block's width and height from its labels and its arguments' sizes.
void computeSize(Block *block);
// Sizes the block and, first, every argument inside it, as far as what they hold changed
// since they were measured; whether anything was measured.
bool measure(Block *block);
// Sets the connector points that snapping compares.
void updateConnectors(Block *block);
// Puts the block at (x, y) with its arguments inside it; returns the advance to the
// next block of its chain.
QPoint place(Block *block, int x, int y);
// Sizes and places the chain from its head, which goes to (x, y); returns the total
// advance. Blocks that kept their size and place since the last layout are passed over.
// The blocks are appended to `rows`, if given, as they are laid out.
QSize layoutStack(Block *head, int x, int y, ChainRows *rows = nullptr);
// Whether the chain from `head` lies as a layout of every block from scratch puts it;
// that layout is made to see. For the checks of tests.
bool layoutIsCurrent(Block *head);
// The head of a laid-out stack was moved from `laidOutAt` to where it is now: everything
// of the stack follows it, without being laid out again.
void followHead(Block *head, const QPoint &laidOutAt);
