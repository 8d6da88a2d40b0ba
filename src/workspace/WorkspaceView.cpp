#include "WorkspaceView.h"

#include "Workspace.h"
#include "blocks/ArgLineEdit.h"
#include "blocks/BlockMetrics.h"
#include "core/Surface.h"
#include "library/BlocksLibrary.h"
#include "library/Palette.h"

#include <QPainter>

namespace {

// Pixels per scroll unit.
constexpr float scrollUnit = 15;

} // namespace

WorkspaceView::WorkspaceView(Workspace &workspace,
                             const Surfaces &surfaces,
                             QWidget *host,
                             const QColor &background)
    : m_workspace(workspace)
    , m_surfaces(surfaces)
    , m_background(background)
    , m_argEdit(std::make_unique<ArgLineEdit>())
{
    const BlockMetrics &metrics = BlockMetrics::current();
    m_argEdit->setFont(metrics.editFont);
    m_argEdit->setFixedSize(metrics.defaultSlotSize);
    m_argEdit->setParent(host);
    m_argEdit->hide();
}

WorkspaceView::~WorkspaceView() = default;

void WorkspaceView::paintWorkspace()
{
    Surface &canvas = *m_surfaces.workspace;
    QPainter &painter = canvas.painter();
    painter.resetTransform();
    painter.fillRect(canvas.canvas().rect(), m_background);
    // Workspace coordinates start at the workspace origin, which is where the canvas lies.
    const QPoint shift = m_workspace.origin - canvas.pos();
    painter.translate(shift);
    m_painter.setViewport(canvas.canvas().rect().translated(-shift));
    for (const StackPtr &head : m_workspace.heads()) {
        if (head.get() != m_workspace.dragged)
            m_painter.paintStackAt(head.get(), painter);
    }
    if (!m_workspace.dragged)
        return;
    Surface &overlay = *m_surfaces.overlay;
    overlay.clearCanvas();
    QPainter &overlayPainter = overlay.painter();
    overlayPainter.resetTransform();
    overlayPainter.translate(m_workspace.origin);
    m_painter.setViewport(overlay.canvas().rect().translated(-m_workspace.origin));
    Block *dragged = m_workspace.dragged;
    if (dragged->objectType == Block::SlotPlaceholder)
        m_painter.paintBlock(dragged, overlayPainter);
    else
        m_painter.paintStackAt(dragged, overlayPainter);
}

void WorkspaceView::mousePress(int x, int y, Qt::MouseButton button)
{
    m_workspace.mousePress(x, y, button);
}

void WorkspaceView::mouseMove(int x, int y)
{
    m_pointer = QPoint(x, y);
    m_workspace.mouseMove(x, y);
}

void WorkspaceView::mouseRelease(int x, int y)
{
    m_workspace.mouseRelease(x, y);
}

bool WorkspaceView::pointerOverPalette() const
{
    return m_workspace.overPalette(m_pointer.x());
}

void WorkspaceView::scrollBy(float units)
{
    const int pixels = int(units * scrollUnit);
    Palette &palette = m_workspace.library().palette();
    if (pointerOverPalette()) {
        palette.wheel(pixels);
    } else {
        for (const StackPtr &head : m_workspace.heads())
            head->y += pixels;
        if (m_argEdit->isVisible())
            m_argEdit->move(m_argEdit->x(), m_argEdit->y() + pixels);
    }
    palette.redraw();
}
