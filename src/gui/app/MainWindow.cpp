/*
 * Sets up the top-level window and passes what the user does in it on to a UI_Manager, which owns
 * the workspace and the panels. Construction follows a fixed order: the working folder, the
 * screen's measures and the preferences come first, because the manager uses them while it builds
 * itself, and the window is placed after it. The mouse, shortcut and resize handlers keep no state
 * of their own and call the manager. At the end the geometry goes into the shared preferences,
 * which are saved before the manager is deleted.
 */
#include "MainWindow.h"

#include "UI_Manager.h"
#include "base/app/Preferences.h"
#include "base/core/AppConstants.h"
#include "base/workspace/Workspace.h"
#include "gui/firmware/RunPanel.h"
#include "gui/project/SaveLoadPanel.h"
#include "gui/workspace/WorkspaceView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

namespace {

QRect primaryAvailableGeometry()
{
    // Without a screen the result is a null rectangle, so the preferences are loaded for an empty
    // area.
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

MainWindow::MainWindow(const QString &projectPath, const QString &appFolder, QWidget *parent)
    : QMainWindow(parent)
    , m_baseTitle(QStringLiteral("Zolvex Studio ") + AppConstants::studioVersion)
{
    const QString appFolderPath = enterApplicationFolder(projectPath, appFolder);
    logScreen();
    loadPreferences(primaryAvailableGeometry());
    setupForm();
    setProjectTitle(QString());
    // The size here is the 1021 by 640 that setupForm gave; a resize that comes later reaches the
    // manager through resizeEvent.
    m_uiManager = std::make_unique<UI_Manager>(
            size(), centralWidget(), appFolderPath, this, m_screenGeometry);
    followUnsavedChanges();
    // Connected before a project is opened below, so that a path the panel announces while opening
    // reaches the title.
    connect(&m_uiManager->saveLoadPanel(),
            &SaveLoadPanel::projectPathChanged,
            this,
            &MainWindow::setProjectTitle);
    createShortcuts();
    placeWindow();
    if (projectPath.isEmpty())
        m_uiManager->workspace().addStartHead();
    else
        m_uiManager->openProject(projectPath);
    // Asked once the window is up, so that the question has the program behind it.
    QTimer::singleShot(
            0, this, [this, projectPath] { m_uiManager->offerRecovery(projectPath, this); });
}

MainWindow::~MainWindow()
{
    // The geometry must be in the preferences before they are saved. The manager then goes while
    // the central widget that hosts its surfaces still exists.
    storeGeometry();
    savePreferences();
    m_uiManager.reset();
}

// For a path P the title is the base followed by " [P]", and " [P*]" while there are unsaved
// changes.
void MainWindow::setProjectTitle(const QString &path)
{
    // "[*]" is where Qt shows the asterisk of unsaved changes, after the file's name.
    setWindowTitle(path.isEmpty()
                           ? m_baseTitle + QStringLiteral("[*]")
                           : m_baseTitle + QStringLiteral(" [") + path + QStringLiteral("[*]]"));
}

void MainWindow::followUnsavedChanges()
{
    // The lambda keeps a reference to the workspace. The connection ends with its sender, so the
    // reference is not used after the workspace is gone.
    const Workspace &workspace = m_uiManager->workspace();
    connect(&workspace, &Workspace::changed, this, [this, &workspace](Workspace::Changes what) {
        if (what & Workspace::Change::History)
            setWindowModified(workspace.isModified());
    });
}

QString MainWindow::enterApplicationFolder(const QString &projectPath, const QString &appFolder)
{
    // Every relative path of the program (log, toolchain, icons) is meant from here.
    const QString folder = appFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                               : appFolder;
    // The working folder belongs to the whole process, so code that changes it later would move
    // every relative path with it.
    QDir::setCurrent(folder);
    if (!projectPath.isEmpty())
        qDebug() << "Project opened, current dir set to: " << folder;
    else
        qDebug() << "Current execution dir (without project): " << folder;
    // The log line keeps the form with backslashes that diagnostics have always shown;
    // the paths the program builds use the folder as the platform names it.
    QString logged = folder;
    logged.replace(QLatin1Char('/'), QLatin1Char('\\'));
    qDebug() << "appFolderPath: " << logged;
    return folder;
}

void MainWindow::logScreen()
{
    qDebug() << "Pixel Ratio: " << devicePixelRatioF();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // m_screenGeometry then stays a null rectangle, and the manager computes its scale factors
    // from a width of 0.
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
    resize(1021, 640);
    setFont(QFont(QStringLiteral("Verdana"), 8));
    setMouseTracking(true);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setAutoFillBackground(false);
    setCentralWidget(central);
    // Stands only until the constructor calls setProjectTitle, which also brings the "[*]" that
    // setWindowModified needs.
    setWindowTitle(tr("ZolvexStudio"));
}

void MainWindow::createShortcuts()
{
    // Window context lets a shortcut work whichever child of the window has the focus.
    const auto add = [this](const QKeySequence &keys, void (MainWindow::*slot)()) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_C), &MainWindow::copyShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_V), &MainWindow::pasteShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_Z), &MainWindow::undoShortcut);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &MainWindow::redoShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_Y), &MainWindow::redoShortcut);
    // Text fields take these keys for themselves while they have the focus.
    add(QKeySequence(Qt::Key_Delete), &MainWindow::deleteShortcut);
    add(QKeySequence(Qt::Key_Backspace), &MainWindow::deleteShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::saveShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::newShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::openShortcut);
    // The keys of the desktop Arduino tools: verify and upload.
    add(QKeySequence(Qt::CTRL | Qt::Key_R), &MainWindow::compileShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_U), &MainWindow::uploadShortcut);
    // "=" is "+" without Shift on most keyboards.
    add(QKeySequence(Qt::CTRL | Qt::Key_Plus), &MainWindow::zoomInShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_Equal), &MainWindow::zoomInShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_Minus), &MainWindow::zoomOutShortcut);
    add(QKeySequence(Qt::CTRL | Qt::Key_0), &MainWindow::zoomResetShortcut);
    // The keys of the common debuggers: a breakpoint on the selected blocks, one step.
    add(QKeySequence(Qt::Key_F9), &MainWindow::breakpointShortcut);
    add(QKeySequence(Qt::Key_F10), &MainWindow::stepShortcut);
}

