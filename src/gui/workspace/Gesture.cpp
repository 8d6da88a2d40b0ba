#include "Gesture.h"

#include "base/blocks/Block.h"
#include "base/blocks/TypeNames.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Snapping.h"
#include "base/workspace/Workspace.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/library/Palette.h"

#include <QRect>
#include <QtMath>

#include <utility>

Gesture::Gesture(Workspace &workspace, Palette &palette, const QPoint &origin, int snapRadius)
    : m_workspace(workspace)
    , m_palette(palette)
    , m_origin(origin)
    , m_snapRadius(snapRadius)
{}

QPoint Gesture::toWorkspace(const QPoint &onSurface) const
{
    const QPointF local = QPointF(onSurface - m_origin) / m_zoom;
    return QPoint(qFloor(local.x()), qFloor(local.y()));
}

QPointF Gesture::toSurface(const QPointF &inWorkspace) const
{
    return QPointF(m_origin) + inWorkspace * m_zoom;
}

void Gesture::press(int x, int y, Qt::MouseButton button, bool endsEdit)
{
    // Everything until the release is one step.
    if (!std::exchange(m_recording, true))
        m_workspace.beginStep();
    m_pressButton = button;
    m_pendingSlot = nullptr;
    m_droppedJustShort = false;
    m_moved = false;
    if (overPalette(x))
        pressOnPalette(x, y);
    else
        pressOnWorkspace(toWorkspace(QPoint(x, y)), endsEdit);
}

void Gesture::pressOnPalette(int x, int y)
{
    m_workspace.clearSelection();
    m_palette.pressAt(x, y);
    const int category = m_palette.currentCategory();
    BlocksLibrary &library = m_workspace.library();
    Block *hit = Workspace::hitTestList(library.category(category).blocks, x, y);
    if (hit && hit->objectType == Block::SlotPlaceholder)
        hit = hit->parent;
    // There is never a second Start head.
    if (!hit || (hit->objectType == Block::StartHead && m_workspace.findStartHead()))
        return;
    // The first copy of a function that the workspace does not define yet defines it.
    const bool defines
            = category == BlocksLibrary::MyBlocks && !m_workspace.hasHeadWithSignature(hit);
    m_dragged = m_workspace.appendHead(
            StackPtr(defines ? new Block(*hit, Block::FunctionHeader) : new Block(*hit)));
    m_dragEnd = nullptr;
    m_attachedDuringDrag = false;
    m_laidOut = false;
    // The copy keeps the spot where it was taken under the pointer at the workspace's zoom.
    m_grabOffset = (QPointF(m_dragged->x - x, m_dragged->y - y) / m_zoom).toPoint();
}

void Gesture::pressOnWorkspace(const QPoint &at, bool endsEdit)
{
    m_pressPoint = m_lastPoint = at;
    m_pressedOnWorkspace = true;
    m_attachedDuringDrag = false;
    m_laidOut = true;
    Block *hit = Workspace::hitTestList(m_workspace.heads(), at.x(), at.y());
    if (!hit) {
        m_dragged = nullptr;
        if (!endsEdit && m_pressButton == Qt::LeftButton) {
            m_rubberBand = true;
            m_workspace.clearSelection();
        }
        return;
    }
    pickUp(hit);
    m_grabOffset = QPoint(m_dragged->x, m_dragged->y) - at;
    if (m_dragged->inSlot) {
        m_attachedDuringDrag = true;
        return;
    }
    // Moving the top of a chain moves the whole stack, which hangs from it.
    if (!m_dragged->prev)
        return;
    m_attachedDuringDrag = true;
    if (!m_dragged->selected && m_dragged->isCompound())
        m_dragEnd = m_dragged->endOfCompound();
}

void Gesture::pickUp(Block *hit)
{
    if (hit->objectType == Block::SlotPlaceholder) {
        m_pendingSlot = hit;
        hit = hit->parent;
    }
    if (hit->inSlot && hit->parent && hit->parent->selected)
        hit = hit->parent;
    m_dragged = hit;
    m_dragEnd = hit;
    if (!hit->selected) {
        m_workspace.clearSelection();
        return;
    }
    while (m_dragged->prev && m_dragged->prev->selected)
        m_dragged = m_dragged->prev;
    m_dragEnd = m_dragged;
    while (m_dragEnd->next && m_dragEnd->next->selected)
        m_dragEnd = m_dragEnd->next;
    // A run that would tear a compound block from its bars moves like an unselected block
    // instead.
    if (!Block::isWholeRun(m_dragged, m_dragEnd)) {
        m_workspace.clearSelection();
        m_dragEnd = m_dragged;
    }
}

void Gesture::move(int x, int y)
{
    m_palette.hoverAt(x, y);
    const QPoint local = toWorkspace(QPoint(x, y));
    m_mousePoint = local;
    const QPoint delta = local - m_lastPoint;
    if (m_dragged) {
        const QPoint target = m_grabOffset + local;
        if (m_attachedDuringDrag)
            pullAway(target, delta);
        else
            carry(target, delta);
    } else if (m_pressedOnWorkspace) {
        if (m_pressButton == Qt::RightButton && !delta.isNull())
            m_workspace.moveHeads(delta);
        if (m_rubberBand)
            m_workspace.selectWithin(QRect(m_pressPoint, m_mousePoint).normalized());
    }
    m_lastPoint = local;
}

void Gesture::carry(const QPoint &target, const QPoint &delta)
{
    m_moved = true;
    // A new copy has no connectors until it has been laid out where it is carried.
    m_laidOut = true;
    m_workspace.moveHead(m_dragged, target);
    if (m_dragged->selected)
        cutBelowSelection();
    moveOtherSelected(delta);
}

