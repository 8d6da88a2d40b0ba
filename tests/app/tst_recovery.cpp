#include "base/app/Preferences.h"
#include "base/project/RecoveryCopy.h"
#include "base/project/SketchWriter.h"
#include "base/workspace/Workspace.h"
#include "gui/app/MainWindow.h"
#include "gui/app/UI_Manager.h"
#include "gui/project/SaveLoadPanel.h"
#include "gui/sketch/CodeBrowserPanel.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"
#include "support/TestPrograms.h"
#include "support/UnprivilegedUser.h"
#include "support/WindowDriver.h"
#include "support/WindowTestSession.h"
#include "support/WindowTitle.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTextEdit>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <memory>

namespace {

enum Answer { Restore = 0, Discard = 1, Later = 2, Closed = -1 };

const QString title = QStringLiteral("Восстановление работы");

QStringList &warnings()
{
    static QStringList logged;
    return logged;
}

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        warnings().append(text);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray sketchOf(UI_Manager &manager)
{
    return manager.sketch().toUtf8();
}

// Where a block is taken with the mouse.
QPoint grip(const Block &block)
{
    return QPoint(block.x + 4, block.y + block.height / 2);
}

// What the user of the killed program did: the second block of the Start stack pulled
// out onto the workspace, so the sketch no longer has it.
void pullOutSecondBlock(WindowDriver &window)
{
    const Block *moved = window.workspace().findStartHead()->next;
    QVERIFY(moved);
    window.dragAt(grip(*moved), QPoint(700, 500));
}

// Where the stacks of a program stand.
QList<QPoint> stackPositions(const Workspace &program)
{
    QList<QPoint> positions;
    for (const StackPtr &head : program.heads())
        positions.append(QPoint(head->x, head->y));
    return positions;
}

// Reads the program of a file into `program`; false when it cannot be read.
bool readProgram(Workspace &program, const QString &path)
{
    return QFile::exists(path) && SketchWriter(QString(), QString()).loadProject(program, path);
}

// Where the stacks of the program in a file stand; none when it cannot be read.
QList<QPoint> stackPositions(const QString &path)
{
    Workspace program;
    return readProgram(program, path) ? stackPositions(program) : QList<QPoint>();
}

// The text of the first slot of the first stack in the program of a file.
QString firstSlotText(const QString &path)
{
    Workspace program;
    return readProgram(program, path) ? program.heads().front()->getArg(0)->lineEditText
                                      : QString();
}

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void killedProgramOffersItsWorkBack();
    void answers_data();
    void answers();
    void openedProjectChoosesItsOwnCopy();
    void cleanEndsLeaveNoCopy_data();
    void cleanEndsLeaveNoCopy();
    void copyFollowsTheLastChange();
    void copyFollowsMovedStacks();
    void everyChangeReachesTheCopyInTurn();
    void twoProgramsKeepTheirOwnCopies();
    void specialFilesAreIgnored_data();
    void specialFilesAreIgnored();
    void unwritableFolderIsToldOnce_data();
    void unwritableFolderIsToldOnce();
    void unpausedEditingIsCopiedWithinTheLongestWait();
    void backgroundWriteWritesTheProgramAsItWas();
    void cleanEndWaitsForTheWriteUnderWay();

private:
    // A program changing the project that then waits to be killed.
    std::unique_ptr<QProcess> startChangedProgram(const QString &sketchPath);
    void kill(QProcess &program);
    QString project() const { return home().filePath("robot.zvx"); }
    QString recoveryFolder() const { return home().userFolder() + "recovery"; }
    QStringList copies() const;
    // A copy as a program that ended without cleaning up leaves it.
    void leaveOrphan(const QString &session, const QString &projectPath) const;

    const TestEnvironment &home() const { return m_session->home(); }
    ScriptedDialogs &dialogs() const { return m_session->dialogs(); }

    std::unique_ptr<WindowTestSession> m_session;
};

