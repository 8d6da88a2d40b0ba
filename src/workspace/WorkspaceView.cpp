#include "WorkspaceView.h"

#include "Workspace.h"
#include "blocks/ArgLineEdit.h"
#include "blocks/BlockLayout.h"
#include "blocks/BlockMetrics.h"
#include "core/Dialogs.h"
#include "core/Surface.h"
#include "library/BlocksLibrary.h"
#include "library/Palette.h"

#include <QCoreApplication>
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
    , m_argEdit(new ArgLineEdit)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    m_argEdit->setFont(metrics.editFont);
    m_argEdit->setFixedSize(metrics.defaultSlotSize);
    m_argEdit->setParent(host);
    m_argEdit->hide();
    // What is typed changes the slot's size and the sketch.
    QObject::connect(
            m_argEdit, &QLineEdit::textChanged, m_argEdit, [&workspace] { workspace.touch(); });
}

WorkspaceView::~WorkspaceView()
{
    // The editor outlives the view in the host; it must not write into blocks any more.
    if (m_argEdit)
        m_argEdit->block = nullptr;
}

ArgLineEdit *WorkspaceView::slotEditor() const
{
    return m_argEdit;
}

void WorkspaceView::paintWorkspace()
{
    if (m_layoutRevision != m_workspace.revision())
        m_laidOutAt.clear(); // blocks may have been freed and their addresses reused
    Surface &canvas = *m_surfaces.workspace;
    QPainter &painter = canvas.painter();
    painter.resetTransform();
    painter.fillRect(canvas.canvas().rect(), m_background);
    // Workspace coordinates start at the workspace origin, which is where the canvas lies.
    const QPoint shift = m_workspace.origin - canvas.pos();
    painter.translate(shift);
    m_painter.setViewport(canvas.canvas().rect().translated(-shift));
    const Block *carried = m_workspace.attachedDuringDrag ? nullptr : m_workspace.dragged;
    for (const StackPtr &head : m_workspace.heads()) {
        if (head.get() != carried)
            paintStack(head.get(), painter);
    }
    if (m_workspace.dragged)
        paintCarried();
    m_layoutRevision = m_workspace.revision();
}

void WorkspaceView::paintStack(Block *head, QPainter &painter)
{
    const auto laidOut = m_laidOutAt.constFind(head);
    if (laidOut == m_laidOutAt.constEnd()) {
        m_painter.paintStackAt(head, painter);
    } else {
        followHead(head, *laidOut);
        m_painter.drawStack(head, painter);
    }
    m_laidOutAt.insert(head, QPoint(head->x, head->y));
}

void WorkspaceView::paintCarried()
{
    // A carried stack floats above palette and workspace; one that has snapped lies in
    // its stack on the canvas.
    Surface &overlay = *m_surfaces.overlay;
    overlay.clearCanvas();
    if (m_workspace.attachedDuringDrag)
        return;
    QPainter &painter = overlay.painter();
    painter.resetTransform();
    painter.translate(m_workspace.origin);
    m_painter.setViewport(overlay.canvas().rect().translated(-m_workspace.origin));
    paintStack(m_workspace.dragged, painter);
}

void WorkspaceView::mousePress(int x, int y, Qt::MouseButton button)
{
    const bool editing = m_workspace.editingSlot && m_argEdit;
    if (editing)
        m_workspace.commitEdit(*m_argEdit);
    m_workspace.mousePress(x, y, button, editing);
    if (const Block *dragged = m_workspace.dragged)
        m_pressPosition = QPoint(dragged->x, dragged->y);
    if (editing)
        finishEdit();
}

void WorkspaceView::mouseMove(int x, int y)
{
    m_pointer = QPoint(x, y);
    m_workspace.mouseMove(x, y);
    if (m_workspace.rubberBand)
        drawRubberBand();
}

void WorkspaceView::drawRubberBand()
{
    Surface &overlay = *m_surfaces.overlay;
    overlay.clearCanvas();
    QPainter &painter = overlay.painter();
    painter.resetTransform();
    painter.translate(m_workspace.origin);
    painter.setPen(QColor(150, 150, 150));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(m_workspace.pressPoint, m_workspace.mousePoint).normalized());
}

void WorkspaceView::mouseRelease(int x, int y)
{
    // Read before the release, which may delete what was dropped onto the palette.
    const Block *dragged = m_workspace.dragged;
    const bool click
            = dragged && (QPoint(dragged->x, dragged->y) - m_pressPosition).manhattanLength() < 2;
    const std::optional<QString> error = click ? errorTextOf(dragged) : std::nullopt;
    m_workspace.mouseRelease(x, y);
    if (Block *slot = m_workspace.takeSlotClick(x, y))
        startEdit(slot);
    else if (error)
        showError(*error);
    m_surfaces.overlay->clearCanvas();
}

std::optional<QString> WorkspaceView::errorTextOf(const Block *block)
{
    for (; block; block = block->parent) {
        if (const SourceCodeError *error = block->error())
            return error->context + QLatin1Char('\n') + error->message;
    }
    return std::nullopt;
}

void WorkspaceView::showError(const QString &text)
{
    Dialogs::Message box;
    box.text = QCoreApplication::translate("QMessageBox", "Ошибка в программе:\n\n") + text;
    box.font = QFont(QStringLiteral("Courier"), 12);
    Dialogs::instance().message(box);
}

void WorkspaceView::startEdit(Block *slot)
{
    if (!m_argEdit)
        return;
    ArgLineEdit &editor = *m_argEdit;
    editor.block = slot;
    const QPoint onSurface = m_surfaces.overlay->pos() + m_workspace.origin;
    editor.move(onSurface + QPoint(slot->x, slot->y));
    editor.setFixedSize(slot->view.slotSize);
    editor.setText(slot->lineEditText);
    editor.show();
    editor.raise();
    editor.setFocus();
}

void WorkspaceView::finishEdit()
{
    m_workspace.editingSlot = nullptr;
    if (!m_argEdit)
        return;
    ArgLineEdit &editor = *m_argEdit;
    editor.clearFocus();
    if (Block *slot = editor.block) {
        slot->view.slotPixmap = editor.grab();
        slot->view.slotSize = editor.size();
        slot->setLineEditText(editor.text(), editor.size());
    }
    // The slot may go with its stack later; the hidden editor must not point at it.
    editor.block = nullptr;
    editor.hide();
}

void WorkspaceView::abandonEdit()
{
    m_workspace.editingSlot = nullptr;
    if (!m_argEdit)
        return;
    m_argEdit->block = nullptr;
    m_argEdit->hide();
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
        const int moved = m_workspace.moveHeads(QPoint(0, pixels)).y();
        if (m_argEdit && m_argEdit->isVisible())
            m_argEdit->move(m_argEdit->x(), m_argEdit->y() + moved);
    }
    palette.redraw();
}
