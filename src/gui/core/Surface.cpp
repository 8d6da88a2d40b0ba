/*
 * Keeps an off-screen picture with a painter open on it, and copies the exposed part to the screen
 * in paintEvent. A change of size goes through replaceCanvas, which swaps picture and painter
 * together, so a reference to the old painter is dead afterwards.
 */
#include "Surface.h"

#include "base/core/RendererInterface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

Surface::Surface(const QSize &size, RendererInterface *renderer, QWidget *parent)
    : QLabel(parent)
    , m_renderer(renderer)
{
    replaceCanvas(size, false);
}

Surface::~Surface()
{
    m_painter.reset();
}

void Surface::resizeCanvas(const QSize &size)
{
    replaceCanvas(size, false);
}

void Surface::resizeCanvasTransparent(const QSize &size)
{
    replaceCanvas(size, true);
}

void Surface::replaceCanvas(const QSize &size, bool transparent)
{
    // A window narrower than palette and panel asks for negative sizes; a canvas of one
    // pixel keeps the painter valid.
    const QSize valid(std::max(1, size.width()), std::max(1, size.height()));
    setFixedSize(valid);
    // The painter must end before the pixmap under it is replaced.
    m_painter.reset();
    m_canvas = QPixmap(valid);
    if (transparent)
        m_canvas.fill(Qt::transparent);
    m_painter = std::make_unique<QPainter>(&m_canvas);
}

void Surface::clearCanvas()
{
    m_painter->save();
    m_painter->resetTransform();
    // In the default mode, painting with full transparency would change nothing; Source overwrites
    // the pixels.
    m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->fillRect(m_canvas.rect(), Qt::transparent);
    m_painter->restore();
}

void Surface::showCanvas()
{
    update();
}

void Surface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawPixmap(event->rect(), m_canvas, event->rect());
}

void Surface::mouseMoveEvent(QMouseEvent *event)
{
    // Adding the label's own position turns label coordinates into its parent's.
    if (m_renderer)
        m_renderer->mouseMoved(x() + event->x(), y() + event->y());
    event->ignore();
}
