/*
 * Draws the program on the workspace canvas and whatever the mouse carries on the overlay, and
 * passes presses, moves and releases on to the gesture and the slot edit. Painting lays a stack
 * out afresh only if the workspace's revision has changed since the last paint or the stack is
 * new; otherwise the blocks just follow their head. A press first commits the open edit, and a
 * release ends in at most one of a breakpoint, a slot edit or a message box. Block coordinates
 * count from the gesture's origin, so they are shifted before they are drawn on a surface.
 */
#include "WorkspaceView.h"

#include "DebugMarks.h"
#include "Workspace.h"
#include "blocks/ArgLineEdit.h"
#include "blocks/BlockLayout.h"
#include "core/Dialogs.h"
#include "core/Surface.h"
#include "library/Palette.h"

#include <QCoreApplication>
#include <QPainter>

namespace {

// Pixels per scroll unit.
constexpr float scrollUnit = 15;

} // namespace

WorkspaceView::WorkspaceView(Workspace &workspace,
                             Palette &palette,
                             const Surfaces &surfaces,
                             QWidget *host,
                             const QColor &background,
                             const QPoint &origin,
                             int snapRadius)
    : m_workspace(workspace)
    , m_palette(palette)
    , m_surfaces(surfaces)
    , m_background(background)
    , m_gesture(workspace, palette, origin, snapRadius)
    , m_slotEdit(workspace, host)
{
    // The lambda captures this view, so the listener must not outlive it; the destructor takes it
    // off again.
    workspace.setRemovalListener([this](const QSet<const Block *> &removed) {
        m_gesture.forget(removed);
        m_slotEdit.forget(removed);
    });
    ArgLineEdit *editor = m_slotEdit.editor();
    // The editor is the context object, so the connection ends with the editor. The captured view
    // has to be alive whenever the text changes.
    QObject::connect(editor, &QLineEdit::textChanged, editor, [this](const QString &text) {
        followTyping(text);
    });
}

WorkspaceView::~WorkspaceView()
{
    // The workspace is only referenced here and may live on; a later removal would otherwise call
    // into a destroyed view.
    m_workspace.setRemovalListener(nullptr);
}

ArgLineEdit *WorkspaceView::slotEditor() const
{
    return m_slotEdit.editor();
}

void WorkspaceView::followTyping(const QString &text)
{
    if (m_slotEdit.follow(text))
        m_slotEdit.editor()->onTextChanged();
}

void WorkspaceView::paintWorkspace()
{
    // The revision is empty before the first paint and so differs from any number, which makes the
    // first paint lay out every stack.
    if (m_layoutRevision != m_workspace.revision())
        m_laidOutAt.clear(); // blocks may have been freed and their addresses reused
    Surface &canvas = *m_surfaces.workspace;
    QPainter &painter = canvas.painter();
    painter.resetTransform();
    painter.fillRect(canvas.canvas().rect(), m_background);
    // Workspace coordinates start at the workspace origin, which is where the canvas lies.
    const QPoint shift = m_gesture.origin() - canvas.pos();
    painter.translate(shift);
    // The viewport is the canvas in workspace coordinates, so it moves against the painter: with a
    // shift of (10, 0), a canvas 800 wide shows x from -10 to 789.
    m_painter.setViewport(canvas.canvas().rect().translated(-shift));
    Block *dragged = m_gesture.dragged();
    // Null once the dragged stack has snapped, and the loop below then skips nothing. Until then
    // the stack is left out here and drawn on the overlay instead.
    const Block *carried = m_gesture.attachedDuringDrag() ? nullptr : dragged;
    for (const StackPtr &head : m_workspace.heads()) {
        if (head.get() != carried)
            paintStack(head.get(), painter);
    }
    DebugMarks::paint(m_workspace, painter);
    if (dragged)
        paintCarried();
    m_layoutRevision = m_workspace.revision();
}

void WorkspaceView::paintStack(Block *head, QPainter &painter)
{
    const auto laidOut = m_laidOutAt.constFind(head);
    if (laidOut == m_laidOutAt.constEnd()) {
        m_painter.paintStackAt(head, painter);
    } else {
        // A head laid out at (100, 100) and since dragged to (130, 120) passes the old point here,
        // so its blocks can be moved by the difference.
        followHead(head, *laidOut);
        m_painter.drawStack(head, painter);
    }
    // Stored on both paths, so the next paint measures from where the blocks stand now and does
    // not apply the same move twice.
    m_laidOutAt.insert(head, QPoint(head->x, head->y));
}

void WorkspaceView::paintCarried()
{
    // A carried stack floats above palette and workspace; one that has snapped lies in
    // its stack on the canvas.
    Surface &overlay = *m_surfaces.overlay;
    // Cleared even when the stack has snapped, because the overlay still shows it from the paint
    // before.
    overlay.clearCanvas();
    if (m_gesture.attachedDuringDrag())
        return;
    const QPoint origin = m_gesture.origin();
    QPainter &painter = overlay.painter();
    painter.resetTransform();
    painter.translate(origin);
    // The block painter is shared with the workspace canvas, whose viewport it still holds at this
    // point.
    m_painter.setViewport(overlay.canvas().rect().translated(-origin));
    paintStack(m_gesture.dragged(), painter);
}

