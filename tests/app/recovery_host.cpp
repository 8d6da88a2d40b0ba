// A program that changes a project and then waits to be killed: the recovery tests
// start it, kill it with SIGKILL and look at what the next start offers.
//
//     recovery_host <project> <sketch file>
//
// It opens the project, pulls the second block of the Start stack out onto the
// workspace (the sketch loses it), waits until the recovery copy holds that change,
// writes the sketch it shows then to <sketch file>, prints "ready" and waits.

#include "base/project/RecoveryCopy.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/sketch/CodeBrowserPanel.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowDriver.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTextEdit>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: recovery_host <project> <sketch file>\n", stderr);
        return 2;
    }
    ScriptedDialogs::install();
    WindowDriver window;
    window.manager().openProject(QString::fromLocal8Bit(argv[1]));
    const Block *moved = window.workspace().findStartHead()->next;
    if (!moved)
        return 1;
    window.dragAt(QPoint(moved->x + 4, moved->y + moved->height / 2), QPoint(700, 500));

    const QString copy = window.manager().recoveryCopy().copyPath();
    QDeadlineTimer deadline(60000);
    while (!QFile::exists(copy) && !deadline.hasExpired()) {
        app.processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    if (!QFile::exists(copy))
        return 1;
    QFile sketch(QString::fromLocal8Bit(argv[2]));
    if (!sketch.open(QIODevice::WriteOnly) || sketch.write(window.manager().sketch().toUtf8()) < 0)
        return 1;
    sketch.close();
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
