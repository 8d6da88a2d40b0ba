/*
 * Imitates a mouse click by handing the manager a press and a release at the same point.
 */
#include "PanelTabs.h"

#include "base/core/ScaleFactors.h"
#include "gui/app/UI_Manager.h"
#include "gui/core/Surface.h"
#include "gui/core/UI_Panel.h"

#include <QMouseEvent>

void clickPanelTab(UI_Manager &manager, PanelTab tab)
{
    const Surface &strip = manager.surface(UI_Manager::PanelSurface);
    const int t = ScaleFactors::current().T;
    // With the strip at (10, 0), T of 20 and a tab top of 40, the click lands at (20, 50).
    const QPoint centre
            = strip.pos() + QPoint(t / 2, manager.panels()[size_t(tab)]->tabTop() + t / 2);
    QMouseEvent press(
            QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    manager.mousePressed(&press);
    QMouseEvent release(
            QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    manager.mouseReleased(&release);
}
