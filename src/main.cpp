#include "base/app/LogHandler.h"
#include "base/app/Preferences.h"
#include "base/app/Translations.h"
#include "gui/app/MainWindow.h"
#include "gui/core/QtDialogs.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>

#include <cstdio>

namespace {

// Without a display Qt would abort with a core dump; say what is missing instead.
bool displayAvailable()
{
#if defined(Q_OS_LINUX)
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
           || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("Zolvex Studio needs a graphical display, and none was found "
                   "(DISPLAY is not set). Start it from a desktop session.\n",
                   stderr);
        return 1;
    }
    installLogHandlerIfPresent();
    // The window draws with Qt's raster engine only. Without this the X11 platform loads
    // the system's OpenGL driver at start (Mesa's software one brings LLVM, some 50 MiB
    // resident), which nothing here uses.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    Dialogs::install(std::make_unique<QtDialogs>());
    registerTranslationResources();

    const QString language = readUiLanguage();
    qDebug() << "System language name: " << language;
    const InterfaceLanguage &chosen = interfaceLanguage(language);
    qDebug() << "Selected translation: " << selectTranslation(language);
    const InstalledLanguage installed(chosen);
    preferences().uiLanguage = chosen.name;

    // The window makes the program's folder the current one before it opens the
    // project, so a path given relative to where the user started it is resolved now.
    const QStringList arguments = app.arguments();
    const QString projectPath
            = arguments.size() == 2 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();
    int exitCode = 0;
    {
        MainWindow window(projectPath);
        window.show();
        exitCode = app.exec();
    }
    return exitCode;
}
