#include "WorkspaceView.h"

#include "DropMarker.h"
#include "WorkspaceDecoration.h"
#include "base/core/Dialogs.h"
#include "base/workspace/Workspace.h"
#include "gui/blocks/ArgLineEdit.h"
#include "gui/blocks/BlockLayout.h"
#include "gui/core/Surface.h"
#include "gui/library/Palette.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Pixels per scroll unit.
constexpr float scrollUnit = 15;
// How far statements that run nowhere are faded into the background, as block editors
// draw what is not connected.
constexpr qreal looseFade = 0.55;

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
    , m_notice(new WorkspaceNotice(surfaces.overlay))
{
    m_gesture.setRows(&m_rows);
    // The history is not drawn.
    connect(&workspace, &Workspace::changed, this, [this](Workspace::Changes what) {
        if (what & ~Workspace::Changes(Workspace::Change::History))
            paintWorkspace();
    });
    connect(&workspace, &Workspace::blocksRemoved, this, [this](const QSet<const Block *> &removed) {
        m_gesture.forget(removed);
        m_slotEdit.forget(removed);
    });
    ArgLineEdit *editor = m_slotEdit.editor();
    connect(editor, &QLineEdit::textChanged, this, &WorkspaceView::followTyping);
}

WorkspaceView::~WorkspaceView() = default;

ArgLineEdit *WorkspaceView::slotEditor() const
{
    return m_slotEdit.editor();
}

void WorkspaceView::followTyping(const QString &text)
{
    if (m_slotEdit.follow(text))
        m_slotEdit.editor()->autoResize();
}

void WorkspaceView::paintWorkspace()
{
    if (m_layoutRevision != m_workspace.revision()) {
        // Blocks may have been freed and their addresses reused.
        m_laidOutAt.clear();
        m_rows = StackRows{m_workspace.revision(), {}};
    }
    Surface &canvas = *m_surfaces.workspace;
    QPainter &painter = canvas.painter();
    painter.resetTransform();
    painter.fillRect(canvas.canvas().rect(), m_background);
    transformFor(painter, canvas.pos() - m_surfaces.overlay->pos(), canvas.canvas().size());
    Block *dragged = m_gesture.dragged();
    const Block *carried = m_gesture.attachedDuringDrag() ? nullptr : dragged;
    for (const StackPtr &head : m_workspace.heads()) {
        if (head.get() == carried)
            continue;
        m_painter.setFade(m_background, Workspace::isLooseStatements(head.get()) ? looseFade : 0);
        paintStack(head.get(), painter);
    }
    m_painter.setFade(m_background, 0);
    if (m_decoration)
        m_decoration->paint(painter);
    drawZoom(painter, canvas.canvas().rect());
    if (dragged)
        paintCarried();
    m_layoutRevision = m_workspace.revision();
    // The editor lies over its slot wherever a change or a scroll has put it.
    if (const Block *slot = m_slotEdit.editingSlot())
        m_slotEdit.place(onHost(slot), zoom());
    canvas.showCanvas();
    m_surfaces.overlay->showCanvas();
    m_drawn = true;
}

void WorkspaceView::drawZoom(QPainter &painter, const QRect &canvas)
{
    // A zoomed view says so in its corner, where it hides the least.
    if (zoom() == 1)
        return;
    painter.resetTransform();
    painter.setPen(QColor(200, 200, 200));
    painter.setFont(QFont());
    const QString text = QString::number(qRound(zoom() * 100)) + QStringLiteral(" %");
    painter.drawText(canvas.adjusted(0, 0, -8, -6), Qt::AlignRight | Qt::AlignBottom, text);
}

void WorkspaceView::transformFor(QPainter &painter, const QPoint &canvasAt, const QSize &canvasSize)
{
    painter.resetTransform();
    painter.translate(m_gesture.origin() - canvasAt);
    painter.scale(zoom(), zoom());
    // Slot pictures are shrunk below 100 %.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, zoom() < 1);
    // One unit more on every side: the rounding of the inverse never hides an edge.
    const QRect visible = painter.transform().inverted().mapRect(QRect(QPoint(), canvasSize));
    m_painter.setViewport(visible.adjusted(-1, -1, 1, 1));
}

