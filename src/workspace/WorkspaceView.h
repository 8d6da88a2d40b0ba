#pragma once

#include "Gesture.h"
#include "SlotEdit.h"
#include "blocks/BlockPainter.h"

#include <QColor>
#include <QHash>
#include <QPoint>

#include <optional>

class ArgLineEdit;
class Block;
class Palette;
class Surface;
class Workspace;
class QWidget;

// The painting side of the workspace: it draws the program onto the workspace canvas
// (and a carried stack and the rubber band onto the overlay), hands the mouse to the
// gesture, runs the slot edit, and follows the pointer for the scrolling.
class WorkspaceView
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
    ~WorkspaceView();
    WorkspaceView(const WorkspaceView &) = delete;
    WorkspaceView &operator=(const WorkspaceView &) = delete;

    void paintWorkspace();

    // The mouse, in the coordinates of the overlay (palette and workspace).
    void mousePress(int x, int y, Qt::MouseButton button);
    void mouseMove(int x, int y);
    void mouseRelease(int x, int y);
    QPoint pointer() const { return m_pointer; }
    bool pointerOverPalette() const;
    // Scrolls what lies under the pointer by `units` scroll units: the palette, or every
    // stack of the workspace (negative: up).
    void scrollBy(float units);
    // Scrolls the stacks so that `block` stands well inside the workspace, if it is not
    // wholly on it.
    void bringIntoView(const Block *block);

    // Opens the editor over `slot`.
    void startEdit(Block *slot);
    ArgLineEdit *slotEditor() const;

    const Gesture &gesture() const { return m_gesture; }
    const SlotEdit &slotEdit() const { return m_slotEdit; }
    BlockPainter &blockPainter() { return m_painter; }

private:
    // Each change of the editor's text: the slot takes it, then the window shows it.
    void followTyping(const QString &text);
    // Lays out and paints one stack; a stack whose layout is still valid only follows its
    // head to where the head is now.
    void paintStack(Block *head, QPainter &painter);
    void paintCarried();
    void drawRubberBand();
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
    // Where the dragged block stood at the press: a release there is a click.
    QPoint m_pressPosition;
    // The program's revision at the last layout, and where each head then stood. Moving
    // stacks (dragging, scrolling, panning) leaves their layout valid.
    std::optional<quint64> m_layoutRevision;
    QHash<const Block *, QPoint> m_laidOutAt;
};
