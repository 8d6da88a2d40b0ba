/*
 * Builds real main windows in a test home folder and checks what the constructor and the
 * destructor do around them: title, placement, current folder, folders created, preferences
 * written. Data passes through prefs.json and the shared preferences() object: a window reads the
 * file when it is built and writes it when it is destroyed. So a test writes the file before
 * making its window, and ends the window before reading the file back.
 */
#include "base/app/Preferences.h"
#include "base/workspace/Workspace.h"
#include "gui/app/MainWindow.h"
#include "gui/app/UI_Manager.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/WindowTitle.h"

#include <QScreen>
#include <QtTest>

namespace {

QJsonObject readJson(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formAndTitle();
    void workspaceStartsWithAStartHead();
    void currentFolderIsTheApplicationFolder();
    void defaultPlacementWithoutPreferences();
    void storedPlacement();
    void foldersAreCreatedOneLevelDeep();
    void destructionWritesThePreferences();
    void centralWidgetMayGoFirst();
    void projectTitle();

private:
    std::unique_ptr<TestEnvironment> m_home;
    QString m_startFolder;
};

void TestMainWindow::init()
{
    m_home.reset(); // the previous home restores HOME before the next one sets it
    m_home = std::make_unique<TestEnvironment>();
    ScriptedDialogs::install();
    // preferences() outlives each test, so values loaded by the previous window would otherwise
    // still be there when the next one starts.
    preferences() = Preferences();
    // A MainWindow changes the current folder, which belongs to the whole process; cleanup() goes
    // back to this one.
    m_startFolder = QDir::currentPath();
}

void TestMainWindow::cleanup()
{
    QDir::setCurrent(m_startFolder);
}

void TestMainWindow::formAndTitle()
{
    MainWindow window("");
    QCOMPARE(shownTitle(window), QString("Zolvex Studio 2.1.4"));
    QCOMPARE(window.objectName(), QString("MainWindow"));
    QCOMPARE(window.centralWidget()->objectName(), QString("centralWidget"));
    QVERIFY(!window.centralWidget()->autoFillBackground());
    QCOMPARE(window.font().family(), QString("Verdana"));
    QCOMPARE(window.font().pointSize(), 8);
    QVERIFY(window.hasMouseTracking());
}

void TestMainWindow::workspaceStartsWithAStartHead()
{
    MainWindow window("");
    const Workspace &workspace = window.uiManager().workspace();
    QCOMPARE(workspace.heads().size(), size_t(1));
    QVERIFY(workspace.findStartHead());
    QCOMPARE(window.uiManager().workspaceView().gesture().snapRadius(), 20);
}

void TestMainWindow::currentFolderIsTheApplicationFolder()
{
    // Starting from the home folder makes sure that the constructor, not the way the test was
    // started, is what sets the folder.
    QDir::setCurrent(m_home->path());
    MainWindow window("");
    QCOMPARE(QDir::currentPath(), QCoreApplication::applicationDirPath());
}

void TestMainWindow::defaultPlacementWithoutPreferences()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Nine tenths of the available area, cut to whole pixels and then centred with integer
    // division. An area of 1920 by 1040 at (0, 0) gives 1728 by 936 at (96, 52).
    const QSize size(int(0.9 * available.width()), int(0.9 * available.height()));
    const QRect expected(available.x() + (available.width() - size.width()) / 2,
                         available.y() + (available.height() - size.height()) / 2,
                         size.width(),
                         size.height());
    MainWindow window("");
    QVERIFY(!preferencesLoaded());
    QCOMPARE(window.geometry(), expected);
    // The computed placement also goes into the shared preferences, though no file was loaded.
    const Preferences &store = preferences();
    QCOMPARE(QRect(store.windowX, store.windowY, store.windowWidth, store.windowHeight), expected);
}

void TestMainWindow::storedPlacement()
{
    m_home->writeFile("ZolvexStudio/prefs.json",
                      QJsonDocument(QJsonObject{{"window_position_x", 10},
                                                {"window_position_y", 20},
                                                {"window_width", 500},
                                                {"window_height", 400}})
                              .toJson());
    MainWindow window("");
    QVERIFY(preferencesLoaded());
    QCOMPARE(window.geometry(), QRect(10, 20, 500, 400));
}

void TestMainWindow::foldersAreCreatedOneLevelDeep()
{
    const QString sketches = m_home->filePath("sketches");
    m_home->writeFile("ZolvexStudio/prefs.json",
                      QJsonDocument(QJsonObject{{"build_folder", sketches}}).toJson());
    {
        // The block ends the first window, whose destructor writes prefs.json, before the test
        // puts its own file there.
        MainWindow window("");
        QVERIFY(QFileInfo(sketches).isDir());
    }
    QDir(sketches).removeRecursively();
    // Now both the build folder and its parent are missing. The parent must not be made, so one
    // missing level is the most the window creates.
    m_home->writeFile("ZolvexStudio/prefs.json",
                      QJsonDocument(QJsonObject{{"build_folder", sketches + "/deeper"}}).toJson());
    MainWindow window("");
    QVERIFY(!QFileInfo::exists(sketches));
}

void TestMainWindow::destructionWritesThePreferences()
{
    {
        MainWindow window("");
        QVERIFY(QFileInfo(m_home->filePath("ZolvexStudio")).isDir());
        // The saved values must come from the window as it stands when it is destroyed, not from
        // the placement it started with.
        window.setGeometry(30, 40, 640, 480);
    }
    const QJsonObject saved = readJson(m_home->filePath("ZolvexStudio/prefs.json"));
    // The same fourteen keys are listed by name in tst_preferences.cpp.
    QCOMPARE(saved.size(), 14);
    QCOMPARE(saved.value("window_position_x").toInt(), 30);
    QCOMPARE(saved.value("window_position_y").toInt(), 40);
    QCOMPARE(saved.value("window_width").toInt(), 640);
    QCOMPARE(saved.value("window_height").toInt(), 480);
    QCOMPARE(saved.value("ui_scale_factor").toDouble(), 1.0);
    QCOMPARE(saved.value("workspace_zoom").toDouble(), 1.0);
}

// Everything the window shows belongs to its central widget alone; deleting it before the
// UI manager left the manager pointers to delete a second time.
void TestMainWindow::centralWidgetMayGoFirst()
{
    auto window = std::make_unique<MainWindow>("");
    delete window->centralWidget();
    window.reset();
    // The file shows that the destructor got as far as saving without the central widget.
    QVERIFY(QFileInfo::exists(m_home->filePath("ZolvexStudio/prefs.json")));
}

void TestMainWindow::projectTitle()
{
    MainWindow window("");
    window.setProjectTitle("");
    QCOMPARE(shownTitle(window), QString("Zolvex Studio 2.1.4"));
    window.setProjectTitle("/home/u/робот.zvx");
    QCOMPARE(shownTitle(window), QString("Zolvex Studio 2.1.4 [/home/u/робот.zvx]"));
    // A new program has no path.
    window.setProjectTitle("");
    QCOMPARE(shownTitle(window), QString("Zolvex Studio 2.1.4"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
