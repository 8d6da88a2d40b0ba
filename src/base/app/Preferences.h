#pragma once

#include <QColor>
#include <QRect>
#include <QString>

// The user's settings: read from the per-user preferences file when the main window is
// built, changed by the program while it runs, written back at a normal exit.
class Preferences
{
public:
    // The home folder, the application name and a slash.
    static QString perUserFolder();
    // The per-user folder in native separators, with a trailing separator.
    static QString defaultBuildFolder();
    static QString languageFilePath();
    static QString preferencesFilePath();

    // Reads the file, clamping the window to the available screen area. Values the file
    // lacks keep what they had; `loaded` tells whether the file could be read at all.
    void load(const QString &path, const QRect &availableGeometry);
    // Writes every value; a failure is shown to the user and the old file is kept.
    bool save(const QString &path) const;

    int windowX = 0;
    int windowY = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    QString lastSelectedSerialPort;
    QString lastSelectedBoard;
    QString lastSelectedProgrammer;
    QString lastProjectPath;
    float uiScaleFactor = 1.0f;
    // The zoom of the workspace as the user last left it.
    double workspaceZoom = 1.0;
    QString buildFolder = defaultBuildFolder();
    QColor backgroundColor{57, 57, 57};
    // The interface language of this run, as the language file names it; it changes only
    // with the next start, and is not written to the preferences file.
    QString uiLanguage = QStringLiteral("Russian");
    bool loaded = false;
};

// The process-wide store.
Preferences &preferences();
// The interface language of the language file; "Russian" when there is none.
QString readUiLanguage();
// Writes the interface language into the language file, keeping whatever else it holds;
// a failure is shown to the user.
bool writeUiLanguage(const QString &languageName);
// Reads the preferences file, keeping the window within the screen area `availableGeometry`.
void loadPreferences(const QRect &availableGeometry);
void savePreferences();
bool preferencesLoaded();
