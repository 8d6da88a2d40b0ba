#pragma once

#include "blocks/BlockPainter.h"

#include <QColor>
#include <QPoint>

#include <memory>

class ArgLineEdit;
class Surface;
class Workspace;
class QWidget;

// The painting side of the workspace: it draws the program onto the workspace canvas
// (and a dragged stack onto the overlay), owns the one slot editor, and follows the
// pointer for the scrolling.
class WorkspaceView
{
public:
    struct Surfaces
    {
        Surface *workspace;
        Surface *overlay;
    };

    WorkspaceView(Workspace &workspace,
                  const Surfaces &surfaces,
                  QWidget *host,
                  const QColor &background);
    ~WorkspaceView();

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

    BlockPainter &blockPainter() { return m_painter; }

private:
    Workspace &m_workspace;
    Surfaces m_surfaces;
    QColor m_background;
    BlockPainter m_painter;
    std::unique_ptr<ArgLineEdit> m_argEdit;
    QPoint m_pointer;
};
