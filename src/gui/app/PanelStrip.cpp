#include "PanelStrip.h"

#include "base/core/ScaleFactors.h"
#include "gui/core/Surface.h"
#include "gui/core/UI_Panel.h"

#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace {

// How far a press on the open panel's tab must be dragged to resize the panel instead
// of toggling it on release.
constexpr int dragThreshold = 10;

} // namespace

PanelStrip::PanelStrip(Surface &surface)
    : m_surface(&surface)
    , m_width(ScaleFactors::current().T)
{
    surface.installEventFilter(this);
}

PanelStrip::~PanelStrip() = default;

QPoint PanelStrip::onStrip(const QPoint &window) const
{
    return m_surface ? window - m_surface->pos() : window;
}

bool PanelStrip::holds(const QPoint &window) const
{
    const QPoint local = onStrip(window);
    if (m_openPanel != -1 && local.x() >= ScaleFactors::current().T && local.x() < m_width)
        return true;
    return std::any_of(m_panels.begin(), m_panels.end(), [&local](const auto &panel) {
        return panel->tabContains(local);
    });
}

void PanelStrip::press(const QPoint &window)
{
    const QPoint local = onStrip(window);
    if (m_openPanel == -1 || !m_panels[size_t(m_openPanel)]->tabContains(local))
        return;
    m_resizing = m_openPanel;
    m_pressPoint = window;
    m_widthAtPress = m_panels[size_t(m_openPanel)]->width();
}

void PanelStrip::move(const QPoint &window, int windowWidth)
{
    if (m_resizing == -1)
        return;
    const int dx = m_pressPoint.x() - window.x();
    const int width
            = std::min(windowWidth, std::max(ScaleFactors::current().T + 40, m_widthAtPress + dx));
    m_panels[size_t(m_resizing)]->setWidth(width);
    m_width = width;
    if (std::abs(dx) > dragThreshold)
        m_dragged = true;
    // The owner places the strip, lays its panels out and paints them.
    emit resized();
}

void PanelStrip::release(const QPoint &window)
{
    if (!m_dragged) {
        const QPoint local = onStrip(window);
        for (int i = 0; i < int(m_panels.size()); ++i) {
            if (m_panels[size_t(i)]->tabContains(local))
                toggle(i);
        }
    }
    m_resizing = -1;
    m_dragged = false;
}

void PanelStrip::toggle(int index)
{
    UI_Panel &panel = *m_panels[size_t(index)];
    panel.setOpen(!panel.isOpen());
    if (panel.isOpen()) {
        panel.setWidgetsVisible(true);
        m_width = panel.width();
        if (m_openPanel != -1 && m_openPanel != index) {
            m_panels[size_t(m_openPanel)]->setOpen(false);
            m_panels[size_t(m_openPanel)]->setWidgetsVisible(false);
        }
        m_openPanel = index;
    } else {
        m_openPanel = -1;
        m_width = ScaleFactors::current().T;
    }
    emit resized();
}

void PanelStrip::layoutWidgets()
{
    for (const auto &panel : m_panels)
        panel->layoutWidgets();
}

void PanelStrip::paint()
{
    // The strip is drawn afresh each time, on the surface the panels draw on too; it
    // reaches the screen at the label's next paint, so it is cleared before drawing, never
    // after.
    if (!m_surface)
        return;
    m_surface->clearCanvas();
    for (const auto &panel : m_panels)
        panel->paint();
    m_surface->showCanvas();
}

bool PanelStrip::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || watched != m_surface)
        return QObject::eventFilter(watched, event);
    // Each tab is named in the tooltip over it.
    const auto *help = static_cast<QHelpEvent *>(event);
    for (const auto &panel : m_panels) {
        if (panel->tabContains(help->pos())) {
            QToolTip::showText(help->globalPos(), panel->name(), m_surface);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}
