#pragma once

#include "TestEnvironment.h"

#include <QString>

class ScriptedDialogs;

// What a test of the main window sets up afresh for each test function: a private home,
// scripted dialogs and the default preferences. The window makes its own folder the
// current one; the session gives the previous one back when it ends.
class WindowTestSession
{
public:
    WindowTestSession();
    ~WindowTestSession();
    WindowTestSession(const WindowTestSession &) = delete;
    WindowTestSession &operator=(const WindowTestSession &) = delete;

    const TestEnvironment &home() const { return m_home; }
    ScriptedDialogs &dialogs() const { return *m_dialogs; }

private:
    TestEnvironment m_home;
    ScriptedDialogs *m_dialogs;
    QString m_startFolder;
};