void WorkspaceView::paintStack(Block *head, QPainter &painter)
{
    const auto laidOut = m_laidOutAt.constFind(head);
    if (laidOut == m_laidOutAt.constEnd()) {
        ChainRows rows;
        layoutStack(head, head->x, head->y, &rows);
        m_rows.stacks.insert(head, std::move(rows));
    } else {
        followHead(head, *laidOut);
    }
    m_painter.drawStack(*m_rows.find(head), painter);
    m_laidOutAt.insert(head, QPoint(head->x, head->y));
}

void WorkspaceView::paintCarried()
{
    // A carried stack floats above palette and workspace; one that has snapped lies in
    // its stack on the canvas.
    Surface &overlay = *m_surfaces.overlay;
    overlay.clearCanvas();
    if (m_gesture.attachedDuringDrag())
        return;
    QPainter &painter = overlay.painter();
    transformFor(painter, QPoint(), overlay.canvas().size());
    paintStack(m_gesture.dragged(), painter);
    // Over the carried stack, which lies at the place when it is aimed well and would hide
    // a marker below it; the stack has just been laid out where it is.
    if (const Snapping::Target place = m_gesture.dropPlace())
        DropMarker(place, m_gesture.dragged()).paint(painter);
}

void WorkspaceView::mousePress(int x, int y, Qt::MouseButton button)
{
    // A press anywhere ends an edit; its text is checked before the press goes on. A
    // refused text stays for correcting, and the press, whose release the message box
    // may have taken, goes no further.
    const bool editing = m_slotEdit.isEditing();
    if (!m_slotEdit.commit())
        return;
    const Workspace::Batch batch(m_workspace);
    m_gesture.press(x, y, button, editing);
    if (const Block *dragged = m_gesture.dragged())
        m_pressPosition = QPoint(dragged->x, dragged->y);
}

void WorkspaceView::mouseMove(int x, int y)
{
    m_pointer = QPoint(x, y);
    {
        const Workspace::Batch batch(m_workspace);
        m_gesture.move(x, y);
    }
    if (m_gesture.rubberBand())
        drawRubberBand();
}

void WorkspaceView::drawRubberBand()
{
    Surface &overlay = *m_surfaces.overlay;
    overlay.clearCanvas();
    QPainter &painter = overlay.painter();
    transformFor(painter, QPoint(), overlay.canvas().size());
    QPen pen(QColor(150, 150, 150));
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(m_gesture.pressPoint(), m_gesture.mousePoint()).normalized());
    overlay.showCanvas();
}

void WorkspaceView::clearOverlay()
{
    m_surfaces.overlay->clearCanvas();
    m_surfaces.overlay->showCanvas();
}

void WorkspaceView::mouseRelease(int x, int y)
{
    // A stack carried on the overlay goes back onto the canvas, even when the drop changed
    // nothing that the program reports.
    const bool carried = m_gesture.dragged() && !m_gesture.attachedDuringDrag();
    // Read before the release, which may delete what was dropped onto the palette.
    const Block *dragged = m_gesture.dragged();
    const bool click
            = dragged && (QPoint(dragged->x, dragged->y) - m_pressPosition).manhattanLength() < 2;
    const std::optional<QString> mark = click ? markTextOf(dragged) : std::nullopt;
    // A click that moved nothing may be the decoration's.
    const bool still = !m_gesture.overPalette(x)
                       && m_gesture.toWorkspace(QPoint(x, y)) == m_gesture.pressPoint();
    m_drawn = false;
    {
        const Workspace::Batch batch(m_workspace);
        m_gesture.release(x, y);
    }
    if (carried && !m_drawn)
        paintWorkspace();
    clearOverlay();
    // Told once: after that the faded stacks say it.
    if (m_gesture.droppedJustShort() && !std::exchange(m_toldNotRunning, true))
        tell(QCoreApplication::translate("WorkspaceView",
                                         "Этот блок не присоединён к «Старт» или к функции, "
                                         "поэтому он не выполняется."));
    if (still && m_decoration && m_decoration->click(m_gesture.pressPoint()))
        return;
    if (Block *slot = m_gesture.takeSlotClick(x, y))
        startEdit(slot);
    else if (mark)
        showMark(*mark);
}

