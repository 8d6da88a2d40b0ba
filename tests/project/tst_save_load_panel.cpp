#include "app/MainWindow.h"
#include "app/Preferences.h"
#include "app/UI_Manager.h"
#include "project/SaveLoadPanel.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "workspace/Workspace.h"

#include <QtTest>

namespace {

const QString baseTitle = "Zolvex Studio 2.1.4";
const QByteArray project
        = R"J({"heads": [[{"ObjectType": 8, "SignatureString": "void:Включить Wi-Fi",
    "CodeCall": "wifiController.initializeSystem()", "Position_x": 10, "Position_y": 20}]]})J";

} // namespace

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

private:
    SaveLoadPanel &panel() const { return m_window->uiManager().saveLoadPanel(); }

    std::unique_ptr<TestEnvironment> m_home;
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<MainWindow> m_window;
    QString m_startFolder;
};

void TestSaveLoadPanel::init()
{
    m_home.reset(); // the previous home restores HOME before the next one sets it
    m_home = std::make_unique<TestEnvironment>();
    m_dialogs = ScriptedDialogs::install();
    preferences() = Preferences();
    m_startFolder = QDir::currentPath();
    m_window = std::make_unique<MainWindow>("");
}

void TestSaveLoadPanel::cleanup()
{
    m_window.reset();
    QDir::setCurrent(m_startFolder);
}

void TestSaveLoadPanel::saveAsCancelled()
{
    QVERIFY(!panel().saveAs());
    QCOMPARE(m_dialogs->boxes.size(), 2);
    QCOMPARE(m_dialogs->boxes[0].title, QString("Сохранить как..."));
    QCOMPARE(m_dialogs->boxes[1].title, QString("Сохранить проект"));
    QCOMPARE(m_dialogs->boxes[1].text, QString("Файл не выбран!"));
    QCOMPARE(panel().projectPath(), QString());
    QCOMPARE(m_window->windowTitle(), baseTitle);
}

void TestSaveLoadPanel::saveAsAddsTheExtensionButKeepsTheTypedPath()
{
    const QString typed = m_home->filePath("робот");
    m_dialogs->fileNames = QStringList{typed};
    QVERIFY(panel().saveAs());
    QVERIFY(QFileInfo::exists(typed + ".zvx"));
    QCOMPARE(panel().projectPath(), typed);
    QCOMPARE(preferences().lastProjectPath, typed);
    QCOMPARE(m_window->windowTitle(), baseTitle + " [" + typed + "]");
}

void TestSaveLoadPanel::firstSaveAsksThenSavesInPlace()
{
    const QString path = m_home->filePath("prog.zvx");
    m_dialogs->fileNames = QStringList{path};
    QVERIFY(m_window->uiManager().save());
    QCOMPARE(m_dialogs->boxes.size(), 1);

    QFile::remove(path);
    QVERIFY(m_window->uiManager().save());
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QVERIFY(QFileInfo::exists(path));
}

void TestSaveLoadPanel::openCancelled()
{
    panel().open();
    QCOMPARE(m_dialogs->boxes.size(), 2);
    QCOMPARE(m_dialogs->boxes[0].title, QString("Выберите файл..."));
    QCOMPARE(m_dialogs->boxes[1].title, QString("Открыть проект"));
    QCOMPARE(m_dialogs->boxes[1].text, QString("Файл не выбран!"));
    QVERIFY(m_window->uiManager().workspace().findStartHead());
}

void TestSaveLoadPanel::openReplacesTheWorkspace()
{
    m_home->writeFile("wifi.zvx", project);
    m_dialogs->fileNames = QStringList{m_home->filePath("wifi.zvx")};
    QSignalSpy loaded(&panel(), &SaveLoadPanel::codeLoadComplete);
    panel().open();
    QCOMPARE(loaded.size(), 1);
    const Workspace &workspace = m_window->uiManager().workspace();
    QCOMPARE(workspace.heads().size(), size_t(1));
    QCOMPARE(workspace.findStartHead(), nullptr);
    QCOMPARE(panel().projectPath(), m_home->filePath("wifi.zvx"));
    QCOMPARE(m_window->windowTitle(), baseTitle + " [" + m_home->filePath("wifi.zvx") + "]");
    QVERIFY(!workspace.isModified());
}

void TestSaveLoadPanel::failedOpenChangesNothing()
{
    m_home->writeFile("wifi.zvx", project);
    panel().openFile(m_home->filePath("wifi.zvx"));
    QSignalSpy loaded(&panel(), &SaveLoadPanel::codeLoadComplete);
    panel().openFile(m_home->filePath("missing.zvx"));
    QCOMPARE(loaded.size(), 0);
    QCOMPARE(m_window->uiManager().workspace().heads().size(), size_t(1));
    QCOMPARE(panel().projectPath(), m_home->filePath("wifi.zvx"));
    QCOMPARE(preferences().lastProjectPath, m_home->filePath("wifi.zvx"));
    QCOMPARE(m_window->windowTitle(), baseTitle + " [" + m_home->filePath("wifi.zvx") + "]");
    QCOMPARE(m_dialogs->boxes.size(), 1);
}

void TestSaveLoadPanel::failedSaveIsNotASave()
{
    m_home->writeFile("folder", "a file where a folder should be");
    m_dialogs->fileNames = QStringList{m_home->filePath("folder/prog.zvx")};
    QVERIFY(!panel().saveAs());
    QCOMPARE(panel().projectPath(), QString());
    QCOMPARE(m_dialogs->boxes.last().title, QString("json file open error"));
    // From the close prompt of a changed program, the window stays open.
    m_window->uiManager().workspace().arrangeHeads();
    m_dialogs->answers = {0};
    m_dialogs->fileNames = QStringList{m_home->filePath("folder/prog.zvx")};
    QVERIFY(!m_window->close());
}

void TestSaveLoadPanel::dialogsStartAtTheLastProjectOfThePreviousRun()
{
    m_dialogs->fileNames = QStringList{m_home->filePath("a.zvx")};
    panel().saveAs();
    panel().open();
    QCOMPARE(m_dialogs->fileDialogStarts, QStringList({QDir::homePath(), QDir::homePath()}));

    // The next run starts where this one saved, even after saving elsewhere.
    m_window.reset();
    m_window = std::make_unique<MainWindow>("");
    m_dialogs->fileNames = QStringList{m_home->filePath("b.zvx")};
    panel().saveAs();
    panel().open();
    const QString previous = m_home->filePath("a.zvx");
    QCOMPARE(m_dialogs->fileDialogStarts.mid(2), QStringList({previous, previous}));
}

void TestSaveLoadPanel::commandLineProjectOpensAtStart()
{
    m_home->writeFile("wifi.zvx", project);
    m_window = std::make_unique<MainWindow>(m_home->filePath("wifi.zvx"));
    QCOMPARE(m_window->windowTitle(), baseTitle + " [" + m_home->filePath("wifi.zvx") + "]");
    QCOMPARE(m_window->uiManager().workspace().heads().size(), size_t(1));
    QCOMPARE(m_window->uiManager().workspace().findStartHead(), nullptr);

    m_dialogs->boxes.clear();
    QVERIFY(m_window->uiManager().save());
    QVERIFY(m_dialogs->boxes.isEmpty());
}

QTEST_MAIN(TestSaveLoadPanel)
#include "tst_save_load_panel.moc"