void TestRecovery::init()
{
    m_session.reset(); // the previous home restores HOME before the next one sets it
    m_session = std::make_unique<WindowTestSession>();
    QVERIFY(QFile::copy(QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx"), project()));
}

void TestRecovery::cleanup()
{
    m_session.reset();
}

QStringList TestRecovery::copies() const
{
    return QDir(recoveryFolder()).entryList({"*.zvx"}, QDir::Files, QDir::Name);
}

void TestRecovery::leaveOrphan(const QString &session, const QString &projectPath) const
{
    QDir().mkpath(recoveryFolder());
    QVERIFY(QFile::copy(project(), recoveryFolder() + "/" + session + ".zvx"));
    QFile origin(recoveryFolder() + "/" + session + ".json");
    QVERIFY(origin.open(QIODevice::WriteOnly));
    origin.write(QJsonDocument(QJsonObject{{"project", projectPath}}).toJson());
}

std::unique_ptr<QProcess> TestRecovery::startChangedProgram(const QString &sketchPath)
{
    auto program = std::make_unique<QProcess>();
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start(QStringLiteral(RECOVERY_HOST), {project(), sketchPath});
    if (!program->waitForStarted(10000))
        return nullptr;
    QDeadlineTimer deadline(120000);
    while (!program->canReadLine() && program->state() == QProcess::Running
           && !deadline.hasExpired())
        program->waitForReadyRead(1000);
    if (program->readLine().trimmed() != "ready")
        return nullptr;
    return program;
}

void TestRecovery::kill(QProcess &program)
{
    ::kill(pid_t(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished(10000));
}

void TestRecovery::killedProgramOffersItsWorkBack()
{
    const QByteArray saved = fileBytes(project());
    const QString sketchPath = home().filePath("sketch-before-kill.ino");
    std::unique_ptr<QProcess> killed = startChangedProgram(sketchPath);
    QVERIFY(killed);
    kill(*killed);
    QCOMPARE(copies().size(), 1);
    {
        WindowDriver unchanged;
        unchanged.manager().openProject(project());
        QVERIFY(sketchOf(unchanged.manager()) != fileBytes(sketchPath));
    }

    dialogs().answers = {Restore};
    MainWindow window(project());
    QTRY_COMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(dialogs().boxes[0].title, title);
    QVERIFY(dialogs().boxes[0].text.contains(project()));
    UI_Manager &manager = window.uiManager();
    QCOMPARE(sketchOf(manager), fileBytes(sketchPath));
    // Unsaved changes to the project it came from; the file itself is as it was.
    QCOMPARE(manager.saveLoadPanel().projectPath(), project());
    QVERIFY(manager.workspaceModified());
    QCOMPARE(fileBytes(project()), saved);
    // The asterisk of unsaved changes follows the path.
    QVERIFY(shownTitle(window).endsWith("[" + project() + "*]"));
    // The work now lives in this program's copy only.
    QCOMPARE(copies(), QStringList{QFileInfo(manager.recoveryCopy().copyPath()).fileName()});
    // Undoing cannot lead back to a state the file holds.
    QVERIFY(!manager.workspace().undo());
    QVERIFY(manager.workspaceModified());
}

void TestRecovery::answers_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("offeredAgain");
    QTest::newRow("restore") << int(Restore) << true << false;
    QTest::newRow("discard") << int(Discard) << false << false;
    QTest::newRow("later") << int(Later) << false << true;
    QTest::newRow("box closed") << int(Closed) << false << true;
}

void TestRecovery::answers()
{
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(bool, offeredAgain);
    leaveOrphan("4242-1", QString());
    {
        WindowDriver window;
        dialogs().answers = {answer};
        window.manager().offerRecovery(QString(), nullptr);
        QCOMPARE(dialogs().boxes.size(), 1);
        QVERIFY(dialogs().boxes[0].text.contains("новый проект"));
        QCOMPARE(window.workspace().heads().empty(), !restored);
        QCOMPARE(window.manager().workspaceModified(), restored);
        // Restored as a new project: saving asks for a name.
        QVERIFY(!window.manager().hasProjectPath());
    }
    WindowDriver next;
    dialogs().boxes.clear();
    next.manager().offerRecovery(QString(), nullptr);
    QCOMPARE(dialogs().boxes.size(), offeredAgain ? 1 : 0);
}

void TestRecovery::openedProjectChoosesItsOwnCopy()
{
    const QString other = home().filePath("other.zvx");
    QVERIFY(QFile::copy(project(), other));
    leaveOrphan("4242-1", project());
    QTest::qWait(20); // the other copy is the newer one
    leaveOrphan("4343-1", other);

    WindowDriver window;
    window.manager().openProject(project());
    dialogs().answers = {Restore};
    window.manager().offerRecovery(project(), nullptr);
    QCOMPARE(dialogs().boxes.size(), 1);
    QVERIFY(dialogs().boxes[0].text.contains(project()));
    QVERIFY(!QFile::exists(recoveryFolder() + "/4242-1.zvx"));
    QVERIFY(QFile::exists(recoveryFolder() + "/4343-1.zvx"));

    // Without a project the newest is offered.
    WindowDriver fresh;
    dialogs().answers = {Later};
    fresh.manager().offerRecovery(QString(), nullptr);
    QCOMPARE(dialogs().boxes.size(), 2);
    QVERIFY(dialogs().boxes[1].text.contains(other));
}

void TestRecovery::cleanEndsLeaveNoCopy_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("saved") << "save";
    QTest::newRow("undone back to the saved program") << "undo";
    QTest::newRow("closed without saving") << "close";
}

void TestRecovery::cleanEndsLeaveNoCopy()
{
    QFETCH(QString, end);
    {
        WindowDriver window;
        window.manager().openProject(project());
        pullOutSecondBlock(window);
        QVERIFY(window.manager().recoveryCopy().writeNow());
        QCOMPARE(copies().size(), 1);
        if (end == "save")
            QVERIFY(window.manager().save());
        else if (end == "undo")
            window.manager().undo();
        if (end != "close")
            QVERIFY(copies().isEmpty());
    }
    QVERIFY(copies().isEmpty());
}

void TestRecovery::copyFollowsTheLastChange()
{
    WindowDriver window;
    window.manager().openProject(project());
    QTest::qWait(200);
    QVERIFY(copies().isEmpty()); // nothing unsaved, nothing to keep
    pullOutSecondBlock(window);
    const QString copy = window.manager().recoveryCopy().copyPath();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copy), 10000);

    Workspace reread;
    SketchWriter reader(home().path(), "sketch");
    QVERIFY(reader.loadProject(reread, copy));
    QCOMPARE(SketchWriter::projectText(reread), SketchWriter::projectText(window.workspace()));
}

