#pragma once

#include "gui/workspace/WorkspaceDecoration.h"

#include <QColor>
#include <QObject>
#include <QPoint>

class Block;
class BlockDebugger;
class Workspace;
class WorkspaceView;

// What debugging shows on the workspace: a dot just left of each block with a breakpoint,
// and an outline around the block being run, in a colour that no error or warning has. A
// click in the gutter just left of a statement sets or clears its breakpoint. The marks
// follow the debugger: the view draws them again as they change, and the block being run
// is brought into view.
class DebugMarks : public QObject, public WorkspaceDecoration
{
public:
    static const QColor runningOutline;

    // The marks decorate `view` while they live.
    DebugMarks(WorkspaceView &view, const Workspace &workspace, BlockDebugger &debugger);
    ~DebugMarks() override;

    void paint(QPainter &painter) const override;
    bool click(const QPoint &point) override;

private:
    // The statement block whose gutter holds `point`; nullptr when there is none.
    Block *breakpointSpotAt(const QPoint &point) const;

    WorkspaceView &m_view;
    const Workspace &m_workspace;
    BlockDebugger &m_debugger;
};
