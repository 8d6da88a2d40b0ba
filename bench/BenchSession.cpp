/*
 * Hosts a UI_Manager in a plain widget, opens a project in it and hands it mouse input directly.
 * Callers add origin() to workspace points before they press, move and release.
 */
#include "BenchSession.h"

#include "gui/app/UI_Manager.h"
#include "gui/core/Surface.h"
#include "gui/workspace/WorkspaceView.h"

#include <QMouseEvent>

BenchSession::BenchSession(const QString &path)
{
    m_host.resize(1600, 900);
    m_manager = std::make_unique<UI_Manager>(
            m_host.size(), &m_host, QString(), nullptr, QRect(0, 0, 1920, 1080));
    m_manager->openProject(path);
    m_manager->relayout(1600, 900);
}

// Defined here because the unique_ptr needs the complete UI_Manager to delete it.
BenchSession::~BenchSession() = default;

Workspace &BenchSession::workspace()
{
    return m_manager->workspace();
}

QPoint BenchSession::origin()
{
    return m_manager->workspaceView().gesture().origin()
           + m_manager->surface(UI_Manager::OverlaySurface).pos();
}

void BenchSession::press(const QPoint &p)
{
    QMouseEvent event(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, {});
    m_manager->mousePressed(&event);
}

void BenchSession::move(const QPoint &p)
{
    m_manager->mouseMoved(p.x(), p.y());
}

void BenchSession::release(const QPoint &p)
{
    // The held buttons are none, as the left one is already up.
    QMouseEvent event(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, {});
    m_manager->mouseReleased(&event);
}
