/*
 * Builds the main window, restores its position and size, and writes them back to the preferences
 * when it is destroyed. The constructor sets the working directory, reads the screen and loads the
 * preferences before it creates the UI manager, which needs the screen geometry, and only then
 * places the window. The static title setter reaches the window through a file-local pointer,
 * which the constructor sets and the destructor clears.
 */
#include "MainWindow.h"

#include "AppConstants.h"
#include "Preferences.h"
#include "UI_Manager.h"
#include "blocks/Workspace.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QScreen>
#include <QStyle>

namespace {

MainWindow *mainWindow = nullptr;

} // namespace

MainWindow::MainWindow(const QString &projectPath, QWidget *parent)
    : QMainWindow(parent)
    , m_baseTitle(QStringLiteral("Zolvex Studio ") + AppConstants::studioVersion)
{
    enterApplicationFolder(projectPath);
    logScreen();
    // Must come before placeWindow(), which chooses between stored and default geometry by whether
    // the preferences were loaded.
    loadPreferences();
    mainWindow = this;
    setupForm();
    setWindowTitle(m_baseTitle);
    m_uiManager = std::make_unique<UI_Manager>(m_screenGeometry);
    placeWindow();
    if (projectPath.isEmpty())
        m_uiManager->workspace().addStartHead();
}

MainWindow::~MainWindow()
{
    // The geometry goes into the shared preferences first, so that the save that follows includes
    // it.
    storeGeometry();
    savePreferences();
    // A window created later may have taken over the pointer; it is then left alone.
    if (mainWindow == this)
        mainWindow = nullptr;
}

void MainWindow::setProjectTitle(const QString &path)
{
    if (!mainWindow)
        return;
    if (!path.isEmpty())
        mainWindow->m_titleSuffix = QStringLiteral(" [") + path + QLatin1Char(']');
    mainWindow->setWindowTitle(mainWindow->m_baseTitle + mainWindow->m_titleSuffix);
}

void MainWindow::enterApplicationFolder(const QString &projectPath)
{
    // Every relative path of the program (log, toolchain, icons) is meant from here.
    const QString folder = QCoreApplication::applicationDirPath();
    QDir::setCurrent(folder);
    if (!projectPath.isEmpty())
        qDebug() << "Project opened, current dir set to: " << folder;
    else
        qDebug() << "Current execution dir (without project): " << folder;
    QString appFolderPath = folder;
    appFolderPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    qDebug() << "appFolderPath: " << appFolderPath;
}

void MainWindow::logScreen()
{
    qDebug() << "Pixel Ratio: " << devicePixelRatioF();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen m_screenGeometry stays a null rectangle, and the UI manager is
    // given that.
    if (!screen)
        return;
    qDebug() << "screen width: " << screen->geometry().width();
    qDebug() << "screen geometry: " << screen->geometry();
    qDebug() << "DPI(x):   " << screen->physicalDotsPerInchX();
    qDebug() << "DPI(y):   " << screen->physicalDotsPerInchY();
    qDebug() << "DPI(avg):   " << screen->physicalDotsPerInch();
    m_screenGeometry = screen->geometry();
}

void MainWindow::setupForm()
{
    setObjectName(QStringLiteral("MainWindow"));
    // A provisional size: placeWindow() sets the final geometry later in the constructor.
    resize(1021, 640);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setMouseTracking(true);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setAutoFillBackground(false);
    setCentralWidget(central);
    setWindowTitle(tr("ZolvexStudio"));
}

void MainWindow::placeWindow()
{
    if (!preferencesLoaded()) {
        placeByDefault();
        return;
    }
    const Preferences &store = preferences();
    setGeometry(store.windowX, store.windowY, store.windowWidth, store.windowHeight);
}

void MainWindow::placeByDefault()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1021, 640);
    // Nine tenths of the available area, fractions cut off: 1920 by 1040 gives 1728 by 936, which
    // centred starts at 96, 52.
    const QSize size(int(0.9 * available.width()), int(0.9 * available.height()));
    qDebug() << size;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available));
    storeGeometry();
}

void MainWindow::storeGeometry() const
{
    // geometry() leaves out the window frame, as setGeometry() does, so a stored position does not
    // drift from one start to the next.
    const QRect area = geometry();
    Preferences &store = preferences();
    store.windowX = area.x();
    store.windowY = area.y();
    store.windowWidth = area.width();
    store.windowHeight = area.height();
}
