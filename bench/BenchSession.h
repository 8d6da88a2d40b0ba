#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

#include <memory>

class UI_Manager;
class Workspace;

// The inside of a 1600×900 window with a project opened the way the user opens it,
// driven with the left button in window coordinates.
class BenchSession
{
public:
    explicit BenchSession(const QString &path);
    ~BenchSession();

    UI_Manager &manager() { return *m_manager; }
    Workspace &workspace();
    // Where workspace coordinates begin in the window.
    QPoint origin();

    void press(const QPoint &p);
    void move(const QPoint &p);
    void release(const QPoint &p);

private:
    QWidget m_host;
    std::unique_ptr<UI_Manager> m_manager;
};
