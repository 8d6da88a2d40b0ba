#pragma once

#include "base/blocks/Block.h"
#include "base/core/RendererInterface.h"
#include "gui/workspace/Gesture.h"
#include "gui/workspace/SlotEdit.h"

#include <QPoint>
#include <QWidget>

#include <memory>

class UI_Manager;
class Workspace;

// The inside of the main window on a plain host widget, driven the way the window drives
// it: mouse events in window coordinates, and the pointer's movement over a surface. Points
// given to the helpers ending in "At" are workspace coordinates.
class WindowDriver : public RendererInterface
{
public:
    // The program's folder, where it finds its toolchain, is `appFolder`.
    explicit WindowDriver(const QSize &window = QSize(1100, 700),
                          const QString &appFolder = QString());
    ~WindowDriver() override;

    UI_Manager &manager() const { return *m_manager; }
    Workspace &workspace() const;
    const Gesture &gesture() const;
    const SlotEdit &slotEdit() const;
    QWidget &host() { return m_host; }
    // Window coordinates of a workspace point, at the workspace's zoom.
    QPoint onWindow(const QPoint &local) const;

    void press(const QPoint &window, Qt::MouseButton button = Qt::LeftButton);
    void move(const QPoint &window);
    void release(const QPoint &window);
    void pressAt(const QPoint &local, Qt::MouseButton button = Qt::LeftButton);
    void moveAt(const QPoint &local);
    void releaseAt(const QPoint &local);
    // Press, move in a few steps, stay a moment at the end (so the dragged block, laid
    // out there, can snap), release.
    void dragAt(const QPoint &from, const QPoint &to, Qt::MouseButton button = Qt::LeftButton);
    void clickAt(const QPoint &local);

    // Puts a stack onto the workspace with its head at `local` and lays it out.
    Block *place(StackPtr stack, const QPoint &local);
    // Lays out and paints the program.
    void paint();

    void mouseMoved(int x, int y) override;

private:
    QWidget m_host;
    std::unique_ptr<UI_Manager> m_manager;
};
