#pragma once

#include "base/workspace/Snapping.h"

#include <QPoint>
#include <QPointF>
#include <QSet>

class Block;
class Palette;
class Workspace;

// What the mouse does to the program between a press and its release: taking a new
// block from the palette, carrying a block, a compound block with its bodies, a selected
// run or a whole stack, pulling it loose from where it was, dropping it at the nearest
// place within reach (onto the palette: deleting it), the rubber band, panning with the
// right button, and the press on a slot that may become a click on it. The changes go
// through the workspace's operations; a gesture is one step of the history, recorded at
// the release.
class Gesture
{
public:
    // `origin` is where workspace coordinates begin on the surface that palette and
    // workspace are drawn on; the palette lies left of it. Distances below `snapRadius`
    // snap.
    Gesture(Workspace &workspace, Palette &palette, const QPoint &origin, int snapRadius);

    // The mouse, in surface coordinates. A press that ends a slot edit passes `endsEdit`
    // and never starts a rubber band.
    void press(int x, int y, Qt::MouseButton button, bool endsEdit = false);
    void move(int x, int y);
    void release(int x, int y);
    // The slot placeholder whose click the release (surface coordinates) completes.
    Block *takeSlotClick(int x, int y);
    // Blocks that left the program: the gesture lets go of them.
    void forget(const QSet<const Block *> &removed);

    // Where the carried stack would join if it were dropped now: the nearest place within
    // reach of where it was last laid out. None while nothing is carried, while the
    // dragged block still sits where it was picked up, or when no place is within reach.
    Snapping::Target dropPlace() const;
    // The last release dropped a stack of statements that runs nowhere a little beyond
    // the reach of a place it could have joined: it was most likely meant to join.
    bool droppedJustShort() const { return m_droppedJustShort; }
    // Takes the dragged part (from `block` to `dragEnd`) out of its stack or slot.
    void detach(Block *block);

    // The rows of the stacks as the view last laid them out, which spare the search for a
    // place to join looking at every block; not owned.
    void setRows(const StackRows *rows) { m_rows = rows; }

    // Units of block geometry per surface pixel follow the zoom, `zoom` pixels a unit.
    void setZoom(double zoom) { m_zoom = zoom; }
    double zoom() const { return m_zoom; }
    // A point of the surface in workspace coordinates, and back.
    QPoint toWorkspace(const QPoint &onSurface) const;
    QPointF toSurface(const QPointF &inWorkspace) const;

    bool overPalette(int x) const { return x <= m_origin.x(); }
    const QPoint &origin() const { return m_origin; }
    int snapRadius() const { return m_snapRadius; }
    Block *dragged() const { return m_dragged; }
    Block *dragEnd() const { return m_dragEnd; }
    bool attachedDuringDrag() const { return m_attachedDuringDrag; }
    Qt::MouseButton pressButton() const { return m_pressButton; }
    Block *pendingSlot() const { return m_pendingSlot; }
    bool rubberBand() const { return m_rubberBand; }
    // Workspace coordinates of the last press and of the pointer: the rubber band's corners.
    const QPoint &pressPoint() const { return m_pressPoint; }
    const QPoint &mousePoint() const { return m_mousePoint; }

private:
    void pressOnPalette(int x, int y);
    void pressOnWorkspace(const QPoint &at, bool endsEdit);
    // Picks what a press on the workspace lifts: a selected run, a compound block with its
    // bodies, a single block.
    void pickUp(Block *hit);
    void carry(const QPoint &target, const QPoint &delta);
    void pullAway(const QPoint &target, const QPoint &delta);
    void moveOtherSelected(const QPoint &delta);
    void cutBelowSelection();
    // Joins the carried stack to `place`.
    void join(const Snapping::Target &place);
    void joinAbove(Block *block, Block *target);
    void dropOntoPalette();
    bool justShort() const;
    Snapping::Reach reach() const;
    // The nearest place within `reach`.
    Snapping::Target nearest(const Snapping::Reach &reach) const;

    Workspace &m_workspace;
    Palette &m_palette;
    const QPoint m_origin;
    const int m_snapRadius;
    double m_zoom = 1;
    const StackRows *m_rows = nullptr;
    Block *m_dragged = nullptr;
    Block *m_dragEnd = nullptr;
    bool m_attachedDuringDrag = false;
    // Workspace coordinates.
    QPoint m_pressPoint;
    QPoint m_mousePoint;
    QPoint m_lastPoint;
    QPoint m_grabOffset;
    bool m_pressedOnWorkspace = false;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    Block *m_pendingSlot = nullptr;
    bool m_rubberBand = false;
    // The dragged block moved since the press: only a real drop deletes a stack.
    bool m_moved = false;
    // The dragged block has been laid out where it was carried, so its connectors tell
    // where it is.
    bool m_laidOut = true;
    bool m_droppedJustShort = false;
    // A press began a step of the history that the release ends.
    bool m_recording = false;
};
