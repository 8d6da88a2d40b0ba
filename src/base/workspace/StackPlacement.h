#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where stacks go when the program places them itself: in rows when they are arranged,
// and clear of the others when they are pasted. All in workspace units, whose corner
// (0, 0) is the top left of what the workspace shows.
namespace StackPlacement {

// The room between arranged stacks and their rows, and from the workspace's corner.
constexpr int arrangeGap = 50;
// Narrow stacks are arranged this far apart, left edge to left edge.
constexpr int arrangePitch = 200;
// How far a pasted stack keeps from the others: beyond the reach of snapping, so that it
// does not look joined to them.
constexpr int pasteClearance = 30;

// The top left corner of each stack of the given sizes, in order: each right of the one
// before with a gap, in rows that end before `rowRight` unless a stack alone is wider.
QList<QPoint> rows(const QList<QSize> &sizes, int rowRight);
// The top left corner nearest to where `wanted` lies at which it keeps the clearance from
// every area of `taken`, without going farther off the workspace's top or left edge.
QPoint clearSpot(const QRect &wanted, const QList<QRect> &taken);

} // namespace StackPlacement