// A drop that only moves a stack changes no block, but it is a step of the history like
// any other: restored work has its stacks where the student left them. The copy under test
// follows the window's program on a clock of the test's, so no quiet time is waited for.
void TestRecovery::copyFollowsMovedStacks()
{
    WindowDriver window;
    window.manager().openProject(project());
    qint64 now = 0;
    RecoveryCopy recovery(
            home().filePath("followed"),
            window.workspace(),
            [&window] { return window.gesture().pressButton() != Qt::NoButton; },
            [&now] { return now; });
    pullOutSecondBlock(window);
    QVERIFY(recovery.writeNow());

    // The pulled-out block is moved twice without a pause; the longest wait is over at the
    // second drop, so the copy is due at once.
    const Block &stack = *window.workspace().heads().back();
    const quint64 revision = window.workspace().revision();
    window.dragAt(grip(stack), QPoint(750, 400));
    now += 30000;
    window.dragAt(grip(stack), QPoint(650, 550));
    QCOMPARE(window.workspace().revision(), revision); // moved, and nothing else
    QCOMPARE(grip(stack), QPoint(650, 550));
    QTRY_COMPARE_WITH_TIMEOUT(
            stackPositions(recovery.copyPath()), stackPositions(window.workspace()), 5000);
    QCOMPARE(fileBytes(recovery.copyPath()), SketchWriter::projectText(window.workspace()));
}

