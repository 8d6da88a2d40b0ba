#pragma once

#include <QObject>
#include <QRect>

#include <memory>

class Workspace;

// Builds and runs the inside of the main window: the scale of everything on screen,
// the per-user and build folders, and the program model.
class UI_Manager : public QObject
{
    Q_OBJECT

public:
    explicit UI_Manager(const QRect &screenGeometry);
    ~UI_Manager() override;

    Workspace &workspace() const { return *m_workspace; }

private:
    std::unique_ptr<Workspace> m_workspace;
};
