#include "DebugMarks.h"

#include "base/blocks/Block.h"
#include "base/core/ScaleFactors.h"
#include "base/workspace/Workspace.h"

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

void DebugMarks::paint(const Workspace &workspace, QPainter &painter)
{
    // Every repaint comes here: without marks there is nothing to look for.
    if (!workspace.runningBlock() && workspace.breakpoints().isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const int radius = scaled(5);
    forEachStatement(workspace, [&](const Block *block) {
        if (block == workspace.runningBlock()) {
            painter.setPen(QPen(runningOutline, scaled(4)));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(
                    QRect(block->x, block->y, block->width, block->height).adjusted(-2, -2, 2, 2),
                    radius,
                    radius);
        }
        if (workspace.breakpoints().contains(block)) {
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

Block *DebugMarks::breakpointSpotAt(const Workspace &workspace, const QPoint &point)
{
    Block *spot = nullptr;
    forEachStatement(workspace, [&](Block *block) {
        const QRect gutter(
                block->x - scaled(gutterWidth), block->y, scaled(gutterWidth), block->height);
        if (gutter.contains(point))
            spot = block;
    });
    return spot;
}
