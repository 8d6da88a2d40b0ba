/*
 * Checks when closing, starting a new project or opening another one asks about unsaved work, and
 * what follows from each answer; two more tests send shortcuts and wheel steps through the main
 * window. Answers and file names are queued in the scripted dialogs before the action, and the
 * boxes that appeared are compared afterwards. The data functions list the cases, with the
 * starting state and the expected outcome in each row. Every test makes its own window inside a
 * session that init() renews, so no box or file is carried over.
 */
#include "base/app/Preferences.h"
#include "base/core/AppConstants.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"
#include "gui/app/MainWindow.h"
#include "gui/app/UI_Manager.h"
#include "gui/project/SaveLoadPanel.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTestSession.h"
#include "support/WindowTitle.h"

#include <QtTest>

namespace {

// Queued as the reply to a question box: 0 to 2 for its buttons, -1 for a box closed without
// choosing one.
enum Answer { Yes = 0, No = 1, Cancel = 2, Closed = -1 };

} // namespace

class TestClosePrompt : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void whenTheWindowAsks_data();
    void whenTheWindowAsks();
    void answers_data();
    void answers();
    void newProjectSettlesTheOldOne_data();
    void newProjectSettlesTheOldOne();
    void openAsksBeforeReplacingUnsavedWork();
    void shortcutsReachTheManager();
    void wheelSteps_data();
    void wheelSteps();

private:
    QString savedProject() const;
    // "edit", "undo", "empty" (every block deleted) or "save".
    void change(MainWindow &window, const QString &action);

    // Like dialogs(), usable only between init() and cleanup(), while there is a session.
    const TestEnvironment &home() const { return m_session->home(); }
    ScriptedDialogs &dialogs() const { return m_session->dialogs(); }

    std::unique_ptr<WindowTestSession> m_session;
};

void TestClosePrompt::init()
{
    m_session.reset(); // the previous home restores HOME before the next one sets it
    m_session = std::make_unique<WindowTestSession>();
}

void TestClosePrompt::cleanup()
{
    m_session.reset();
}

QString TestClosePrompt::savedProject() const
{
    const QString path = home().filePath("saved.zvx");
    // One stack with nothing but a Start block at (100, 100), written again on each call.
    home().writeFile("saved.zvx",
                     R"({"heads": [[{"ObjectType": 4, "SignatureString": "void: Старт      ",
                                      "Position_x": 100, "Position_y": 100}]]})");
    return path;
}

void TestClosePrompt::change(MainWindow &window, const QString &action)
{
    Workspace &workspace = window.uiManager().workspace();
    // The word must match exactly; any other string changes nothing. The checks for undo and save
    // return from this helper only, not from the test that called it.
    if (action == "edit")
        window.uiManager().arrange(); // the Start head moves from where it was
    else if (action == "undo")
        QVERIFY(workspace.undo());
    else if (action == "empty")
        workspace.deleteStack(workspace.heads().front().get());
    else if (action == "save")
        QVERIFY(window.uiManager().save());
}

void TestClosePrompt::whenTheWindowAsks_data()
{
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("asks");
    // Asked only when something would be lost.
    QTest::newRow("new, untouched") << false << QStringList() << false;
    QTest::newRow("new, edited") << false << QStringList{"edit"} << true;
    // Undoing the only edit brings the project back to its unmodified state, so there is nothing
    // to ask about.
    QTest::newRow("new, edited and undone") << false << QStringList{"edit", "undo"} << false;
    // A new project without blocks holds nothing to save. The same deletion in an opened project
    // makes it differ from its file, so that row expects the question.
    QTest::newRow("new, every block deleted") << false << QStringList{"empty"} << false;
    QTest::newRow("opened, not edited") << true << QStringList() << false;
    QTest::newRow("opened, edited") << true << QStringList{"edit"} << true;
    QTest::newRow("opened, every block deleted") << true << QStringList{"empty"} << true;
    QTest::newRow("opened, edited and saved") << true << QStringList{"edit", "save"} << false;
}

