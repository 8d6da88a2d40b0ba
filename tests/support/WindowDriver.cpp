/*
 * Feeds a UI_Manager built on a plain widget with hand-made mouse events. The helpers ending in
 * "At" turn workspace points into window points through onWindow() and then use press(), move()
 * and release(); dragAt() and clickAt() are made of those. gesture() and slotEdit() read the
 * manager's workspace view, so a test can look at them between two events.
 */
#include "WindowDriver.h"

#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/core/Surface.h"
#include "gui/workspace/WorkspaceView.h"

#include <QMouseEvent>

WindowDriver::WindowDriver(const QSize &window, const QString &appFolder)
{
    m_host.resize(window);
    m_manager = std::make_unique<UI_Manager>(
            window, &m_host, appFolder, this, QRect(0, 0, 1920, 1080));
}

// Defined here, where UI_Manager is a complete type, as unique_ptr needs for deletion. The manager
// is destroyed before the host widget, being declared after it.
WindowDriver::~WindowDriver() = default;

Workspace &WindowDriver::workspace() const
{
    return m_manager->workspace();
}

const Gesture &WindowDriver::gesture() const
{
    return m_manager->workspaceView().gesture();
}

const SlotEdit &WindowDriver::slotEdit() const
{
    return m_manager->workspaceView().slotEdit();
}

QPoint WindowDriver::onWindow(const QPoint &local) const
{
    // Two steps: from the workspace to the surface, then shifted by the overlay surface's
    // position.
    return gesture().toSurface(QPointF(local)).toPoint()
           + m_manager->surface(UI_Manager::OverlaySurface).pos();
}

void WindowDriver::press(const QPoint &window, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, window, button, button, Qt::NoModifier);
    m_manager->mousePressed(&event);
}

void WindowDriver::move(const QPoint &window)
{
    m_manager->mouseMoved(window.x(), window.y());
}

void WindowDriver::release(const QPoint &window)
{
    QMouseEvent event(
            QEvent::MouseButtonRelease, window, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    m_manager->mouseReleased(&event);
}

void WindowDriver::pressAt(const QPoint &local, Qt::MouseButton button)
{
    press(onWindow(local), button);
}

void WindowDriver::moveAt(const QPoint &local)
{
    move(onWindow(local));
}

void WindowDriver::releaseAt(const QPoint &local)
{
    release(onWindow(local));
}

void WindowDriver::dragAt(const QPoint &from, const QPoint &to, Qt::MouseButton button)
{
    pressAt(from, button);
    // From (0, 0) to (100, 40) the moves go to (25, 10), (50, 20), (75, 30) and (100, 40), then
    // once more to the end.
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i)
        moveAt(from + (to - from) * i / steps);
    moveAt(to);
    releaseAt(to);
}

void WindowDriver::clickAt(const QPoint &local)
{
    pressAt(local);
    releaseAt(local);
}

Block *WindowDriver::place(StackPtr stack, const QPoint &local)
{
    stack->x = local.x();
    stack->y = local.y();
    Block *head = workspace().appendHead(std::move(stack));
    paint();
    return head;
}

void WindowDriver::paint()
{
    m_manager->workspaceView().paintWorkspace();
}

void WindowDriver::mouseMoved(int x, int y)
{
    m_manager->mouseMoved(x, y);
}
