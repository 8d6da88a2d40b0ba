/*
 * Resets the process-wide dialogs and preferences on construction and returns to the remembered
 * folder on destruction.
 */
#include "WindowTestSession.h"

#include "ScriptedDialogs.h"
#include "base/app/Preferences.h"

#include <QDir>

WindowTestSession::WindowTestSession()
    : m_dialogs(ScriptedDialogs::install())
    , m_startFolder(QDir::currentPath())
{
    preferences() = Preferences();
}

WindowTestSession::~WindowTestSession()
{
    QDir::setCurrent(m_startFolder);
}
