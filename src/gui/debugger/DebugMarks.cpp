#include "DebugMarks.h"

#include "base/blocks/Block.h"
#include "base/core/ScaleFactors.h"
#include "base/debugger/BlockDebugger.h"
#include "base/workspace/Workspace.h"
#include "gui/workspace/WorkspaceView.h"

#include <QPainter>

namespace {

// The gutter left of a block where its breakpoint dot sits and a click sets it, in unscaled
// pixels. The block itself is left to grabbing and clicking.
constexpr int gutterWidth = 14;

int scaled(int pixels)
{
    return std::max(1, int(pixels * ScaleFactors::current().S));
}

// The chain blocks of every stack. Blocks are only compared with the marks, never reached
// through them: a mark may name a block that has gone.
template<typename Fn>
void forEachStatement(const Workspace &workspace, Fn fn)
{
    for (const StackPtr &head : workspace.heads()) {
        for (Block *block = head.get(); block; block = block->next) {
            if (block->isStatement())
                fn(block);
        }
    }
}

} // namespace

const QColor DebugMarks::runningOutline(0, 170, 255);

DebugMarks::DebugMarks(WorkspaceView &view, const Workspace &workspace, BlockDebugger &debugger)
    : m_view(view)
    , m_workspace(workspace)
    , m_debugger(debugger)
{
    view.setDecoration(this);
    connect(&debugger, &BlockDebugger::breakpointsChanged, this, [this] {
        m_view.paintWorkspace();
    });
    connect(&debugger, &BlockDebugger::runningBlockChanged, this, [this](const Block *block) {
        if (block)
            m_view.bringIntoView(block);
        m_view.paintWorkspace();
    });
}

DebugMarks::~DebugMarks()
{
    m_view.setDecoration(nullptr);
}

void DebugMarks::paint(QPainter &painter) const
{
    // Every repaint comes here: without marks there is nothing to look for.
    const Block *running = m_debugger.runningBlock();
    const QSet<const Block *> &breakpoints = m_debugger.breakpoints();
    if (!running && breakpoints.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int radius = scaled(5);
    forEachStatement(m_workspace, [&](const Block *block) {
        if (block == running) {
            painter.setPen(QPen(runningOutline, scaled(4)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(
                    QRect(block->x, block->y, block->width, block->height).adjusted(-2, -2, 2, 2),
                    radius,
                    radius);
        }
        if (breakpoints.contains(block)) {
            painter.setPen(QPen(Qt::white, scaled(1)));
            painter.setBrush(QColor(200, 0, 40));
            painter.drawEllipse(
                    QPoint(block->x - scaled(gutterWidth) / 2, block->y + block->height / 2),
                    radius,
                    radius);
        }
    });
    painter.restore();
}

bool DebugMarks::click(const QPoint &point)
{
    const Block *spot = breakpointSpotAt(point);
    if (spot)
        m_debugger.toggleBreakpoint(spot);
    return spot;
}

Block *DebugMarks::breakpointSpotAt(const QPoint &point) const
{
    Block *spot = nullptr;
    forEachStatement(m_workspace, [&](Block *block) {
        const QRect gutter(
                block->x - scaled(gutterWidth), block->y, scaled(gutterWidth), block->height);
        if (gutter.contains(point))
            spot = block;
    });
    return spot;
}