void Gesture::pullAway(const QPoint &target, const QPoint &delta)
{
    if (Snapping::squaredLength(QPoint(m_dragged->x, m_dragged->y) - target)
        <= m_snapRadius * m_snapRadius)
        return;
    m_attachedDuringDrag = false;
    m_moved = true;
    // A parameter stays in its function's header; the user takes a copy of it.
    if (m_dragged->inSlot && m_dragged->parent
        && m_dragged->parent->objectType == Block::FunctionHeader) {
        m_dragged = m_dragEnd = m_workspace.copyParameter(m_dragged);
        m_laidOut = false;
        return;
    }
    detach(m_dragged);
    m_workspace.moveHead(m_dragged, target);
    moveOtherSelected(delta);
}

void Gesture::moveOtherSelected(const QPoint &delta)
{
    // Blocks inside chains stay where their stacks put them; heads carry their stacks.
    for (Block *block : m_workspace.selectedBlocks()) {
        if (block != m_dragged && !block->prev)
            m_workspace.moveHead(block, QPoint(block->x, block->y) + delta);
    }
}

void Gesture::cutBelowSelection()
{
    Block *last = m_dragged;
    while (last->next && last->next->selected)
        last = last->next;
    if (last->next)
        m_workspace.cutAfter(last);
}

void Gesture::release(int x, int y)
{
    // A release without its press (one that went no further) ends nothing.
    if (!m_recording)
        return;
    m_pressButton = Qt::NoButton;
    m_pressedOnWorkspace = false;
    m_palette.releaseAt(x, y);
    const bool dropped = m_dragged && m_moved;
    if (const Snapping::Target place = dropPlace()) {
        join(place);
    } else if (dropped) {
        m_droppedJustShort = justShort();
        dropOntoPalette();
    }
    m_dragged = nullptr;
    m_dragEnd = nullptr;
    m_attachedDuringDrag = false;
    m_rubberBand = false;
    // Where a drop left the stacks is part of its step; a pan is no step.
    m_recording = false;
    m_workspace.endStep(dropped ? Workspace::Moves::Keep : Workspace::Moves::Forget);
}

bool Gesture::justShort() const
{
    if (!Workspace::isLooseStatements(m_dragged) || m_dragged->x <= 0)
        return false;
    // Half as far again as the reach.
    Snapping::Reach further = reach();
    further.radius += further.radius / 2;
    return bool(nearest(further));
}

void Gesture::dropOntoPalette()
{
    // Only a drop deletes: a click on a stack that lies partly under the palette keeps it.
    // The doomed stacks are found first: deleting one frees the selected blocks in it.
    QList<Block *> doomed;
    if (m_workspace.isHead(m_dragged) && m_dragged->x <= 0)
        doomed.append(m_dragged);
    for (Block *block : m_workspace.selectedBlocks()) {
        if (block != m_dragged && m_workspace.isHead(block) && block->x <= 0)
            doomed.append(block);
    }
    for (Block *head : qAsConst(doomed))
        m_workspace.deleteStack(head);
}

Block *Gesture::takeSlotClick(int x, int y)
{
    Block *slot = std::exchange(m_pendingSlot, nullptr);
    // A click moves less than ten pixels on the screen, whatever the zoom.
    const QPoint moved = (toWorkspace(QPoint(x, y)) - m_pressPoint) * m_zoom;
    if (!slot || slot->returnType == TypeNames::Bool || Snapping::squaredLength(moved) >= 100)
        return nullptr;
    return slot;
}

void Gesture::forget(const QSet<const Block *> &removed)
{
    if (removed.contains(m_dragged))
        m_dragged = nullptr;
    if (removed.contains(m_dragEnd))
        m_dragEnd = nullptr;
    // Slots belong to the chain block whose argument tree holds them.
    if (m_pendingSlot && removed.contains(m_pendingSlot->chainBlock()))
        m_pendingSlot = nullptr;
}

Snapping::Target Gesture::dropPlace() const
{
    if (!m_dragged || m_attachedDuringDrag || !m_moved || !m_laidOut)
        return {};
    return nearest(reach());
}

Snapping::Target Gesture::nearest(const Snapping::Reach &reach) const
{
    // Rows of another revision may hold blocks that have been freed since.
    const bool current = m_rows && m_rows->revision == m_workspace.revision();
    return Snapping::nearestTarget(
            m_workspace.heads(), m_dragged, reach, current ? m_rows : nullptr);
}

Snapping::Reach Gesture::reach() const
{
    // Every connector of a block and of its arguments lies within its outline, or at its
    // bottom edge a notch's offset in.
    const BlockMetrics &metrics = BlockMetrics::current();
    return {m_snapRadius, metrics.notchX + metrics.indent + metrics.notchDepth};
}

void Gesture::join(const Snapping::Target &place)
{
    if (place.mode == Snapping::Below)
        m_workspace.joinBelow(m_dragged, place.block);
    else if (place.mode == Snapping::Above)
        joinAbove(m_dragged, place.block);
    else
        m_workspace.plug(m_dragged, place.block, place.mode - Snapping::FirstSlot);
}

void Gesture::joinAbove(Block *block, Block *target)
{
    Block *last = block->lastInChain();
    // The stack lands with its last block right above the target.
    const QPoint shift = target->view.topPoint - last->view.bottomPoint
                         - QPoint(0, BlockMetrics::current().stackGap);
    m_workspace.moveHead(block, QPoint(block->x, block->y) + shift);
    m_workspace.joinAbove(block, target);
}

void Gesture::detach(Block *block)
{
    m_workspace.detach(block, m_dragEnd ? m_dragEnd : block);
}
