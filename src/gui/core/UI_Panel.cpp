/*
 * Draws a side panel's tab and body on a shared background surface and keeps track of the widgets
 * that lie over it. The widgets are children of the host, so they are shown and hidden here but
 * placed by the derived panel. setOpen only changes the state; the picture and the widgets follow
 * at the next paint().
 */
#include "UI_Panel.h"

#include "Surface.h"
#include "base/core/ScaleFactors.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

UI_Panel::UI_Panel(
        Surface *background, QWidget *host, const Tab &tab, const QColor &colour, int width)
    : m_background(background)
    , m_host(host)
    , m_icon(QIcon(tab.iconPath).pixmap(tab.iconSize, tab.iconSize))
    , m_iconOffset(tab.iconOffset)
    , m_tabSize(ScaleFactors::current().T)
    , m_tabTop(int(tab.topBase * ScaleFactors::current().s))
    , m_name(tab.name)
    , m_openColour(colour.red(), colour.green(), colour.blue(), 200)
    , m_closedColour(colour.red(), colour.green(), colour.blue(), 100)
    , m_width(width)
{}

UI_Panel::~UI_Panel()
{
    // A widget the host deleted first is null here, and deleting null does nothing.
    for (const QPointer<QWidget> &widget : qAsConst(m_widgets))
        delete widget.data();
}

void UI_Panel::paint()
{
    drawTab();
    if (m_open) {
        // The brush and pen of the tab: the open colour, no visible outline.
        background().painter().drawRect(m_tabSize, 0, m_width - m_tabSize, m_size.height());
    }
    setWidgetsVisible(m_open);
}

void UI_Panel::layoutWidgets()
{
    // The body's height is taken from the background, so this has to run again when that is
    // resized.
    m_size = QSize(m_width, m_background->height());
}

void UI_Panel::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    openChanged(open);
}

void UI_Panel::openChanged(bool) {}

void UI_Panel::drawTab()
{
    QPainter &painter = background().painter();
    painter.setBrush(m_open ? m_openColour : m_closedColour);
    painter.setPen(QPen(QColor(0, 0, 0, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setRenderHint(QPainter::Antialiasing, true);

    const int t = m_tabTop;
    const int size = m_tabSize;
    QPainterPath path(QPointF(size, t));
    path.lineTo(9, t);
    path.lineTo(2, t + size / 2);
    path.lineTo(9, t + size);
    path.lineTo(size, t + size);
    path.lineTo(size, t);
    painter.drawPath(path);

    // Centres the icon in the tab before the offset: a 30 pixel icon in a 40 pixel tab starts 5
    // pixels in.
    painter.drawPixmap(m_iconOffset.x() + (size - m_icon.width()) / 2,
                       m_iconOffset.y() + t + (size - m_icon.height()) / 2,
                       m_icon);
}

void UI_Panel::setWidgetsVisible(bool visible)
{
    for (const QPointer<QWidget> &widget : qAsConst(m_widgets)) {
        if (widget)
            widget->setVisible(visible);
    }
}

// Tests the tab's whole square, so the two corners cut off on the left count as inside.
bool UI_Panel::tabContains(const QPoint &point) const
{
    return point.x() > 0 && point.y() > m_tabTop && point.x() < m_tabSize
           && point.y() < m_tabTop + m_tabSize;
}

void UI_Panel::adoptWidget(std::unique_ptr<QWidget> widget)
{
    widget->setParent(m_host);
    // Stays hidden until the next paint(), even in an open panel.
    widget->hide();
    m_widgets.append(widget.release());
}
