/*
 * Drives the save and open commands of a real main window, with scripted answers in place of the
 * dialogs. A test queues file names or button answers, calls the panel or the UI manager, and then
 * checks the recorded boxes, the project path, the workspace and the window title. The session
 * supplies the home folder and the dialogs, so it has to exist before the window and outlast it.
 * Preferences persist while the session does, which lets a test replace the window to imitate a
 * second run.
 */
#include "base/app/Preferences.h"
#include "base/workspace/Workspace.h"
#include "gui/app/MainWindow.h"
#include "gui/app/UI_Manager.h"
#include "gui/project/SaveLoadPanel.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTestSession.h"
#include "support/WindowTitle.h"

#include <QtTest>

namespace {

// Titles are compared as whole strings, so this text has to change together with the title of the
// window.
const QString baseTitle = "Zolvex Studio 2.1.4";
// The raw string needs the delimiter J because the code call contains )" and would end a plain raw
// string there. The single stack has no start head, which distinguishes this project from the
// program of a new window.
const QByteArray project
        = R"J({"heads": [[{"ObjectType": 8, "SignatureString": "void:Включить Wi-Fi",
    "CodeCall": "wifiController.initializeSystem()", "Position_x": 10, "Position_y": 20}]]})J";

} // namespace

// Each test gets its own session and window from init(), so paths, preferences and recorded boxes
// do not pass from one test to the next.
class TestSaveLoadPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveAsCancelled();
    void saveAsAddsTheExtensionButKeepsTheTypedPath();
    void firstSaveAsksThenSavesInPlace();
    void openCancelled();
    void openReplacesTheWorkspace();
    void failedOpenChangesNothing();
    void failedSaveIsNotASave();
    void dialogsStartAtTheLastProjectOfThePreviousRun();
    void commandLineProjectOpensAtStart();
    void titleShowsUnsavedChanges();

private:
    // Goes through m_window on each call, so it reaches the new panel after a test has replaced
    // the window. A reference kept from before would dangle.
    SaveLoadPanel &panel() const { return m_window->uiManager().saveLoadPanel(); }

    const TestEnvironment &home() const { return m_session->home(); }
    ScriptedDialogs &dialogs() const { return m_session->dialogs(); }

    std::unique_ptr<WindowTestSession> m_session;
    // Declared after m_session, so it is also destroyed first when the test object goes away, the
    // same order as in cleanup().
    std::unique_ptr<MainWindow> m_window;
};

void TestSaveLoadPanel::init()
{
    m_session.reset(); // the previous home restores HOME before the next one sets it
    m_session = std::make_unique<WindowTestSession>();
    m_window = std::make_unique<MainWindow>("");
}

void TestSaveLoadPanel::cleanup()
{
    m_window.reset();
    m_session.reset();
}

void TestSaveLoadPanel::saveAsCancelled()
{
    QVERIFY(!panel().saveAs());
    // The file dialog and the message that follows it are both recorded as boxes, in the order
    // shown. With no file name queued, the dialog counts as cancelled.
    QCOMPARE(dialogs().boxes.size(), 2);
    QCOMPARE(dialogs().boxes[0].title, QString("Сохранить как..."));
    QCOMPARE(dialogs().boxes[1].title, QString("Сохранить проект"));
    QCOMPARE(dialogs().boxes[1].text, QString("Файл не выбран!"));
    QCOMPARE(panel().projectPath(), QString());
    QCOMPARE(shownTitle(*m_window), baseTitle);
}

void TestSaveLoadPanel::saveAsAddsTheExtensionButKeepsTheTypedPath()
{
    const QString typed = home().filePath("робот");
    dialogs().fileNames = QStringList{typed};
    QVERIFY(panel().saveAs());
    // The extension is added only for writing: "робот" is saved as "робот.zvx", while the path,
    // the preference and the title keep "робот".
    QVERIFY(QFileInfo::exists(typed + ".zvx"));
    QCOMPARE(panel().projectPath(), typed);
    QCOMPARE(preferences().lastProjectPath, typed);
    QCOMPARE(shownTitle(*m_window), baseTitle + " [" + typed + "]");
}

void TestSaveLoadPanel::firstSaveAsksThenSavesInPlace()
{
    const QString path = home().filePath("prog.zvx");
    dialogs().fileNames = QStringList{path};
    QVERIFY(m_window->uiManager().save());
    QCOMPARE(dialogs().boxes.size(), 1);

    // With the first file gone, its presence at the end proves that the second save wrote it
    // again. The box count staying at 1 shows that no dialog asked for a path.
    QFile::remove(path);
    QVERIFY(m_window->uiManager().save());
    QCOMPARE(dialogs().boxes.size(), 1);
    QVERIFY(QFileInfo::exists(path));
}

void TestSaveLoadPanel::openCancelled()
{
    panel().open();
    QCOMPARE(dialogs().boxes.size(), 2);
    QCOMPARE(dialogs().boxes[0].title, QString("Выберите файл..."));
    QCOMPARE(dialogs().boxes[1].title, QString("Открыть проект"));
    QCOMPARE(dialogs().boxes[1].text, QString("Файл не выбран!"));
    // The start head of the initial program is still there, so cancelling did not clear the
    // workspace.
    QVERIFY(m_window->uiManager().workspace().findStartHead());
}

