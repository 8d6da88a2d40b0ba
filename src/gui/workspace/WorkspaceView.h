#pragma once

#include "Gesture.h"
#include "SlotEdit.h"
#include "WorkspaceNotice.h"
#include "base/blocks/ChainRows.h"
#include "base/workspace/ZoomSteps.h"
#include "gui/blocks/BlockPainter.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

#include <optional>

class ArgLineEdit;
class Block;
class Palette;
class Surface;
class Workspace;
class WorkspaceDecoration;
class QWidget;

// The painting side of the workspace: it draws the program onto the workspace canvas
// (and a carried stack and the rubber band onto the overlay), hands the mouse to the
// gesture, runs the slot edit, and follows the pointer for the scrolling. It draws the
// program whenever the program reports a change that shows, once for each input event.
class WorkspaceView : public QObject
{
public:
    struct Surfaces
    {
        Surface *workspace;
        Surface *overlay;
    };

    // The slot editor is made a child of `host`. `origin` is where the workspace begins
    // on the overlay; blocks snap within `snapRadius`.
    WorkspaceView(Workspace &workspace,
                  Palette &palette,
                  const Surfaces &surfaces,
                  QWidget *host,
                  const QColor &background,
                  const QPoint &origin,
                  int snapRadius);
    ~WorkspaceView() override;

    void paintWorkspace();

    // The mouse, in the coordinates of the overlay (palette and workspace).
    void mousePress(int x, int y, Qt::MouseButton button);
    void mouseMove(int x, int y);
    void mouseRelease(int x, int y);
    QPoint pointer() const { return m_pointer; }
    bool pointerOverPalette() const;
    bool overPalette(const QPoint &onOverlay) const { return m_gesture.overPalette(onOverlay.x()); }
    // Scrolls what lies under the pointer by `units` scroll units: the palette, or every
    // stack of the workspace (negative: up).
    void scrollBy(float units);
    // Scrolls the stacks so that `block` stands well inside the workspace, if it is not
    // wholly on it.
    void bringIntoView(const Block *block);

    // The zoom of the workspace: surface pixels per unit of block geometry. Positions in
    // the program stay in units, so files and snapping do not depend on it.
    static constexpr double minZoom = ZoomSteps::smallest;
    static constexpr double maxZoom = ZoomSteps::largest;
    double zoom() const { return m_gesture.zoom(); }
    // Zooms to `zoom`, held within the limits, keeping the spot of the workspace under
    // `anchor` (overlay coordinates) where it is.
    void zoomTo(double zoom, const QPoint &anchor);
    // Zooms in (positive) or out by `steps` steps: whole steps from one of the known
    // zooms to the next, a fraction of a step (a touchpad's, a high-resolution wheel's)
    // smoothly, by as much of about a tenth.
    void zoomBy(double steps, const QPoint &anchor);
    // The middle of the visible workspace, in overlay coordinates.
    QPoint centre() const;
    // A point of the overlay in workspace coordinates.
    QPoint toWorkspace(const QPoint &onOverlay) const { return m_gesture.toWorkspace(onOverlay); }

    // What is shown over the stacks and takes the clicks that move nothing, or nullptr;
    // not owned.
    void setDecoration(WorkspaceDecoration *decoration);

    // Tells the student `text` in a notice over the workspace, which goes by itself.
    void tell(const QString &text);
    const WorkspaceNotice &notice() const { return *m_notice; }

    // Opens the editor over `slot`.
    void startEdit(Block *slot);
    ArgLineEdit *slotEditor() const;

    const Gesture &gesture() const { return m_gesture; }
    const SlotEdit &slotEdit() const { return m_slotEdit; }

private:
    // Each change of the editor's text: the slot takes it, then the window shows it.
    void followTyping(const QString &text);
    // Lays out and paints one stack; a stack whose layout is still valid only follows its
    // head to where the head is now.
    void paintStack(Block *head, QPainter &painter);
    // The carried stack, and over it the place it would take if it were dropped now.
    void paintCarried();
    void drawRubberBand();
    void clearOverlay();
    // The zoom, when it is not 100 %, in the corner of the canvas.
    void drawZoom(QPainter &painter, const QRect &canvas);
    // Sets up `painter`, whose surface lies at `canvasAt` on the overlay, for workspace
    // coordinates at the zoom, and tells the block painter what it can see.
    void transformFor(QPainter &painter, const QPoint &canvasAt, const QSize &canvasSize);
    // Where the slot's top left corner lies on the editor's host.
    QPoint onHost(const Block *slot) const;
    // The box that a click on `block`, or on a block it is plugged into, shows for a
    // compiler error or for a problem found by the checks.
    static std::optional<QString> markTextOf(const Block *block);
    static void showMark(const QString &text);

    Workspace &m_workspace;
    Palette &m_palette;
    Surfaces m_surfaces;
    QColor m_background;
    BlockPainter m_painter;
    Gesture m_gesture;
    SlotEdit m_slotEdit;
    QPoint m_pointer;
    // What of a zoom's shift of the stacks was less than a unit: kept for the next zoom,
    // so that zooming in and out again comes back to where it was.
    QPointF m_zoomRemainder;
    // Where the dragged block stood at the press: a release there is a click.
    QPoint m_pressPosition;
    // The program's revision at the last layout, and where each head then stood, with the
    // rows of its stack. Moving stacks (dragging, scrolling, panning) leaves their layout
    // valid.
    std::optional<quint64> m_layoutRevision;
    QHash<const Block *, QPoint> m_laidOutAt;
    StackRows m_rows;
    // The program was drawn since this was last cleared.
    bool m_drawn = false;
    WorkspaceDecoration *m_decoration = nullptr;
    // Owned by the overlay, above which it shows.
    QPointer<WorkspaceNotice> m_notice;
    // The student has been told once that a stack dropped near another does not run.
    bool m_toldNotRunning = false;
};
