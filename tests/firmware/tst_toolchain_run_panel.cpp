#include "BuildSandbox.h"
#include "RunSpy.h"

#include "base/app/Preferences.h"
#include "base/blocks/TypeNames.h"
#include "base/firmware/Boards.h"
#include "base/firmware/ProgramBuilder.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/library/BlocksLibrary.h"
#include "base/virtualboard/VirtualBoard.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/firmware/RunPanel.h"
#include "gui/serial/SerialTerminalPanel.h"
#include "gui/virtualboard/BoardWindow.h"
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "support/StudentProgram.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// A cold build compiles the Arduino core too; slow machines need minutes.
constexpr int buildTimeoutMs = 300000;

} // namespace

// The sample program compiled from the run panel of the window by the real toolchain of
// the run tree, as the student does it, and run on the real simulator of the run tree.
class TestToolchainRunPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void sampleProgramCompiles();
    void mistakeOutlinesItsBlock();
    void checksStopAnUndeclaredName();
    void compilerMistakeIsToldInPlainWords();
    void sampleProgramRunsOnTheVirtualBoard();

private:
    bool compile();
    RunPanel &panel() const { return m_manager->runPanel(); }

    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<BuildSandbox> m_sandbox;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<UI_Manager> m_manager;
};

void TestToolchainRunPanel::init()
{
    m_dialogs = ScriptedDialogs::install();
    m_sandbox = std::make_unique<BuildSandbox>();
    preferences() = Preferences();
    m_host = std::make_unique<QWidget>();
    m_host->resize(1021, 640);
    m_manager = std::make_unique<UI_Manager>(m_host->size(),
                                             m_host.get(),
                                             QStringLiteral(ZOLVEX_RUN_DIR),
                                             nullptr,
                                             QRect(0, 0, 1920, 1080));
    m_host->show();
    m_manager->openProject(QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx"));
    // The compiler starts only with a port chosen, though building needs no board.
    panel().setPortSource([] { return QList<RunPanel::Port>{{"ttyACM0", true}}; });
    panel().refreshPorts();
    clickPanelTab(*m_manager, RunTab);
}

void TestToolchainRunPanel::cleanup()
{
    m_manager.reset();
    m_host.reset();
    m_sandbox.reset();
}

bool TestToolchainRunPanel::compile()
{
    m_manager->mouseMoved(600, 300);
    RunSpy spy(&panel().programBuilder().compiler());
    QTest::mouseClick(&panel().compileButton(), Qt::LeftButton);
    return spy.waitForEnd(buildTimeoutMs);
}

void TestToolchainRunPanel::sampleProgramCompiles()
{
    QVERIFY(compile());
    QVERIFY2(m_dialogs->boxes.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    QCOMPARE(panel().compileProgress().value(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(panel().uploadButton().isEnabled(), 1000);
    QVERIFY(!panel().compileButton().isEnabled());
    // The sample program prints with the output to the screen off: the checks warn of it,
    // and the compiler has nothing to list.
    QCOMPARE(panel().errorText().toPlainText(),
             QStringLiteral("Проверка программы:\n«Напечатать Привет»: Вывод на экран не включён, "
                            "и плата ничего не напечатает. Добавьте «Включить вывод на экран» из "
                            "«Управление» в начало программы\n"));
}

// The checks before a compile leave the types of values to the compiler.
void TestToolchainRunPanel::mistakeOutlinesItsBlock()
{
    // The call of the user's function gets a text where it takes a number.
    Workspace &workspace = m_manager->workspace();
    QVERIFY(workspace.library().createVariable("текст", TypeNames::String, Qt::darkYellow));
    Block *call = workspace.findStartHead()->next->next->next;
    QVERIFY(call);
    Block *text = workspace.appendHead(
            StackPtr(new Block(*workspace.library().category(BlocksLibrary::Math).blocks.back())));
    QCOMPARE(text->signature, QStringLiteral("String:текст"));
    workspace.plug(text, call, 0);
    QVERIFY(compile());

    QCOMPARE(m_dialogs->texts(),
             QStringList{"Компиляция не удалась: в программе есть ошибки. Они перечислены под "
                         "кнопками и отмечены на блоках красным."});
    QVERIFY(call->error());
    QCOMPARE(call->error()->message,
             QStringLiteral("cannot convert 'String' to 'int' for argument '1' to 'void "
                            "mignut(int)'"));
    QVERIFY(!call->prev->error());
    QVERIFY(panel().errorText().width() > 0);
    // In plain words first, naming the block; then the compiler's own.
    QVERIFY(panel().errorText().toPlainText().contains(
            QStringLiteral("Ошибки в программе:\n«мигнуть текст»: В окошко вставлено значение не "
                           "того вида, например текст там, где нужно число. Вставьте значение "
                           "того вида, которого ждёт окошко\nLine:%1, column: ")
                    .arg(call->codeLine)));
    QCOMPARE(panel().compileProgress().value(), 0);
    QVERIFY(!panel().uploadButton().isEnabled());
}

// A name that no variable has never reaches the compiler.
void TestToolchainRunPanel::checksStopAnUndeclaredName()
{
    Block *call = m_manager->workspace().findStartHead()->next->next->next;
    m_manager->workspace().setSlotText(call->getArg(0), QStringLiteral("abc"));
    m_manager->mouseMoved(600, 300);
    QTest::mouseClick(&panel().compileButton(), Qt::LeftButton);

    QVERIFY(!panel().programBuilder().compiler().isRunning());
    QVERIFY(!QFile::exists(m_sandbox->buildFolder() + QStringLiteral("compile_log.txt")));
    QVERIFY(m_dialogs->boxes.isEmpty());
    QVERIFY(call->problem());
    QCOMPARE(call->problem()->message,
             QStringLiteral("Нет переменной с именем abc. Создайте её в разделе «Математика» или "
                            "проверьте, как написано имя"));
    QCOMPARE(call->error(), nullptr);
    QVERIFY(panel().errorText().toPlainText().contains(QStringLiteral("«мигнуть abc»: ")));
}

// A function named like the sketch's own setup passes the checks; what the compiler says of
// it is told in plain words on the function's block.
void TestToolchainRunPanel::compilerMistakeIsToldInPlainWords()
{
    StudentProgram student(m_manager->workspace());
    Block *header = student.function("void:setup", "setup()");
    student.put("delay(%n*1000)", {"1"});
    QVERIFY(compile());

    QVERIFY(header->error());
    const QString plain = "«setup»: Это имя в программе занято дважды: две переменные или функции "
                          "названы одинаково, или имя совпадает со встроенным. Переименуйте одну "
                          "из них";
    QCOMPARE(header->error()->explanation, plain);
    QVERIFY(panel().errorText().toPlainText().contains("Ошибки в программе:\n" + plain
                                                       + "\nLine:"));
}

void TestToolchainRunPanel::sampleProgramRunsOnTheVirtualBoard()
{
    // The sample program with the serial output switched on before its greeting.
    m_manager->openProject(QStringLiteral(ZOLVEX_FIXTURES "/greeting_program.zvx"));
    // No board is plugged in: the virtual board is the only port.
    panel().setPortSource([] { return QList<RunPanel::Port>(); });
    panel().refreshPorts();
    QComboBox &ports = panel().portSelector();
    ports.setCurrentIndex(ports.findData(virtualBoardPort()));
    QCOMPARE(ports.currentData().toString(), virtualBoardPort());
    QVERIFY(compile());
    QTRY_VERIFY_WITH_TIMEOUT(panel().uploadButton().isEnabled(), 1000);

    int exitCode = -1;
    connect(&panel(),
            &RunPanel::uploadFinishedSignal,
            this,
            [&exitCode](int code, QList<SourceCodeError> &) { exitCode = code; });
    QTest::mouseClick(&panel().uploadButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(exitCode >= 0, buildTimeoutMs);
    QVERIFY2(m_dialogs->boxes.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    QCOMPARE(exitCode, 0);
    QCOMPARE(panel().uploadProgress().value(), 100);
    QCOMPARE(m_manager->virtualBoard().state(), VirtualBoard::State::Running);
    QVERIFY(m_manager->boardWindow().isVisible());

    // The terminal has listened to the virtual board since it was chosen: its greeting is
    // there when the student looks.
    clickPanelTab(*m_manager, TerminalTab);
    QTRY_VERIFY_WITH_TIMEOUT(
            m_manager->terminalPanel().output().toPlainText().startsWith(QStringLiteral("Привет")),
            10000);
}

QTEST_MAIN(TestToolchainRunPanel)
#include "tst_toolchain_run_panel.moc"