void WorkspaceView::mousePress(int x, int y, Qt::MouseButton button)
{
    // A press anywhere ends an edit; its text is checked before the press goes on. A
    // refused text stays for correcting, and the press, whose release the message box
    // may have taken, goes no further.
    const bool editing = m_slotEdit.isEditing();
    // `editing` is read first because a successful commit ends the edit, and the gesture still has
    // to know that this press closed one.
    if (!m_slotEdit.commit())
        return;
    m_gesture.press(x, y, button, editing);
    // Without a grabbed block the old position stays; mouseRelease() reads it only when there is a
    // dragged block.
    if (const Block *dragged = m_gesture.dragged())
        m_pressPosition = QPoint(dragged->x, dragged->y);
}

void WorkspaceView::mouseMove(int x, int y)
{
    // Kept because scrollBy() gets no position and has to know whether the palette or the
    // workspace lies under the pointer.
    m_pointer = QPoint(x, y);
    m_gesture.move(x, y);
    if (m_gesture.rubberBand())
        drawRubberBand();
}

void WorkspaceView::drawRubberBand()
{
    Surface &overlay = *m_surfaces.overlay;
    overlay.clearCanvas();
    QPainter &painter = overlay.painter();
    painter.resetTransform();
    painter.translate(m_gesture.origin());
    painter.setPen(QColor(150, 150, 150));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(m_gesture.pressPoint(), m_gesture.mousePoint()).normalized());
}

void WorkspaceView::mouseRelease(int x, int y)
{
    // Read before the release, which may delete what was dropped onto the palette.
    const Block *dragged = m_gesture.dragged();
    // Measured on the block, not on the mouse: a total shift of (1, 0) is still a click, (1, 1) is
    // a drag.
    const bool click
            = dragged && (QPoint(dragged->x, dragged->y) - m_pressPosition).manhattanLength() < 2;
    const std::optional<QString> mark = click ? markTextOf(dragged) : std::nullopt;
    // A click beside a block's left edge, where no block is grabbed, sets a breakpoint.
    const bool still = !m_gesture.overPalette(x)
                       && QPoint(x, y) - m_gesture.origin() == m_gesture.pressPoint();
    // Stricter than a click on a block: the release must be on the very pixel of the press.
    const Block *breakpointSpot
            = still ? DebugMarks::breakpointSpotAt(m_workspace, m_gesture.pressPoint()) : nullptr;
    m_gesture.release(x, y);
    // The order matters: a click on a slot inside a marked block opens the editor, not the message
    // box.
    if (breakpointSpot)
        m_workspace.toggleBreakpoint(breakpointSpot);
    else if (Block *slot = m_gesture.takeSlotClick(x, y))
        startEdit(slot);
    else if (mark)
        showMark(*mark);
    m_surfaces.overlay->clearCanvas();
}

std::optional<QString> WorkspaceView::markTextOf(const Block *block)
{
    const auto translated
            = [](const char *text) { return QCoreApplication::translate("QMessageBox", text); };
    // The nearest marked block wins, so a click on an unmarked argument shows the mark of the
    // block around it. On one block a compiler error goes before a problem.
    for (; block; block = block->parent) {
        if (const SourceCodeError *error = block->error()) {
            const QString compiler = error->context + QLatin1Char('\n') + error->message;
            return translated("Ошибка в программе:\n\n")
                   + (error->explanation.isEmpty()
                              ? compiler
                              : error->explanation + translated("\n\nСообщение компилятора:\n")
                                        + compiler);
        }
        if (const Problem *problem = block->problem()) {
            return (problem->kind == Problem::Kind::Error ? translated("Ошибка в программе:\n\n")
                                                          : translated("Внимание:\n\n"))
                   + problem->message;
        }
    }
    return std::nullopt;
}

void WorkspaceView::showMark(const QString &text)
{
    Dialogs::Message box;
    box.text = text;
    box.font = QFont(QStringLiteral("Courier"), 12);
    Dialogs::instance().message(box);
}

void WorkspaceView::startEdit(Block *slot)
{
    // The slot counts from the origin and the origin from the overlay. With the overlay at (0,
    // 50), the origin at (300, 0) and the slot at (120, 80), the editor goes to (420, 130).
    const QPoint onSurface = m_surfaces.overlay->pos() + m_gesture.origin();
    m_slotEdit.start(slot, onSurface + QPoint(slot->x, slot->y));
}

bool WorkspaceView::pointerOverPalette() const
{
    return m_gesture.overPalette(m_pointer.x());
}

void WorkspaceView::bringIntoView(const Block *block)
{
    Surface &canvas = *m_surfaces.workspace;
    const QRect visible = canvas.canvas().rect().translated(canvas.pos() - m_gesture.origin());
    const QRect area(block->x, block->y, block->width, block->height);
    if (visible.contains(area))
        return;
    // A third of the way down, and a little in from the left edge when it is off it.
    QPoint delta(0, visible.top() + visible.height() / 3 - area.top());
    // With the visible top at 0, a height of 900 and a block at y 1500, the vertical shift is 300
    // - 1500 = -1200. The horizontal one stays 0 while both side edges are inside.
    if (area.left() < visible.left() || area.right() > visible.right())
        delta.setX(visible.left() + visible.width() / 10 - area.left());
    const QPoint moved = m_workspace.moveHeads(delta);
    // The editor follows the shift that moveHeads() reports, not the one asked for, so it keeps to
    // its slot if the two differ.
    m_slotEdit.scroll(moved.y());
}

void WorkspaceView::scrollBy(float units)
{
    // The cast drops the fraction: -3 units give -45 pixels, and less than a fifteenth of a unit
    // gives 0.
    const int pixels = int(units * scrollUnit);
    if (pointerOverPalette()) {
        m_palette.wheel(pixels);
    } else {
        const int moved = m_workspace.moveHeads(QPoint(0, pixels)).y();
        m_slotEdit.scroll(moved);
    }
    m_palette.redraw();
}