std::optional<QString> WorkspaceView::markTextOf(const Block *block)
{
    for (; block; block = block->parent) {
        if (const SourceCodeError *error = block->error()) {
            const QString compiler = error->context + QLatin1Char('\n') + error->message;
            return QCoreApplication::translate("QMessageBox", "Ошибка в программе:\n\n")
                   + (error->explanation.isEmpty()
                              ? compiler
                              : error->explanation
                                        + QCoreApplication::translate(
                                                "QMessageBox", "\n\nСообщение компилятора:\n")
                                        + compiler);
        }
        if (const Problem *problem = block->problem()) {
            return (problem->kind == Problem::Kind::Error
                            ? QCoreApplication::translate("QMessageBox", "Ошибка в программе:\n\n")
                            : QCoreApplication::translate("QMessageBox", "Внимание:\n\n"))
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

void WorkspaceView::tell(const QString &text)
{
    const Surface &canvas = *m_surfaces.workspace;
    m_notice->tell(text, QRect(canvas.pos() - m_surfaces.overlay->pos(), canvas.size()));
}

void WorkspaceView::setDecoration(WorkspaceDecoration *decoration)
{
    m_decoration = decoration;
}

void WorkspaceView::startEdit(Block *slot)
{
    m_slotEdit.start(slot, onHost(slot), zoom());
}

QPoint WorkspaceView::onHost(const Block *slot) const
{
    return m_surfaces.overlay->pos() + m_gesture.toSurface(QPointF(slot->x, slot->y)).toPoint();
}

void WorkspaceView::zoomTo(double zoom, const QPoint &anchor)
{
    zoom = std::clamp(zoom, minZoom, maxZoom);
    // Steps of the wheel that come near 100 % land on it.
    if (std::abs(zoom - 1) < 0.02)
        zoom = 1;
    const double old = this->zoom();
    if (zoom == old)
        return;
    m_gesture.setZoom(zoom);
    m_painter.setScale(zoom);
    // The stacks move so that the spot under the anchor stays there; the view is drawn
    // anew at the new zoom whether they move or not.
    const QPointF local(anchor - m_gesture.origin());
    const QPointF shift = local / zoom - local / old + m_zoomRemainder;
    const QPoint whole = shift.toPoint();
    m_drawn = false;
    const QPoint moved = m_workspace.moveHeads(whole);
    m_zoomRemainder = moved == whole ? shift - QPointF(whole) : QPointF();
    if (!m_drawn)
        paintWorkspace();
}

void WorkspaceView::zoomBy(double steps, const QPoint &anchor)
{
    const double whole = std::round(steps);
    if (steps == whole)
        zoomTo(ZoomSteps::stepped(zoom(), int(whole)), anchor);
    else
        zoomTo(zoom() * std::pow(1.1, steps), anchor);
}

QPoint WorkspaceView::centre() const
{
    const Surface &canvas = *m_surfaces.workspace;
    return canvas.pos() - m_surfaces.overlay->pos() + canvas.rect().center();
}

bool WorkspaceView::pointerOverPalette() const
{
    return m_gesture.overPalette(m_pointer.x());
}

void WorkspaceView::bringIntoView(const Block *block)
{
    Surface &canvas = *m_surfaces.workspace;
    const QRect visible(m_gesture.toWorkspace(canvas.pos() - m_surfaces.overlay->pos()),
                        canvas.canvas().size() / zoom());
    const QRect area(block->x, block->y, block->width, block->height);
    if (visible.contains(area))
        return;
    // A third of the way down, and a little in from the left edge when it is off it.
    QPoint delta(0, visible.top() + visible.height() / 3 - area.top());
    if (area.left() < visible.left() || area.right() > visible.right())
        delta.setX(visible.left() + visible.width() / 10 - area.left());
    m_workspace.moveHeads(delta);
}

void WorkspaceView::scrollBy(float units)
{
    const int pixels = int(units * scrollUnit);
    // The workspace scrolls as far on the screen at every zoom.
    if (pointerOverPalette())
        m_palette.wheel(pixels);
    else
        m_workspace.moveHeads(QPoint(0, qRound(pixels / zoom())));
    m_palette.redraw();
}