void TestClosePrompt::whenTheWindowAsks()
{
    QFETCH(bool, opened);
    QFETCH(QStringList, actions);
    QFETCH(bool, asks);
    MainWindow window(opened ? savedProject() : QString());
    for (const QString &action : actions)
        change(window, action);

    // With Cancel as the answer a question keeps the window open, so close() returns false exactly
    // when the window asked. In the other rows the answer stays unused.
    dialogs().answers = {Cancel};
    const bool closed = window.close();
    QCOMPARE(closed, !asks);
    // An exact count, so a second box would fail the test as well.
    QCOMPARE(dialogs().boxes.size(), asks ? 1 : 0);
    if (asks) {
        QCOMPARE(dialogs().boxes[0].title, QString("Хотите выйти из программы?"));
        QCOMPARE(dialogs().boxes[0].text, QString("Сохранить изменения?"));
    }
}

void TestClosePrompt::answers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs"); // the path the save-as dialog returns
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("boxTexts");
    const QString question = "Сохранить изменения?";
    // The empty string is the save-as dialog: it is recorded among the boxes but has no text.
    QTest::newRow("yes, saved") << int(Yes) << "prog" << true << QStringList{question, QString()};
    // Agreeing to save and then choosing no file must not lose the work, so the window stays open
    // after the third box.
    QTest::newRow("yes, dialog cancelled")
            << int(Yes) << "" << false << QStringList{question, QString(), "Файл не выбран!"};
    QTest::newRow("no") << int(No) << "" << true << QStringList{question};
    QTest::newRow("cancel") << int(Cancel) << "" << false << QStringList{question};
    // Closing the box counts as Cancel, not as No.
    QTest::newRow("box closed") << int(Closed) << "" << false << QStringList{question};
}

void TestClosePrompt::answers()
{
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, closed);
    QFETCH(QStringList, boxTexts);
    MainWindow window("");
    change(window, "edit");
    dialogs().answers = {answer};
    // Without a queued name the save-as dialog returns no file, which is how the cancelled rows
    // are played.
    if (!saveAs.isEmpty())
        dialogs().fileNames = QStringList{home().filePath(saveAs)};
    QCOMPARE(window.close(), closed);
    QCOMPARE(dialogs().texts(), boxTexts);
    // The dialog gives "prog" and the save adds the ending. In the rows without a name the file
    // must not exist.
    QCOMPARE(QFileInfo::exists(home().filePath("prog.zvx")), !saveAs.isEmpty());
}

void TestClosePrompt::newProjectSettlesTheOldOne_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveAs"); // the path the save-as dialog returns
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("boxes");
    // Cancel is queued although no box is expected: a needless question would then also stop the
    // new project from starting.
    QTest::newRow("unchanged: no question") << false << int(Cancel) << "" << true << 0;
    QTest::newRow("yes, saved") << true << int(Yes) << "prog" << true << 2;
    // The three boxes are the question, the save-as dialog and the message that no file was
    // chosen.
    QTest::newRow("yes, save cancelled") << true << int(Yes) << "" << false << 3;
    QTest::newRow("no") << true << int(No) << "" << true << 1;
    QTest::newRow("cancel") << true << int(Cancel) << "" << false << 1;
    QTest::newRow("box closed") << true << int(Closed) << "" << false << 1;
}