void MainWindow::breakpointShortcut()
{
    m_uiManager->toggleBreakpoints();
}

void MainWindow::stepShortcut()
{
    m_uiManager->debugStep();
}

void MainWindow::copyShortcut()
{
    m_uiManager->copy();
}

void MainWindow::pasteShortcut()
{
    m_uiManager->paste();
}

void MainWindow::undoShortcut()
{
    m_uiManager->undo();
}

void MainWindow::redoShortcut()
{
    m_uiManager->redo();
}

void MainWindow::deleteShortcut()
{
    m_uiManager->deleteSelection();
}

void MainWindow::saveShortcut()
{
    m_uiManager->save();
}

void MainWindow::newShortcut()
{
    m_uiManager->saveLoadPanel().startNew();
}

void MainWindow::compileShortcut()
{
    m_uiManager->runPanel().compile();
}

void MainWindow::uploadShortcut()
{
    m_uiManager->runPanel().upload();
}

void MainWindow::zoomInShortcut()
{
    // One step here is as much as one full wheel notch with Ctrl in wheelEvent.
    m_uiManager->zoomBy(1);
}

void MainWindow::zoomOutShortcut()
{
    m_uiManager->zoomBy(-1);
}

void MainWindow::zoomResetShortcut()
{
    m_uiManager->resetZoom();
}

void MainWindow::openShortcut()
{
    m_uiManager->saveLoadPanel().open();
}

// The point is in window coordinates; the manager maps it onto the overlay itself.
void MainWindow::mouseMoved(int x, int y)
{
    m_uiManager->mouseMoved(x, y);
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    m_uiManager->mousePressed(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    m_uiManager->mouseReleased(event);
}

// Qt reports 120 units for a usual wheel notch. With Ctrl the division is a real one, so 60 units
// zoom by half a step; without it whole steps are handed on, so 240 units are 2. A purely
// horizontal turn has a delta of 0 and does nothing.
void MainWindow::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // A touchpad turns in fractions of a step: the zoom follows them smoothly.
    if (event->modifiers() & Qt::ControlModifier)
        m_uiManager->zoomAt(delta / 120.0,
                            centralWidget()->mapFrom(this, event->position().toPoint()));
    else
        m_uiManager->wheelTurned(delta / 120);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Qt can deliver a resize while the constructor is still running, before there is a manager to
    // lay out.
    if (m_uiManager)
        m_uiManager->relayout(width(), height());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // An event that is not accepted keeps the window open, so a false answer from the panel
    // cancels the closing.
    event->setAccepted(
            m_uiManager->saveLoadPanel().settleUnsavedWork(tr("Хотите выйти из программы?")));
}

void MainWindow::placeWindow()
{
    // Stored numbers are used only when preferences were really loaded; otherwise the place is
    // computed from the screen.
    if (!preferencesLoaded()) {
        placeByDefault();
        return;
    }
    const Preferences &store = preferences();
    setGeometry(store.windowX, store.windowY, store.windowWidth, store.windowHeight);
}

// Centres the window at nine tenths of the free screen area: 1920 by 1040 gives a window of 1728
// by 936 at offset 96, 52. Without a screen the area is taken as 1021 by 640.
void MainWindow::placeByDefault()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1021, 640);
    const QSize size(int(0.9 * available.width()), int(0.9 * available.height()));
    qDebug() << size;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available));
    storeGeometry();
}

void MainWindow::storeGeometry() const
{
    // geometry() leaves out the window frame, as setGeometry in placeWindow does. Storing
    // frameGeometry() instead would shift the window by its frame at each start.
    const QRect area = geometry();
    Preferences &store = preferences();
    store.windowX = area.x();
    store.windowY = area.y();
    store.windowWidth = area.width();
    store.windowHeight = area.height();
}