// Each write on the worker is taken when it is done, so that the next change gets a write
// of its own: not only the first change of a session survives a crash.
void TestRecovery::everyChangeReachesTheCopyInTurn()
{
    Workspace workspace;
    Block *sum = workspace.appendHead(TestPrograms::make(12, "n:%n  +  %n", "(%n + %n)"));
    RecoveryCopy recovery(recoveryFolder(), workspace, [] { return false; });
    for (const QString &text : QStringList{"1", "2", "3"}) {
        workspace.setSlotText(sum->getArg(0), text);
        recovery.writeInBackground();
        QTRY_COMPARE_WITH_TIMEOUT(firstSlotText(recovery.copyPath()), text, 5000);
    }
    QCOMPARE(fileBytes(recovery.copyPath()), SketchWriter::projectText(workspace));
}

void TestRecovery::twoProgramsKeepTheirOwnCopies()
{
    std::unique_ptr<QProcess> running = startChangedProgram(home().filePath("a.ino"));
    QVERIFY(running);
    const QString runningCopy = recoveryFolder() + "/" + copies().value(0);
    const QByteArray runningWork = fileBytes(runningCopy);

    {
        // A second program leaves the running one's work alone and keeps its own.
        WindowDriver second;
        second.manager().openProject(project());
        second.manager().offerRecovery(QString(), nullptr);
        QVERIFY(dialogs().boxes.isEmpty());
        pullOutSecondBlock(second);
        QVERIFY(second.manager().recoveryCopy().writeNow());
        QCOMPARE(copies().size(), 2);
        QCOMPARE(fileBytes(runningCopy), runningWork);
    }
    QCOMPARE(copies().size(), 1);

    kill(*running);
    WindowDriver next;
    dialogs().answers = {Later};
    next.manager().offerRecovery(QString(), nullptr);
    QCOMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(fileBytes(runningCopy), runningWork);
}

void TestRecovery::specialFilesAreIgnored_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("device"); // empty: a FIFO
    QTest::addColumn<bool>("linked");
    // Without its origin the work is offered as a new project; without a usable lock or
    // copy it is not offered at all.
    QTest::addColumn<bool>("offered");
    for (const char *suffix : {"json", "lock", "zvx"}) {
        const bool offered = QByteArray(suffix) == "json";
        for (const SpecialFileKind &kind : specialFileKinds()) {
            // A FIFO or a device itself is no file that the folder lists as a copy; a
            // link is.
            if (QByteArray(suffix) != "zvx" || kind.linked)
                QTest::addRow("%s %s", suffix, kind.name)
                        << suffix << kind.device << kind.linked << offered;
        }
    }
}

// Read before the window appears: a FIFO would keep it from ever appearing. The child that
// looks for work to restore must end at once, having logged what it left alone.
void TestRecovery::specialFilesAreIgnored()
{
    QFETCH(QString, suffix);
    QFETCH(QString, device);
    QFETCH(bool, linked);
    QFETCH(bool, offered);
    leaveOrphan("4242-1", project());
    const QString path = recoveryFolder() + "/4242-1." + suffix;
    QFile::remove(path);
    QVERIFY(makeSpecialFile(path, device, linked));
    WindowDriver window;

    const std::optional<int> result = resultInChild([&] {
        qInstallMessageHandler(keepWarning);
        window.manager().offerRecovery(QString(), nullptr);
        const bool asked = dialogs().boxes.size() == int(offered)
                           && (!offered || dialogs().boxes[0].text.contains("новый проект"));
        const bool logged = warnings().join('\n').contains(path);
        return int(asked) | int(logged) << 1;
    });
    QCOMPARE(result, std::optional<int>(3));
    QVERIFY(isSpecial(path));
}

void TestRecovery::unwritableFolderIsToldOnce_data()
{
    QTest::addColumn<bool>("fileInTheWay");
    QTest::addColumn<int>("error");
    QTest::newRow("read-only folder") << false << EACCES;
    QTest::newRow("a file where the folder should be") << true << ENOTDIR;
}

