#include "BuildSandbox.h"
#include "RunSpy.h"
#include "StandInToolchain.h"

#include "app/Preferences.h"
#include "app/UI_Manager.h"
#include "blocks/BlockPainter.h"
#include "core/Surface.h"
#include "firmware/ProgramBuilder.h"
#include "firmware/ProgramCompiler.h"
#include "firmware/RunPanel.h"
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "workspace/Workspace.h"

#include <QComboBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

#include <memory>

namespace {

const QByteArray finishedMarker = "upload_script_finished\r\n";

// What the compiler prints for an undeclared name on a line of the sketch in setup().
QByteArray compilerError(const QString &sketch, int line)
{
    const QByteArray file = sketch.toUtf8();
    return file + ": In function 'void setup()':\r\n" + file + ':' + QByteArray::number(line)
           + ":5: error: 'x' was not declared in this scope\r\n     x;\r\n     ^\r\n";
}

} // namespace

// Compiling and uploading from the run panel of the window, over the stand-in toolchain:
// the errors reach the blocks, the choices reach the preferences.
class TestRunFromWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failedCompileOutlinesTheGuiltyBlock();
    void listedErrorsAreHighlighted();
    void failedUploadOutlinesTheGuiltyBlock();
    void choicesReachThePreferences();
    void boardChoiceReachesTheSketch();
    void arrangeButtonRepaintsTheWorkspace();

private:
    bool click(QPushButton &button, ToolchainRun &run);
    // The block of the Start chain that stands on a line of its own in the sketch.
    Block *printBlock() const;
    int redPixelsOf(const Block *block) const;
    QString log(const char *name) const { return m_sandbox->buildFolder() + QLatin1String(name); }
    RunPanel &runPanel() const { return m_manager->runPanel(); }

    std::unique_ptr<BuildSandbox> m_sandbox;
    std::unique_ptr<StandInToolchain> m_toolchain;
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<UI_Manager> m_manager;
};

void TestRunFromWindow::init()
{
    m_dialogs = ScriptedDialogs::install();
    m_sandbox = std::make_unique<BuildSandbox>();
    m_toolchain = std::make_unique<StandInToolchain>(m_sandbox->filePath("program"));
    preferences() = Preferences();
    m_host = std::make_unique<QWidget>();
    m_host->resize(1021, 640);
    m_manager = std::make_unique<UI_Manager>(
            m_host->size(), m_host.get(), m_toolchain->folder(), nullptr, QRect(0, 0, 1920, 1080));
    m_host->show();
    m_manager->openProject(QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx"));
    m_manager->mouseMoved(600, 300);
    runPanel().setPortSource([] { return QList<RunPanel::Port>{{"ttyACM0", true}}; });
    runPanel().refreshPorts();
    // The user picks the board, listed first, over whatever the computer offered before.
    runPanel().portSelector().setCurrentIndex(0);
    clickPanelTab(*m_manager, RunTab);
}

void TestRunFromWindow::cleanup()
{
    m_manager.reset();
    m_host.reset();
    m_toolchain.reset();
    m_sandbox.reset();
}

bool TestRunFromWindow::click(QPushButton &button, ToolchainRun &run)
{
    RunSpy spy(&run);
    QTest::mouseClick(&button, Qt::LeftButton);
    return spy.waitForEnd(20000);
}

Block *TestRunFromWindow::printBlock() const
{
    Block *start = m_manager->workspace().findStartHead();
    return start && start->next ? start->next->next : nullptr;
}

int TestRunFromWindow::redPixelsOf(const Block *block) const
{
    const QImage canvas = m_manager->surface(UI_Manager::WorkspaceSurface).canvas().toImage();
    int count = 0;
    for (int y = block->y; y < block->y + block->height; ++y) {
        for (int x = block->x; x < block->x + block->width; ++x)
            count += canvas.pixelColor(x, y) == BlockPainter::errorOutline;
    }
    return count;
}

void TestRunFromWindow::failedCompileOutlinesTheGuiltyBlock()
{
    Block *guilty = printBlock();
    QVERIFY(guilty);
    QVERIFY(guilty->codeLine > 0);
    QCOMPARE(redPixelsOf(guilty), 0);
    m_toolchain->print(compilerError(log("sketch.ino"), guilty->codeLine) + "exit status 1\r\n")
            .print(finishedMarker)
            .install(log("compile_log.txt"), 1);
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));

    QVERIFY(guilty->error());
    QCOMPARE(guilty->error()->message, QStringLiteral("'x' was not declared in this scope"));
    QVERIFY(!guilty->prev->error());
    QVERIFY(redPixelsOf(guilty) > 0);
    QVERIFY(runPanel().errorText().toPlainText().contains("'x' was not declared in this scope"));
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Загрузка невозможна. В программе были найдены ошибки."});

    // The next compile takes the marks away as it starts.
    m_toolchain->print("Checking size\r\n").install(log("compile_log.txt"));
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    QVERIFY(!guilty->error());
    QCOMPARE(redPixelsOf(guilty), 0);
}