void TestClosePrompt::newProjectSettlesTheOldOne()
{
    QFETCH(bool, edited);
    QFETCH(int, answer);
    QFETCH(QString, saveAs);
    QFETCH(bool, started);
    QFETCH(int, boxes);
    MainWindow window("");
    Workspace &workspace = window.uiManager().workspace();
    if (edited) {
        change(window, "edit");
        // The variable lies in the library, not in a stack, so the checks at the end can tell
        // whether a new project clears both.
        QVERIFY(workspace.library().createVariable("x", 1, Qt::red));
    }
    dialogs().answers = {answer};
    if (!saveAs.isEmpty())
        dialogs().fileNames = QStringList{home().filePath(saveAs)};
    // Compared by address in the refused cases, to show that the very same program is still there.
    // After a new project has started, the pointer is not used again.
    const Block *before = workspace.findStartHead();

    window.newShortcut();
    QCOMPARE(dialogs().boxes.size(), boxes);
    if (boxes > 0) {
        QCOMPARE(dialogs().boxes[0].title, QString("Новый проект"));
        QCOMPARE(dialogs().boxes[0].text, QString("Сохранить изменения?"));
    }
    QCOMPARE(QFileInfo::exists(home().filePath("prog.zvx")), !saveAs.isEmpty());
    if (!started) {
        QCOMPARE(workspace.findStartHead(), before);
        // Refusing must also leave the project marked as changed, so that the next attempt asks
        // again.
        QVERIFY(workspace.isModified());
        return;
    }
    // A fresh program: one Start head, nothing of the user's, no path, nothing to undo.
    QCOMPARE(workspace.heads().size(), size_t(1));
    QVERIFY(workspace.findStartHead());
    QVERIFY(workspace.library().variables().isEmpty());
    QVERIFY(!workspace.canUndo());
    QVERIFY(!workspace.isModified());
    QVERIFY(!window.uiManager().hasProjectPath());
    QCOMPARE(shownTitle(window), QString("Zolvex Studio ") + AppConstants::studioVersion);
    QVERIFY(window.close()); // nothing to lose
}

void TestClosePrompt::openAsksBeforeReplacingUnsavedWork()
{
    MainWindow window("");
    change(window, "edit");
    dialogs().answers = {Cancel};
    window.openShortcut();
    // A single entry shows that Cancel stopped the action before any dialog for choosing a file.
    QCOMPARE(dialogs().texts(), QStringList{"Сохранить изменения?"});
    QCOMPARE(dialogs().boxes[0].title, QString("Открыть проект"));
    QVERIFY(window.uiManager().workspace().isModified());
}

void TestClosePrompt::shortcutsReachTheManager()
{
    MainWindow window("");
    window.saveShortcut();
    QCOMPARE(dialogs().boxes.size(), 2); // the save-as dialog, then "no file chosen"
    // Must stand before the call. Qt Test also fails the test if the message does not come, so
    // this line checks that the shortcut got through.
    QTest::ignoreMessage(QtDebugMsg, "UNDO shortcut");
    window.undoShortcut();

    Workspace &workspace = window.uiManager().workspace();
    // Set directly in place of a rubber band, so that the copy has something to take.
    workspace.findStartHead()->selected = true;
    window.copyShortcut();
    // Puts the pointer over the workspace, where the paste takes its position from.
    window.uiManager().mouseMoved(700, 300);
    window.pasteShortcut();
    // The copied Start head is not doubled: the paste adds nothing but the head's run.
    QCOMPARE(workspace.heads().size(), size_t(1));
    QVERIFY(QFileInfo::exists(Preferences::perUserFolder() + "clipboard.zvx"));
}

void TestClosePrompt::wheelSteps_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("moved");
    // A wheel delta of 120 is one notch. Half a notch comes to less than a full step and moves
    // nothing; two notches back move 45 pixels up, which is three scroll units of 15.
    QTest::newRow("half a notch") << 60 << 0;
    QTest::newRow("two notches back") << -240 << -45;
}

void TestClosePrompt::wheelSteps()
{
    QFETCH(int, delta);
    QFETCH(int, moved);
    MainWindow window("");
    // The wheel scrolls whatever lies under the last known pointer position, so it is first moved
    // off the palette and onto the workspace.
    window.uiManager().mouseMoved(700, 300);
    // The empty point is the pixel delta; the step is given as the angle delta after it, as an
    // ordinary mouse wheel reports it.
    QWheelEvent event(QPointF(700, 300),
                      QPointF(700, 300),
                      QPoint(),
                      QPoint(0, delta),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&window, &event);
    // The Start block of a new project stands at y 100, so the second row expects 100 - 45 = 55.
    QCOMPARE(window.uiManager().workspace().findStartHead()->y, 100 + moved);
}

QTEST_MAIN(TestClosePrompt)
#include "tst_close_prompt.moc"