// Unsaved work that no copy protects must not look protected; but a box at every change
// would make the program unusable.
void TestRecovery::unwritableFolderIsToldOnce()
{
    QFETCH(bool, fileInTheWay);
    QFETCH(int, error);
    if (fileInTheWay)
        home().writeFile("ZolvexStudio/recovery", "a file where a folder should be");
    WindowDriver window;
    window.manager().openProject(project());
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther;
    for (const QString &folder : {home().path(), home().userFolder(), recoveryFolder()})
        QVERIFY(QFile::setPermissions(folder, open & ~QFileDevice::WriteOwner));
    QList<bool> written;
    for (int attempt = 0; attempt < 2; ++attempt) {
        window.manager().undo();
        pullOutSecondBlock(window);
        const UnprivilegedUser user;
        if (!user.active() && error == EACCES)
            QSKIP("root could not give up its privileges, so a read-only folder stays writable");
        written << window.manager().recoveryCopy().writeNow();
    }
    for (const QString &folder : {home().path(), home().userFolder(), recoveryFolder()})
        QVERIFY(QFile::setPermissions(folder, open));

    QCOMPARE(written, (QList<bool>{false, false}));
    QCOMPARE(dialogs().boxes.size(), 1);
    QCOMPARE(dialogs().boxes[0].title, QString("Копия для восстановления"));
    const QString text = dialogs().boxes[0].text;
    QVERIFY2(text.startsWith("Несохраненная работа не защищена"), qPrintable(text));
    QVERIFY2(text.contains("\n" + QDir::toNativeSeparators(recoveryFolder()) + "\n"),
             qPrintable(text));
    QVERIFY2(text.contains(qt_error_string(error)), qPrintable(text));
}

// A student who never pauses for the quiet time still gets a copy within the longest
// wait: the time is the class's clock, driven here, not thirty seconds of the test's.
void TestRecovery::unpausedEditingIsCopiedWithinTheLongestWait()
{
    Workspace workspace;
    Block *sum = workspace.appendHead(TestPrograms::make(12, "n:%n  +  %n", "(%n + %n)"));
    qint64 now = 0;
    RecoveryCopy recovery(
            recoveryFolder(), workspace, [] { return false; }, [&now] { return now; });
    for (int change = 0;; ++change, now += 2900) {
        workspace.beginStep();
        workspace.setSlotText(sum->getArg(0), QString::number(change));
        workspace.endStep();
        QCoreApplication::processEvents();
        if (now >= 30000)
            break;
        QVERIFY(!QFile::exists(recovery.copyPath()));
    }
    // The longest wait is over at the last change: the copy is due at once, not after
    // another quiet time.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery.copyPath()), 1000);
}

// The worker writes the text taken when the write began, whatever the user does meanwhile.
void TestRecovery::backgroundWriteWritesTheProgramAsItWas()
{
    Workspace workspace;
    Block *sum = workspace.appendHead(TestPrograms::make(12, "n:%n  +  %n", "(%n + %n)"));
    workspace.setSlotText(sum->getArg(0), "1");
    RecoveryCopy recovery(recoveryFolder(), workspace, [] { return false; });
    const QByteArray before = SketchWriter::projectText(workspace);
    recovery.writeInBackground();
    // Changed, then freed with its history, while the worker may still be writing. The
    // copy does not follow (it would go with the history): only the worker is looked at.
    const QSignalBlocker unfollowed(workspace);
    workspace.setSlotText(sum->getArg(0), "2");
    workspace.clear();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery.copyPath()), 5000);
    QFile copy(recovery.copyPath());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), before);
}

// A copy written after the clean end removed it would be offered at the next start.
void TestRecovery::cleanEndWaitsForTheWriteUnderWay()
{
    Workspace workspace;
    workspace.appendHead(TestPrograms::make(12, "n:%n  +  %n", "(%n + %n)"));
    QString copyPath;
    {
        RecoveryCopy recovery(recoveryFolder(), workspace, [] { return false; });
        copyPath = recovery.copyPath();
        recovery.writeInBackground();
    }
    QTest::qWait(100);
    QVERIFY(!QFile::exists(copyPath));
    QCOMPARE(QDir(recoveryFolder()).entryList({"*.zvx", "*.json"}, QDir::Files), QStringList());
}

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