// The compiler's lines are coloured like the sketch they quote.
void TestRunFromWindow::listedErrorsAreHighlighted()
{
    m_toolchain
            ->print(compilerError(log("sketch.ino"), printBlock()->codeLine) + "exit status 1\r\n")
            .print(finishedMarker)
            .install(log("compile_log.txt"), 1);
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    const QTextDocument &errors = *runPanel().errorText().document();
    const QTextBlock context = errors.find(QStringLiteral("'void setup()'")).block();
    QVERIFY(context.isValid());
    QVERIFY(!context.layout()->formats().isEmpty());
}

void TestRunFromWindow::failedUploadOutlinesTheGuiltyBlock()
{
    m_toolchain->print("Checking size\r\n").install(log("compile_log.txt"));
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    runPanel().updateButtons();
    QVERIFY(runPanel().uploadButton().isEnabled());

    Block *guilty = printBlock();
    m_toolchain
            ->print(compilerError(log("sketch.ino"), guilty->codeLine)
                    + "Произошла ошибка при загрузке вашей программы в плату\r\nexit status 1\r\n")
            .print(finishedMarker)
            .install(log("upload_log.txt"), 1);
    QTest::mouseClick(&runPanel().uploadButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(guilty->error(), 20000);
    QVERIFY(redPixelsOf(guilty) > 0);
}

void TestRunFromWindow::choicesReachThePreferences()
{
    runPanel().boardSelector().setCurrentText("Arduino Mega 2560");
    runPanel().programmerSelector().setCurrentText("Wiring");
    m_toolchain->print("Checking size\r\n").install(log("compile_log.txt"));
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    QCOMPARE(preferences().lastSelectedBoard, QStringLiteral("Arduino Mega 2560"));
    QCOMPARE(preferences().lastSelectedProgrammer, QStringLiteral("Wiring"));
    QCOMPARE(preferences().lastSelectedSerialPort, QStringLiteral("ttyACM0"));
}

void TestRunFromWindow::boardChoiceReachesTheSketch()
{
    runPanel().boardSelector().setCurrentText("NodeMCU v3");
    m_manager->refresh();
    m_toolchain->print("Checking size\r\n").install(log("compile_log.txt"));
    QVERIFY(click(runPanel().compileButton(), runPanel().programBuilder().compiler()));
    QFile sketch(log("sketch.ino"));
    QVERIFY(sketch.open(QIODevice::ReadOnly));
    QVERIFY(sketch.readLine().startsWith("#define NODEMCU_V3 1"));
}

void TestRunFromWindow::arrangeButtonRepaintsTheWorkspace()
{
    Workspace &workspace = m_manager->workspace();
    Block *start = workspace.findStartHead();
    start->x = 400;
    start->y = 300;
    for (int i = 0; i < 2; ++i) {
        workspace.appendHead(
                StackPtr(new Block(8, 300, 400 + i, "void:Включить вывод на экран", "", Qt::red)));
    }
    m_manager->mouseMoved(600, 300);
    const QImage before = m_manager->surface(UI_Manager::WorkspaceSurface).canvas().toImage();
    QTest::mouseClick(&runPanel().arrangeButton(), Qt::LeftButton);
    QCOMPARE(QPoint(start->x, start->y), QPoint(50, 50));
    const Block *third = workspace.heads().at(2).get();
    QCOMPARE(QPoint(third->x, third->y), QPoint(450, 50));
    const QImage after = m_manager->surface(UI_Manager::WorkspaceSurface).canvas().toImage();
    QVERIFY(before.pixelColor(55, 50 + start->height / 2)
            != after.pixelColor(55, 50 + start->height / 2));
}

QTEST_MAIN(TestRunFromWindow)
#include "tst_run_from_window.moc"