void TestSaveLoadPanel::openReplacesTheWorkspace()
{
    home().writeFile("wifi.zvx", project);
    dialogs().fileNames = QStringList{home().filePath("wifi.zvx")};
    QSignalSpy loaded(&panel(), &SaveLoadPanel::codeLoadComplete);
    panel().open();
    QCOMPARE(loaded.size(), 1);
    const Workspace &workspace = m_window->uiManager().workspace();
    QCOMPARE(workspace.heads().size(), size_t(1));
    // The initial start head is gone, so the file replaced the program and was not added to it.
    QCOMPARE(workspace.findStartHead(), nullptr);
    QCOMPARE(panel().projectPath(), home().filePath("wifi.zvx"));
    QCOMPARE(shownTitle(*m_window), baseTitle + " [" + home().filePath("wifi.zvx") + "]");
    QVERIFY(!workspace.isModified());
}

void TestSaveLoadPanel::failedOpenChangesNothing()
{
    home().writeFile("wifi.zvx", project);
    panel().openFile(home().filePath("wifi.zvx"));
    // Created after the successful open, so the spy counts only signals from the failing one.
    QSignalSpy loaded(&panel(), &SaveLoadPanel::codeLoadComplete);
    panel().openFile(home().filePath("missing.zvx"));
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(m_window->uiManager().workspace().heads().size(), size_t(1));
    QCOMPARE(panel().projectPath(), home().filePath("wifi.zvx"));
    QCOMPARE(preferences().lastProjectPath, home().filePath("wifi.zvx"));
    QCOMPARE(shownTitle(*m_window), baseTitle + " [" + home().filePath("wifi.zvx") + "]");
    // openFile() is given its path and shows no file dialog, so the one box is the report of the
    // failed open.
    QCOMPARE(dialogs().boxes.size(), 1);
}

void TestSaveLoadPanel::failedSaveIsNotASave()
{
    // A plain file named "folder" makes any path below it impossible to open, so the save fails
    // without touching permissions.
    home().writeFile("folder", "a file where a folder should be");
    dialogs().fileNames = QStringList{home().filePath("folder/prog.zvx")};
    QVERIFY(!panel().saveAs());
    QCOMPARE(panel().projectPath(), QString());
    QCOMPARE(dialogs().boxes.last().title, QString("json file open error"));
    // From the close prompt of a changed program, the window stays open.
    m_window->uiManager().arrange();
    // The answer is for the close prompt, and the file name for the save it leads to. That save
    // fails as before, so close() is refused and returns false.
    dialogs().answers = {0};
    dialogs().fileNames = QStringList{home().filePath("folder/prog.zvx")};
    QVERIFY(!m_window->close());
}

void TestSaveLoadPanel::dialogsStartAtTheLastProjectOfThePreviousRun()
{
    dialogs().fileNames = QStringList{home().filePath("a.zvx")};
    panel().saveAs();
    panel().open();
    // The second dialog still starts in the home folder although a.zvx was just saved: the
    // starting place is settled once per run.
    QCOMPARE(dialogs().fileDialogStarts, QStringList({QDir::homePath(), QDir::homePath()}));

    // The next run starts where this one saved, even after saving elsewhere.
    m_window.reset();
    m_window = std::make_unique<MainWindow>("");
    dialogs().fileNames = QStringList{home().filePath("b.zvx")};
    panel().saveAs();
    panel().open();
    const QString previous = home().filePath("a.zvx");
    // The first two entries belong to the first run and are skipped. Both later dialogs start at
    // a.zvx, even the one opened after b.zvx was saved.
    QCOMPARE(dialogs().fileDialogStarts.mid(2), QStringList({previous, previous}));
}

void TestSaveLoadPanel::commandLineProjectOpensAtStart()
{
    home().writeFile("wifi.zvx", project);
    m_window = std::make_unique<MainWindow>(home().filePath("wifi.zvx"));
    QCOMPARE(shownTitle(*m_window), baseTitle + " [" + home().filePath("wifi.zvx") + "]");
    QCOMPARE(m_window->uiManager().workspace().heads().size(), size_t(1));
    QCOMPARE(m_window->uiManager().workspace().findStartHead(), nullptr);

    // Drops whatever was recorded during start, so the last check sees only boxes from save().
    // None may appear, because the path is known from the command line.
    dialogs().boxes.clear();
    QVERIFY(m_window->uiManager().save());
    QVERIFY(dialogs().boxes.isEmpty());
}

void TestSaveLoadPanel::titleShowsUnsavedChanges()
{
    Workspace &workspace = m_window->uiManager().workspace();
    QCOMPARE(shownTitle(*m_window), baseTitle);
    workspace.deleteStack(workspace.findStartHead());
    // Without a path the star follows the base title directly; with one it stands inside the
    // brackets, after the path.
    QCOMPARE(shownTitle(*m_window), baseTitle + "*");
    // Undone back to the program it started with, nothing is unsaved.
    QVERIFY(workspace.undo());
    QCOMPARE(shownTitle(*m_window), baseTitle);

    workspace.deleteStack(workspace.findStartHead());
    const QString path = home().filePath("prog.zvx");
    dialogs().fileNames = QStringList{path};
    QVERIFY(m_window->uiManager().save());
    QCOMPARE(shownTitle(*m_window), baseTitle + " [" + path + "]");
    // Saving moved the clean point to the program without its start head. Undo therefore leaves
    // the saved state and brings the star, and redo returns to it and clears the star.
    QVERIFY(workspace.undo());
    QCOMPARE(shownTitle(*m_window), baseTitle + " [" + path + "*]");
    QVERIFY(workspace.redo());
    QCOMPARE(shownTitle(*m_window), baseTitle + " [" + path + "]");

    // Another program read from a file starts clean.
    home().writeFile("wifi.zvx", project);
    panel().openFile(home().filePath("wifi.zvx"));
    QCOMPARE(shownTitle(*m_window), baseTitle + " [" + home().filePath("wifi.zvx") + "]");
}

QTEST_MAIN(TestSaveLoadPanel)
#include "tst_save_load_panel.moc"
