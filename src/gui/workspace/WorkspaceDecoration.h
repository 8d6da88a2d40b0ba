#pragma once

#include <QPainter>
#include <QPoint>

// What a layer above the workspace shows over the program's blocks, and the clicks on the
// workspace that it takes: the view paints it over the stacks and offers it every click
// that moved nothing.
class WorkspaceDecoration
{
public:
    virtual ~WorkspaceDecoration() = default;

    // Paints over the stacks, in workspace coordinates.
    virtual void paint(QPainter &painter) const = 0;
    // A click at `point` (workspace coordinates); true when it was the decoration's.
    virtual bool click(const QPoint &point) = 0;
};
