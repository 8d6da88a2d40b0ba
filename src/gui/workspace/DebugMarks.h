#pragma once

#include <QColor>
#include <QPoint>

class Block;
class QPainter;
class Workspace;

// What debugging shows on the workspace: a dot just left of each block with a
// breakpoint, and an outline around the block being run, in a colour that no error or
// warning has.
namespace DebugMarks {

extern const QColor runningOutline;

// Paints the marks over the stacks, in workspace coordinates.
void paint(const Workspace &workspace, QPainter &painter);
// The statement block whose gutter, just left of it where its breakpoint dot sits, holds
// `point`; nullptr when there is none.
Block *breakpointSpotAt(const Workspace &workspace, const QPoint &point);

} // namespace DebugMarks
