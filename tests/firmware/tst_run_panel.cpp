#include "BuildSandbox.h"
#include "CapturedRun.h"
#include "RunSpy.h"
#include "StandInToolchain.h"

#include "base/app/Translations.h"
#include "base/firmware/BoardChoice.h"
#include "base/firmware/Boards.h"
#include "base/firmware/ProgramBuilder.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ProgramUploader.h"
#include "base/firmware/ToolchainContract.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "gui/core/Surface.h"
#include "gui/firmware/RunPanel.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

#include <memory>

namespace {

// The ports as the computer lists them: the serial ports of its own (ttyS) have no USB
// vendor and product, the others do.
QList<RunPanel::Port> usbUnlessSerial(const QStringList &names)
{
    // Vendor and product keep their defaults here, so ports from this function are listed under
    // their bare names. The prefix test is case-sensitive: "ttyS0" gives false, "ttyUSB0" and
    // "ttyama0" give true.
    QList<RunPanel::Port> ports;
    for (const QString &name : names)
        ports.append({name, !name.startsWith(QLatin1String("ttyS"))});
    return ports;
}

// Closes the scripted output of a run. The short "Checking size" runs do without it and still
// count as successful.
const QByteArray finishedMarker = QByteArray(ToolchainContract::Marker::runEnd) + "\r\n";
const QString errorsHeader = QStringLiteral("Ошибки в программе:\n");
// The form SourceCodeError::toString() gives the single error of failedBuildOutput(). It keeps the
// toolchain's carriage return, so it is compared with the errors handed on by the signals, while
// the text area is compared with undeclaredYShown.
const QString undeclaredY = QStringLiteral(
        "Line:9, column: 5, In function 'void setup()'\r\n ,\n'y' was not declared in this "
        "scope\n\n");
// The text area keeps its lines apart by line feeds alone.
const QString undeclaredYShown = QString(undeclaredY).remove(QLatin1Char('\r'));
// The left edge of the panel inside the host, which is 700 + 220 = 920 wide. Expected x positions
// are counted from here.
constexpr int panelX = 700;
// Bounds the error list at the bottom: it starts at 390 and ends 5 above the panel's edge, so it
// is 640 - 5 - 390 = 245 high.
constexpr int panelHeight = 640;
// What BoardChoice::portDevice() has to answer for the virtual board. The port list and
// BoardChoice::port() use virtualBoardPort() instead, so the two must not be mixed up in
// comparisons.
const QString virtualBoardDevice = QStringLiteral("/dev/pts/77");

// What the toolchain printed for a sketch with one error on line 9.
QByteArray failedBuildOutput()
{
    return capturedRun("in_function");
}

// What the toolchain prints when the rebuild before an upload fails: the compiler's errors,
// its two failure lines and the exit status.
QByteArray failedUploadOutput()
{
    // The captured run is reused, with the two failure lines put in before its exit status.
    QByteArray output = failedBuildOutput();
    // Cuts 15 bytes, the length of that line with its line end, without looking at them. The
    // captured run therefore has to end in exactly "exit status 1" and a line end.
    output.chop(QByteArray("exit status 1\r\n").size());
    using namespace ToolchainContract::Marker;
    return output + uploadFailed + "\r\n" + uploadFailedInEnglish + "\r\nexit status 1\r\n";
}

// What the preferences remember of the last run.
struct Remembered
{
    // Empty names, and names the tables do not hold, lead to the choice of a first start: Arduino
    // Uno with the programmer Arduino.
    QString board;
    QString programmer;
    // Goes to the panel and not into the choice, since the port can be selected only once it is
    // listed.
    QString port;
};

// A run panel on its own, as the UI manager builds it, over the stand-in toolchain. The
// panel is open, so its widgets are shown and take clicks.
struct Rig
{
    // The arguments of panel are evaluated while the rig is still being constructed. They use
    // choice, uploader, toolchain and, through sketch(), the rig itself, which works because panel
    // is declared last and the other members exist by then.
    explicit Rig(const Remembered &remembered)
        : panel(background,
                &host,
                {QString(), 37, QPoint(2, 0), 140},
                {rememberedChoice(remembered), uploader, sketch()},
                toolchain.folder(),
                remembered.port)
    {
        host.resize(panelX + 220, panelHeight);
        background->move(panelX, 0);
        // The surface starts at 10 by 10 and gets the panel's real size here, before
        // layoutWidgets() places anything on it.
        background->resizeCanvasTransparent(QSize(220, panelHeight));
        // What the debugger's controls would be.
        panel.setDebugView(std::make_unique<QWidget>());
        // Opening comes before laying out and painting, so that both work on the open panel; the
        // host is shown last, with the widgets in place.
        panel.setOpen(true);
        panel.layoutWidgets();
        panel.paint();
        host.show();
        // Gives generate() a stack to start from. Without it findStartHead() would have nothing to
        // find, here and in the test that moves the head.
        workspace.addStartHead();
        generate();
        // In the window the state timer has seen the sketch long before the first click; a
        // first look after a quick run would take the sketch for a change.
        panel.updateButtons();
    }

    // As the UI manager does, the remembered board and programmer are chosen before the
    // panel is built.
    BoardChoice &rememberedChoice(const Remembered &remembered)
    {
        // Runs inside the constructor's initialiser list. The reference it returns points into
        // this rig, so what the tests set on choice later is seen by the panel too.
        choice.setBoard(remembered.board);
        choice.setProgrammer(remembered.programmer);
        return choice;
    }

    // The UI manager regenerates the sketch after every input event.
    void generate()
    {
        // The define of the chosen board is part of the generated text. That is how a new board
        // becomes a changed sketch: setBoard() alone leaves the old text in place, and the next
        // generate() call puts the new define in.
        generator.generateSketch(workspace.findStartHead(),
                                 workspace.functionHeaders(),
                                 workspace.library().variables(),
                                 choice.boardDefine());
    }

    // Makes the four callbacks through which the panel reaches the sketch: its text, the checks,
    // the wording of errors and the writing of the file. They capture this, so the rig must stay
    // where it was built; a unique_ptr holds it and it is never moved.
    RunPanel::Sketch sketch()
    {
        // Answers the text as last generated and does not generate anew. A test that changes the
        // board has to call generate() before the panel can notice the change.
        return {[this] { return generator.sketch().text; },
                [this] {
                    // Counting here shows whether a click got as far as the checks, even when no
                    // toolchain was started.
                    ++checks;
                    // Hands out a copy of the current value, so a test may set check between two
                    // runs and the next run finds the new one.
                    return check;
                },
                // The compiler's errors in plain words are the layers above's to give.
                [](QList<SourceCodeError> &) {},
                [this]() -> std::optional<RunPanel::SketchFile> {
                    // Generates once more before writing, so the file holds the workspace and
                    // board of this moment. An empty answer means that no file was written, and
                    // the panel then starts no run.
                    generate();
                    if (!writer.writeSketch(generator.sketch().text))
                        return std::nullopt;
                    return RunPanel::SketchFile{writer.folder(), writer.name()};
                }};
    }

    // Replaces the port source and refreshes at once instead of waiting for the port timer.
    // Calling it again with a longer or shorter list plays the plugging in or unplugging of a
    // port.
    void connectPorts(const QStringList &ports)
    {
        panel.setPortSource([ports] { return usbUnlessSerial(ports); });
        panel.refreshPorts();
    }

    // Joined without a separator, so the writer's folder has to end in one. A run leaves its log
    // here, which lets a test take a missing log as proof that nothing ran.
    QString log(const char *name) const { return writer.folder() + QLatin1String(name); }
    // The compiler belongs to the panel's own program builder, while the uploader is a member of
    // the rig that the panel is given.
    ProgramCompiler &compiler() const { return panel.programBuilder().compiler(); }

    // The order of these members matters. The sandbox supplies the paths for the toolchain and the
    // writer, the toolchain supplies the folder for the uploader, and the panel uses nearly
    // everything above it. Destruction goes the other way round, so the panel goes first.
    BuildSandbox sandbox;
    StandInToolchain toolchain{sandbox.filePath("program")};
    QWidget host;
    // Owned by host as its Qt parent, hence no delete here. It outlives the panel, which is
    // destroyed before host.
    Surface *background = new Surface(QSize(10, 10), nullptr, &host);
    Workspace workspace;
    SketchGenerator generator;
    SketchWriter writer{sandbox.buildFolder(), QStringLiteral("sketch")};
    ProgramUploader uploader{toolchain.folder()};
    BoardChoice choice;
    // What the checks of the program find before each run, and how often they ran.
    RunPanel::Check check;
    int checks = 0;
    // Has to stay the last member: its constructor receives references to those above.
    RunPanel panel;
};

} // namespace

// Every run goes to a board on a port of the computer in one pass of these tests, and to
// the virtual board in the other.
class TestRunPanel : public QObject
{
    Q_OBJECT

public:
    enum Board { OnComputerPort, Virtual };

    explicit TestRunPanel(Board board)
        : m_board(board)
    {}

private slots:
    // Qt Test calls the private slots by itself: initTestCase() once at the start, init() and
    // cleanup() around every test and every data row. A slot whose name ends in _data fills the
    // table for the test of the same name.
    void initTestCase();
    void init();
    void cleanup();
    void buttonsThroughCompileChangeAndUpload();
    void sketchGeneratedAgainUnchangedKeepsTheUpload();
    void stateTimerDisablesUploadAfterAChange();
    void failedCompileListsAndHandsOnItsErrors();
    void failedUploadListsItsErrors();
    void nextRunHidesTheErrors();
    void outcomeIsToldUnderTheButtons_data();
    void outcomeIsToldUnderTheButtons();
    void problemsAreListedAndAnErrorStopsTheRun_data();
    void problemsAreListedAndAnErrorStopsTheRun();
    void warningsStayListedBesideTheCompilersErrors();
    void noPortReportsAndRunsNothing();
    void sketchThatCannotBeWrittenStartsNothing();
    void secondClickDuringARunIsIgnored();
    void choicesAreRememberedAtEachRun();
    void rememberedChoicesAreSelected_data();
    void rememberedChoicesAreSelected();
    void selectorsFollowTheChoice();
    void boardProposesProgrammer_data();
    void boardProposesProgrammer();
    void portList_data();
    void portList();
    void portTimerFindsAPortPluggedInLater();
    void knownBoardsAreNamedInThePortList_data();
    void knownBoardsAreNamedInThePortList();
    void pluggedInBoardIsOfferedNotForced();
    void layout_data();
    void layout();
    void errorTextFillsThePanelBelowTheButtons();
    void arrangeButtonAsksForTidyStacks();
    void virtualBoardIsListedAfterTheUsbPorts_data();
    void virtualBoardIsListedAfterTheUsbPorts();
    void virtualBoardIsReachedThroughItsSerialLine();
    void rememberedVirtualBoardIsSelectedAtOnce();
    void debugSwitchIsOfferedOnTheVirtualBoardOnly();
    void tickedDebugSwitchMakesTheUploadADebugBuild();

private:
    // Without an argument nothing is remembered, as at a first start.
    void makeRig(const Remembered &remembered = {});
    // Connects the ports, and the virtual board in the virtual pass; selects the board of
    // the pass, whose port is answered.
    QString connectBoard(const QStringList &ports = {"ttyACM0"}, const QString &port = "ttyACM0");
    bool compile();
    // A compile that reaches the size check, as a successful build does.
    bool compileToSizeCheck();
    bool upload();

    // Fixed for a whole pass, so a test can use it both to choose the port and to decide what to
    // expect.
    const Board m_board;
    // Set by init() before each test; its boxes list the message boxes that came up, with title
    // and text.
    ScriptedDialogs *m_dialogs = nullptr;
    std::unique_ptr<Rig> m_rig;
};

// Numbers are written as the Russian interface writes them, which sets its locale.
void TestRunPanel::initTestCase()
{
    // The default locale decides how thousands are grouped, which the byte counts in
    // outcomeIsToldUnderTheButtons() depend on.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestRunPanel::init()
{
    // Installed before any rig exists, so a message box is recorded from the panel's first moment
    // on instead of waiting for somebody to close it.
    m_dialogs = ScriptedDialogs::install();
}

void TestRunPanel::cleanup()
{
    // A failed QVERIFY or QCOMPARE returns from the test at once. Dropping the rig here covers
    // that case as well as the normal end.
    m_rig.reset();
}

void TestRunPanel::makeRig(const Remembered &remembered)
{
    // Destroys the old rig first. The assignment alone would build the new one while the old one
    // still lived, and two panels with their timers and folders would exist side by side.
    m_rig.reset();
    m_rig = std::make_unique<Rig>(remembered);
}

// Clicks the compile button and waits for the stand-in toolchain to end.
QString TestRunPanel::connectBoard(const QStringList &ports, const QString &port)
{
    // The device has to be known before the ports are refreshed, because the virtual board enters
    // the list only when the choice has a device for it.
    if (m_board == Virtual)
        m_rig->choice.setVirtualBoardDevice(virtualBoardDevice);
    m_rig->connectPorts(ports);
    // In the virtual pass the port argument is ignored. Tests that compare ports later must
    // therefore use the answer of this method and not the name they passed in.
    const QString chosen = m_board == Virtual ? virtualBoardPort() : port;
    QComboBox &selector = m_rig->panel.portSelector();
    // Looked up by data because the visible text can differ from the port, as with the virtual
    // board. A port that is not listed gives -1, which clears the selection, so it has to be one
    // of the ports passed in.
    selector.setCurrentIndex(selector.findData(chosen));
    return chosen;
}

// Clicks the compile button and waits for the run to end; false means that no end came within 20
// seconds. The spy is attached before the click, so even a very quick run is caught. A disabled
// button ignores the click, so the sketch must still need compiling.
bool TestRunPanel::compile()
{
    RunSpy spy(&m_rig->compiler());
    QTest::mouseClick(&m_rig->panel.compileButton(), Qt::LeftButton);
    return spy.waitForEnd(20000);
}

bool TestRunPanel::compileToSizeCheck()
{
    // Installs this output for the compile log with the default exit code, which counts as
    // success. Whatever was installed for that log before is replaced.
    m_rig->toolchain.print("Checking size\r\n").install(m_rig->log("compile_log.txt"));
    return compile();
}

// Works like compile(), with the spy on the uploader. The upload button must be enabled already,
// so callers run updateButtons() after the compile rather than wait for the state timer.
bool TestRunPanel::upload()
{
    RunSpy spy(&m_rig->uploader);
    QTest::mouseClick(&m_rig->panel.uploadButton(), Qt::LeftButton);
    return spy.waitForEnd(20000);
}

// Follows one sketch through its whole life: new, compiled, uploaded and then changed by another
// board, with the state of both buttons and both bars checked at each stage.
void TestRunPanel::buttonsThroughCompileChangeAndUpload()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    QVERIFY(panel.compileButton().isEnabled());
    QVERIFY(!panel.uploadButton().isEnabled());
    panel.updateButtons();

    // Progress beyond 100 leaves the bar where it was.
    m_rig->toolchain.print("Building\r\n")
            .print("Checking size\r\n")
            .print("Sketch uses 664 bytes\r\n")
            .install(m_rig->log("compile_log.txt"));
    // A successful compile swaps the buttons: there is nothing left to compile, and the sketch may
    // now be uploaded.
    QVERIFY(compile());
    QCOMPARE(panel.compileProgress().value(), 100);
    // The state timer may have fired while the compile ran.
    panel.updateButtons();
    QVERIFY(!panel.compileButton().isEnabled());
    QVERIFY(panel.uploadButton().isEnabled());
    QCOMPARE(panel.compileProgress().value(), 100);
    // A second look at the unchanged sketch must not take the upload away again.
    panel.updateButtons();
    QVERIFY(panel.uploadButton().isEnabled());

    // The transfer marker followed by a row of # signs plays a complete transfer, after which the
    // upload bar has to stand at 100.
    m_rig->toolchain.print(QByteArray(ToolchainContract::Marker::transferStart) + "\r\n")
            .print(QByteArray(151, '#'))
            .install(m_rig->log("upload_log.txt"));
    QVERIFY(upload());
    QCOMPARE(panel.uploadProgress().value(), 100);
    // An upload does not use up the compiled program: the same sketch can be uploaded again
    // without another compile.
    panel.updateButtons();
    QVERIFY(panel.uploadButton().isEnabled());
    QCOMPARE(panel.uploadProgress().value(), 100);

    // Another board is another sketch: compile again before uploading.
    panel.boardSelector().setCurrentText("Arduino Mega 2560");
    // Picking the board has changed only the choice. This call writes its define into the text,
    // and updateButtons() then finds a text other than the compiled one and puts both bars back to
    // 0.
    m_rig->generate();
    panel.updateButtons();
    QVERIFY(panel.compileButton().isEnabled());
    QVERIFY(!panel.uploadButton().isEnabled());
    QCOMPARE(panel.compileProgress().value(), 0);
    QCOMPARE(panel.uploadProgress().value(), 0);
    QVERIFY(m_dialogs->boxes.isEmpty());
}

// Only a change of the sketch's text asks for a new compile.
void TestRunPanel::sketchGeneratedAgainUnchangedKeepsTheUpload()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    QVERIFY(compileToSizeCheck());
    panel.updateButtons();
    QVERIFY(panel.uploadButton().isEnabled());

    m_rig->generate();
    panel.updateButtons();
    QVERIFY(panel.uploadButton().isEnabled());
    // A stack moved elsewhere is the same sketch.
    m_rig->workspace.findStartHead()->x += 100;
    m_rig->generate();
    panel.updateButtons();
    QVERIFY(panel.uploadButton().isEnabled());

    // Set on the choice directly instead of through the selector, which must make no difference:
    // the define of the Micro replaces that of the Uno, the board of a first start, and so the
    // text changes.
    m_rig->choice.setBoard("Arduino Micro");
    m_rig->generate();
    panel.updateButtons();
    QVERIFY(!panel.uploadButton().isEnabled());
    QVERIFY(panel.compileButton().isEnabled());
}

// The one test that waits for the state timer itself.
void TestRunPanel::stateTimerDisablesUploadAfterAChange()
{
    makeRig();
    connectBoard();
    QVERIFY(compileToSizeCheck());
    // No updateButtons() here, so the change has to come from the timer. Waiting for the enabled
    // button first makes sure that the disabled one seen later is a change and not the state from
    // the start.
    QTRY_VERIFY_WITH_TIMEOUT(m_rig->panel.uploadButton().isEnabled(), 1000);

    m_rig->panel.boardSelector().setCurrentText("Arduino Leonardo");
    m_rig->generate();
    QTRY_VERIFY_WITH_TIMEOUT(!m_rig->panel.uploadButton().isEnabled(), 1000);
}

// Checks both ways an error leaves the panel: through the signal, as a list the listener may
// alter, and as text in the panel's own list.
void TestRunPanel::failedCompileListsAndHandsOnItsErrors()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    QStringList handedOn;
    // Starts at -1, which no run here ends with, so a signal that never came cannot pass for a
    // result.
    int codeHandedOn = -1;
    // The errors arrive by reference and the slot runs within the emit. The list is emptied there,
    // yet the panel must still show the error afterwards, so its text may not depend on what the
    // listener leaves behind.
    connect(&panel,
            &RunPanel::compileFinishedSignal,
            this,
            [&](int code, QList<SourceCodeError> &errors) {
                codeHandedOn = code;
                for (const SourceCodeError &error : errors)
                    handedOn.append(error.toString());
                // A listener may take the errors over.
                errors.clear();
            });
    m_rig->toolchain.print(failedBuildOutput())
            .print(finishedMarker)
            .install(m_rig->log("compile_log.txt"), 1);
    QVERIFY(compile());

    QCOMPARE(codeHandedOn, 1);
    QCOMPARE(handedOn, QStringList{undeclaredY});
    QCOMPARE(panel.errorText().toPlainText(), errorsHeader + undeclaredYShown);
    QVERIFY(panel.errorText().width() > 0);
    QVERIFY(panel.errorText().isVisible());
    QCOMPARE(panel.compileProgress().value(), 0);
    // A failed compile leaves both buttons as they were.
    panel.updateButtons();
    QVERIFY(panel.compileButton().isEnabled());
    QVERIFY(!panel.uploadButton().isEnabled());
}

// An upload builds the program again, so compiler errors can turn up here even though the compile
// before it succeeded. They have to be listed just as after a failed compile.
void TestRunPanel::failedUploadListsItsErrors()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    QVERIFY(compileToSizeCheck());
    panel.updateButtons();
    // With -1 at the start, a signal that never came differs from one with an empty list.
    int errorsHandedOn = -1;
    connect(&panel,
            &RunPanel::uploadFinishedSignal,
            this,
            [&](int, QList<SourceCodeError> &errors) { errorsHandedOn = errors.size(); });
    m_rig->toolchain.print(failedUploadOutput())
            .print(finishedMarker)
            .install(m_rig->log("upload_log.txt"), 1);
    QVERIFY(upload());

    QCOMPARE(errorsHandedOn, 1);
    QCOMPARE(panel.errorText().toPlainText(), errorsHeader + undeclaredYShown);
    QVERIFY(panel.errorText().width() > 0);
    QCOMPARE(panel.uploadProgress().value(), 0);
}

// The run column names the button to use; "none" starts no toolchain and lets the checks stop the
// program. The texts are those for a real board, and the test adapts them in the virtual pass.
void TestRunPanel::outcomeIsToldUnderTheButtons_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outcome");
    // Under the buttons, unless the list of errors says it.
    QTest::addColumn<bool>("shown");
    // The no-break space with which the Russian locale groups thousands: 2446 is written as 2,
    // gap, 446, while 664 stays below a thousand and gets none.
    const QString gap(QChar(0x00A0));
    QTest::newRow("clean compile")
            << "compile"
            << QByteArray("Checking size\r\nSketch uses 2446 bytes (7%) of program storage space. "
                          "Maximum is 32256 bytes.\r\n")
            << 0 << "Готово: программа занимает 2" + gap + "446 байт из 32" + gap + "256" << true;
    // Together with the row above this covers two plural forms: 2446 ends in 6 and takes "байт",
    // 664 ends in 4 and takes "байта".
    QTest::newRow("captured clean compile")
            << "compile" << capturedRun("success") << 0
            << "Готово: программа занимает 664 байта из 32" + gap + "256" << true;
    QTest::newRow("compile without a size report")
            << "compile" << QByteArray("Checking size\r\n") << 0
            << "Готово: программа скомпилирована." << true;
    // Not shown under the buttons, because the list of errors is visible and says the same. The
    // outcome is still told through the signal.
    QTest::newRow("failed compile")
            << "compile" << failedBuildOutput() << 1
            << "Компиляция не удалась: ошибки отмечены на блоках красным." << false;
    // The toolchain fails without an error that could be listed. The text then speaks of no marked
    // blocks, and it is shown because the list stays empty.
    QTest::newRow("failed compile that lists nothing")
            << "compile" << QByteArray("exit status 2\r\n") << 2 << "Компиляция не удалась."
            << true;
    QTest::newRow("upload") << "upload"
                            << QByteArray(ToolchainContract::Marker::transferStart) + "\r\n"
                                       + QByteArray(151, '#')
                            << 0 << "Готово: программа загружена в плату." << true;
    QTest::newRow("failed upload")
            << "upload" << failedUploadOutput() << 1
            << "Загрузка не удалась: ошибки отмечены на блоках красным." << false;
    QTest::newRow("stopped by the checks")
            << "none" << QByteArray() << 0
            << "Программа не запущена: сначала исправьте ошибки, отмеченные на блоках красным."
            << false;
}

void TestRunPanel::outcomeIsToldUnderTheButtons()
{
    QFETCH(QString, run);
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(QString, outcome);
    QFETCH(bool, shown);
    // In the Russian interface, whose catalogue knows the plurals of the bytes.
    registerTranslationResources();
    // Installed before the rig is built, so that texts made in the panel's constructor go through
    // it as well. The other tests do without it, as the source texts are Russian already.
    QTranslator russian;
    QVERIFY(russian.load(":Translations/ZolvexStudio_ru"));
    QCoreApplication::installTranslator(&russian);
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    if (run == "upload") {
        QVERIFY(compileToSizeCheck());
        panel.updateButtons();
    }
    // Created after the compile that prepares an upload. That compile tells an outcome of its own,
    // which would otherwise make the count 2.
    QSignalSpy told(&panel, &RunPanel::outcomeTold);
    if (run == "none") {
        // The true makes the problem one that stops the run. There is no run to wait for, so
        // compile() is called on the panel directly.
        m_rig->check = {{"Окошко пустое"}, true};
        panel.compile();
    } else {
        m_rig->toolchain.print(output)
                .print(finishedMarker)
                .install(m_rig->log(run == "upload" ? "upload_log.txt" : "compile_log.txt"),
                         exitCode);
        QVERIFY(run == "upload" ? upload() : compile());
    }
    QCoreApplication::removeTranslator(&russian);
    // The virtual board has its own wording for a finished upload. Of the expected texts just that
    // one contains "в плату", so the replacement leaves the other rows as they are.
    if (m_rig->choice.isVirtualBoard())
        outcome.replace("в плату", "в виртуальную плату");

    QCOMPARE(told.size(), 1);
    QCOMPARE(told.at(0).at(0).toString(), outcome);
    QCOMPARE(panel.outcomeText().text(), shown ? outcome : QString());
    // Below the buttons, above the list, and whole; no room taken when there is none.
    const QRect line = panel.outcomeText().geometry();
    const int below = panel.arrangeButton().geometry().bottom();
    if (shown) {
        QVERIFY(line.top() > below);
        // The label wraps its text, and heightForWidth() tells the height the wrapped text needs
        // at this width. Anything lower would cut off the last line.
        QVERIFY(line.height() >= panel.outcomeText().heightForWidth(line.width()));
        QVERIFY(panel.errorText().geometry().top() > line.bottom());
    } else {
        QVERIFY(line.isEmpty());
        // The arrange button starts at 330 and is 50 high, so QRect::bottom() gives 379, and 379 +
        // 11 = 390 is the place of the list when no outcome stands above it.
        QCOMPARE(panel.errorText().geometry().top(), below + 11);
    }
}

void TestRunPanel::nextRunHidesTheErrors()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    m_rig->toolchain.print(failedBuildOutput())
            .print(finishedMarker)
            .install(m_rig->log("compile_log.txt"), 1);
    QVERIFY(compile());
    QVERIFY(panel.errorText().width() > 0);

    m_rig->toolchain.print("Checking size\r\n").install(m_rig->log("compile_log.txt"));
    QSignalSpy started(&panel, &RunPanel::compileStarted);
    // Spy and click are written out instead of calling compile(), because the list has to be
    // looked at between the start of the run and its end.
    RunSpy spy(&m_rig->compiler());
    QTest::mouseClick(&panel.compileButton(), Qt::LeftButton);
    // The start is signalled within the click itself, and by then the list of the last run must
    // already be gone.
    QCOMPARE(started.count(), 1);
    QCOMPARE(panel.errorText().size(), QSize(0, 0));
    QVERIFY(spy.waitForEnd(20000));
    QCOMPARE(panel.errorText().size(), QSize(0, 0));
}

void TestRunPanel::problemsAreListedAndAnErrorStopsTheRun_data()
{
    QTest::addColumn<bool>("upload");
    QTest::newRow("compile") << false;
    QTest::newRow("upload") << true;
}

// The checks run before every compile and upload; an error keeps the toolchain from starting.
void TestRunPanel::problemsAreListedAndAnErrorStopsTheRun()
{
    QFETCH(bool, upload);
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    if (upload) {
        QVERIFY(compileToSizeCheck());
        panel.updateButtons();
    }
    // The compile that prepares an upload has gone through the checks once, so the upload pass
    // starts counting at 1.
    QCOMPARE(m_rig->checks, upload ? 1 : 0);
    // Two problems, to see how they are put apart, and true for an error that stops the run.
    m_rig->check = {{"«Серво zzz на угол 90»: нет серво", "«Напечатать а»: вывод выключен"}, true};
    QSignalSpy compileStarted(&panel, &RunPanel::compileStarted);
    QSignalSpy uploadStarted(&panel, &RunPanel::uploadStarted);
    const QString log = m_rig->log(upload ? "upload_log.txt" : "compile_log.txt");
    // A log from an earlier run would look like a sign of a new one. With it removed, a log found
    // after the click could only come from this click.
    QFile::remove(log);
    QTest::mouseClick(upload ? &panel.uploadButton() : &panel.compileButton(), Qt::LeftButton);

    QCOMPARE(m_rig->checks, upload ? 2 : 1);
    // The checks come before the start is signalled, so listeners hear nothing of a run that was
    // stopped.
    QCOMPARE(compileStarted.count() + uploadStarted.count(), 0);
    QVERIFY(!QFile::exists(log));
    QVERIFY(!m_rig->compiler().isRunning() && !m_rig->uploader.isRunning());
    // The heading comes first, then the problems with an empty line between them and a single line
    // end after the last.
    QCOMPARE(panel.errorText().toPlainText(),
             QStringLiteral("Проверка программы:\n«Серво zzz на угол 90»: нет серво\n\n"
                            "«Напечатать а»: вывод выключен\n"));
    QVERIFY(panel.errorText().width() > 0);
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestRunPanel::warningsStayListedBesideTheCompilersErrors()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    // False marks the problem as a warning: it is listed, and the toolchain starts all the same.
    m_rig->check = {{"«Напечатать а»: вывод выключен"}, false};
    m_rig->toolchain.print(failedBuildOutput())
            .print(finishedMarker)
            .install(m_rig->log("compile_log.txt"), 1);
    QVERIFY(compile());
    // The panel keeps both groups in one text, the problems of the checks above the compiler's
    // errors, with an empty line between them.
    QCOMPARE(panel.errorText().toPlainText(),
             QStringLiteral("Проверка программы:\n«Напечатать а»: вывод выключен\n\n")
                     + errorsHeader + undeclaredYShown);

    // Without problems and errors the list goes again.
    m_rig->check = {};
    QVERIFY(compileToSizeCheck());
    QCOMPARE(panel.errorText().size(), QSize(0, 0));
}

void TestRunPanel::noPortReportsAndRunsNothing()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    // connectBoard() is not used here: in the virtual pass it would add the virtual board, and the
    // list would not be empty.
    m_rig->connectPorts({});
    QCOMPARE(panel.portSelector().count(), 0);
    // The toolchain is ready to succeed, so if nothing starts, it is the panel that held it back.
    m_rig->toolchain.print("Checking size\r\n").install(m_rig->log("compile_log.txt"));
    QSignalSpy started(&panel, &RunPanel::compileStarted);
    RunSpy spy(&m_rig->compiler());
    QTest::mouseClick(&panel.compileButton(), Qt::LeftButton);

    // The start has been signalled although no run follows: the missing port is noticed after
    // that. Listeners cannot take compileStarted as a promise that compileFinishedSignal will
    // come.
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, QStringLiteral("Загрузка невозможна"));
    QCOMPARE(m_dialogs->boxes.constFirst().text,
             QStringLiteral("COM порты не обнаружены. Проверьте подключение платы к компьютеру."));
    QVERIFY(!m_rig->toolchain.started());
    QVERIFY(!m_rig->compiler().isRunning());
    QVERIFY(!spy.finished());
    panel.updateButtons();
    QVERIFY(!panel.uploadButton().isEnabled());
}

void TestRunPanel::sketchThatCannotBeWrittenStartsNothing()
{
    makeRig();
    connectBoard();
    // The build folder's parent is a file: the folder cannot be made.
    QFile blocker(m_rig->sandbox.filePath("file"));
    // Opening for writing creates the file, which is all that is needed; it stays empty.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The panel was built with callbacks that reach the writer through the rig, so a writer
    // exchanged now is the one the next click uses.
    m_rig->writer = SketchWriter(blocker.fileName() + QStringLiteral("/build/"),
                                 QStringLiteral("sketch"));
    QSignalSpy started(&m_rig->panel, &RunPanel::compileStarted);
    QTest::mouseClick(&m_rig->panel.compileButton(), Qt::LeftButton);

    // The sketch is written before the start is signalled, unlike the look for a port, so a
    // failure here leaves listeners untouched.
    QCOMPARE(started.count(), 0);
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, QStringLiteral("ino file error"));
    QVERIFY(!m_rig->toolchain.started());
}

void TestRunPanel::secondClickDuringARunIsIgnored()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    m_rig->toolchain.print("Building\r\n").hang().install(m_rig->log("compile_log.txt"));
    QSignalSpy started(&panel, &RunPanel::compileStarted);
    QSignalSpy progress(&m_rig->compiler(), &ToolchainRun::progressUpdated);
    QTest::mouseClick(&panel.compileButton(), Qt::LeftButton);
    QTRY_COMPARE(progress.count(), 2); // 0 at the start, 3 after the first chunk

    QTest::mouseClick(&panel.compileButton(), Qt::LeftButton);
    QTest::mouseClick(&panel.uploadButton(), Qt::LeftButton);
    QCOMPARE(started.count(), 1);
    // A run that started anew would report 0 again and bring the count to 3. Both counts staying
    // put shows that the click reached nothing.
    QCOMPARE(progress.count(), 2);
    QCOMPARE(panel.compileProgress().value(), 3);
    QVERIFY(!m_rig->uploader.isRunning());
}

void TestRunPanel::choicesAreRememberedAtEachRun()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    // Keeps the answer because it is "ttyUSB0" in one pass and the port of the virtual board in
    // the other.
    const QString port = connectBoard({"ttyACM0", "ttyUSB0"}, "ttyUSB0");
    // The board has to be picked before the programmer: a board picked in the selector proposes
    // its own programmer, which would replace USB ASP.
    panel.boardSelector().setCurrentText("Arduino Nano 328");
    panel.programmerSelector().setCurrentText("USB ASP");
    QList<QStringList> remembered;
    const BoardChoice &choice = m_rig->choice;
    // The values are read while the signal is being sent, as whoever stores the preferences would
    // do. The list also counts the signals, so one entry means one signal for the run.
    connect(&panel, &RunPanel::choiceUsed, this, [&] {
        remembered.append({choice.board(), choice.programmer(), choice.port()});
    });
    QVERIFY(compileToSizeCheck());

    QCOMPARE(remembered, (QList<QStringList>{{"Arduino Nano 328", "USB ASP", port}}));
    // The toolchain reads the chosen port from its environment.
    QCOMPARE(m_rig->toolchain.uploadPort(), port);
}

void TestRunPanel::rememberedChoicesAreSelected_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("programmer");
    QTest::addColumn<QString>("expectedBoard");
    QTest::addColumn<QString>("expectedProgrammer");
    QTest::newRow("known names") << "Arduino Micro"
                                 << "STK500 V2"
                                 << "Arduino Micro"
                                 << "STK500 V2";
    QTest::newRow("first start") << ""
                                 << ""
                                 << "Arduino Uno"
                                 << "Arduino";
    // Neither the board nor the programmer is taken over as it stands, and the choice ends up as
    // at a first start instead of with an empty selector.
    QTest::newRow("names not in the tables") << "Arduino Due"
                                             << "arduino"
                                             << "Arduino Uno"
                                             << "Arduino";
}

void TestRunPanel::rememberedChoicesAreSelected()
{
    QFETCH(QString, board);
    QFETCH(QString, programmer);
    makeRig({board, programmer, QString()});
    // The selector and the choice behind it are both checked, since a fallback shown in one but
    // missing in the other would compile for another board than the panel shows.
    QTEST(m_rig->panel.boardSelector().currentText(), "expectedBoard");
    QTEST(m_rig->panel.programmerSelector().currentText(), "expectedProgrammer");
    QTEST(m_rig->choice.board(), "expectedBoard");
    QTEST(m_rig->choice.programmer(), "expectedProgrammer");
    // The sizes of the tables of boards and programmers. Adding an entry to either one changes the
    // number expected here.
    QCOMPARE(m_rig->panel.boardSelector().count(), 10);
    QCOMPARE(m_rig->panel.programmerSelector().count(), 7);
    QCOMPARE(m_rig->panel.portSelector().count(), 0);
}

// The choice may be changed elsewhere: the selectors show it, write nothing back and
// propose no programmer.
void TestRunPanel::selectorsFollowTheChoice()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    m_rig->connectPorts({"ttyACM0", "ttyUSB0"});
    BoardChoice &choice = m_rig->choice;
    QSignalSpy changed(&choice, &BoardChoice::changed);
    choice.setBoard("Arduino Leonardo");
    choice.setProgrammer("USB ASP");
    choice.setPort("ttyUSB0");

    // One signal for each of the three calls. Had the selector proposed a programmer for the
    // Leonardo, AVR109 would have come in between as a fourth change.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(panel.boardSelector().currentText(), QStringLiteral("Arduino Leonardo"));
    QCOMPARE(panel.programmerSelector().currentText(), QStringLiteral("USB ASP"));
    QCOMPARE(panel.portSelector().currentText(), QStringLiteral("ttyUSB0"));
    // What the user picks goes into the choice.
    panel.programmerSelector().setCurrentText("Wiring");
    // The ports are sorted, so index 0 is ttyACM0.
    panel.portSelector().setCurrentIndex(0);
    QCOMPARE(choice.programmer(), QStringLiteral("Wiring"));
    QCOMPARE(choice.port(), QStringLiteral("ttyACM0"));
}

void TestRunPanel::boardProposesProgrammer_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("programmer");
    QTest::newRow("Leonardo") << "Arduino Leonardo"
                              << "AVR109";
    QTest::newRow("Micro") << "Arduino Micro"
                           << "AVR109";
    QTest::newRow("Mega 2560") << "Arduino Mega 2560"
                               << "Wiring";
    QTest::newRow("NodeMCU") << "NodeMCU v3"
                             << "Arduino";
    QTest::newRow("Uno") << "Arduino Uno"
                         << "Arduino";
}

// The user picks the board with the keyboard from the top of the list.
void TestRunPanel::boardProposesProgrammer()
{
    QFETCH(QString, board);
    // USB ASP is not the proposal of any row, so the expected programmer can only come from the
    // board picked below.
    makeRig({"Arduino Nano 168", "USB ASP", QString()});
    QComboBox &boards = m_rig->panel.boardSelector();
    boards.setFocus();
    // Home goes to the top of the list, and each Down picks the next board, which proposes its
    // programmer in turn. What counts is the proposal of the last one. The name must be in the
    // list, or the loop would find no end.
    QTest::keyClick(&boards, Qt::Key_Home);
    while (boards.currentText() != board)
        QTest::keyClick(&boards, Qt::Key_Down);
    QTEST(m_rig->panel.programmerSelector().currentText(), "programmer");
}

// Each pass: the ports connected, the port the user picks before the refresh (empty: none),
// and what the selector then lists and shows.
void TestRunPanel::portList_data()
{
    // The list columns run in parallel, one entry for each pass. The remembered port is a single
    // value, given when the rig is built.
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QList<QStringList>>("connected");
    QTest::addColumn<QStringList>("picked");
    QTest::addColumn<QList<QStringList>>("listed");
    QTest::addColumn<QStringList>("shown");

    // Of the five ports ttyAMA0 is dropped. The USB ports ttyACM0 and ttyUSB1 come first, then
    // ttyS0 and ttyS1, and with nothing remembered the first entry is selected.
    QTest::newRow("AMA ports left out, USB ports first, each sorted")
            << "" << QList<QStringList>{{"ttyUSB1", "ttyS1", "ttyAMA0", "ttyACM0", "ttyS0"}}
            << QStringList{""} << QList<QStringList>{{"ttyACM0", "ttyUSB1", "ttyS0", "ttyS1"}}
            << QStringList{"ttyACM0"};
    QTest::newRow("only AMA is case-sensitive")
            << "" << QList<QStringList>{{"ttyama0", "ttyAMA1"}} << QStringList{""}
            << QList<QStringList>{{"ttyama0"}} << QStringList{"ttyama0"};
    QTest::newRow("remembered port restored")
            << "ttyUSB1" << QList<QStringList>{{"ttyACM0", "ttyUSB1"}} << QStringList{""}
            << QList<QStringList>{{"ttyACM0", "ttyUSB1"}} << QStringList{"ttyUSB1"};
    // In the first pass ttyACM0 is selected for want of the remembered port. As the user did not
    // pick it, ttyUSB1 may still replace it when it appears.
    QTest::newRow("remembered port restored when it is plugged in")
            << "ttyUSB1" << QList<QStringList>{{"ttyACM0"}, {"ttyACM0", "ttyUSB1"}}
            << QStringList{"", ""} << QList<QStringList>{{"ttyACM0"}, {"ttyACM0", "ttyUSB1"}}
            << QStringList{"ttyACM0", "ttyUSB1"};
    // The remembered port is used up in the first pass. The user then picks ttyACM0, and when
    // ttyUSB1 goes in the third pass and comes back in the fourth, it no longer takes over.
    QTest::newRow("restored once, then the user's choice stays")
            << "ttyUSB1"
            << QList<QStringList>{{"ttyACM0", "ttyUSB1"},
                                  {"ttyACM0", "ttyUSB1"},
                                  {"ttyACM0"},
                                  {"ttyACM0", "ttyUSB1"}}
            << QStringList{"", "ttyACM0", "", ""}
            << QList<QStringList>{{"ttyACM0", "ttyUSB1"},
                                  {"ttyACM0", "ttyUSB1"},
                                  {"ttyACM0"},
                                  {"ttyACM0", "ttyUSB1"}}
            << QStringList{"ttyUSB1", "ttyACM0", "ttyACM0", "ttyACM0"};
    // ttyACM1 is sorted in before ttyUSB1 and moves it from index 1 to 2, so the selection has to
    // be kept by name and not by position.
    QTest::newRow("the user's choice survives a new port")
            << "" << QList<QStringList>{{"ttyACM0", "ttyUSB1"}, {"ttyACM0", "ttyACM1", "ttyUSB1"}}
            << QStringList{"", "ttyUSB1"}
            << QList<QStringList>{{"ttyACM0", "ttyUSB1"}, {"ttyACM0", "ttyACM1", "ttyUSB1"}}
            << QStringList{"ttyACM0", "ttyUSB1"};
    // When the chosen port goes, the first one left takes its place; when none is left, the choice
    // becomes empty too and does not hold on to the old name.
    QTest::newRow("the chosen port unplugged")
            << "" << QList<QStringList>{{"ttyACM0", "ttyUSB1"}, {"ttyACM0"}, {}}
            << QStringList{"", "ttyUSB1", ""}
            << QList<QStringList>{{"ttyACM0", "ttyUSB1"}, {"ttyACM0"}, {}}
            << QStringList{"ttyACM0", "ttyACM0", ""};
}

void TestRunPanel::portList()
{
    QFETCH(QString, remembered);
    QFETCH(QList<QStringList>, connected);
    QFETCH(QStringList, picked);
    QFETCH(QList<QStringList>, listed);
    QFETCH(QStringList, shown);
    makeRig({QString(), QString(), remembered});
    QComboBox &ports = m_rig->panel.portSelector();
    for (int pass = 0; pass < connected.size(); ++pass) {
        // The user picks from the list of the pass before, which is why the first entry of picked
        // is empty in every row.
        if (!picked.at(pass).isEmpty())
            ports.setCurrentText(picked.at(pass));
        m_rig->connectPorts(connected.at(pass));
        QStringList items;
        for (int i = 0; i < ports.count(); ++i)
            items.append(ports.itemText(i));
        QCOMPARE(items, listed.at(pass));
        QCOMPARE(ports.currentText(), shown.at(pass));
        // The choice has to follow the selector even when the panel itself changed the selection.
        QCOMPARE(m_rig->choice.port(), shown.at(pass));
    }
}

// The one test that waits for the port timer itself.
void TestRunPanel::portTimerFindsAPortPluggedInLater()
{
    makeRig({QString(), QString(), "ttyUSB0"});
    QStringList connected;
    // Captured by reference, so filling the list below is enough to plug the ports in.
    // refreshPorts() is not called, which leaves the discovery to the timer.
    m_rig->panel.setPortSource([&connected] { return usbUnlessSerial(connected); });
    // Lets the timer look at an empty list first. The remembered port must still be waiting after
    // that and win over ttyACM0, which is listed before it.
    QTest::qWait(600);
    QCOMPARE(m_rig->panel.portSelector().count(), 0);
    connected = QStringList{"ttyACM0", "ttyUSB0"};
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->choice.port(), QStringLiteral("ttyUSB0"), 1000);
}

void TestRunPanel::knownBoardsAreNamedInThePortList_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("offered");
    // A board that its ids identify is listed by name with the port in brackets, and the offer is
    // for that very board.
    QTest::newRow("Uno R3") << "ttyACM0" << 0x2341 << 0x0043 << "Arduino Uno (ttyACM0)"
                            << "Arduino Uno";
    QTest::newRow("Mega 2560") << "ttyACM1" << 0x2341 << 0x0010 << "Arduino Mega 2560 (ttyACM1)"
                               << "Arduino Mega 2560";
    QTest::newRow("Mega 2560 R3") << "ttyACM1" << 0x2341 << 0x0042 << "Arduino Mega 2560 (ttyACM1)"
                                  << "Arduino Mega 2560";
    QTest::newRow("Leonardo") << "ttyACM2" << 0x2341 << 0x8036 << "Arduino Leonardo (ttyACM2)"
                              << "Arduino Leonardo";
    // These ids name a serial chip that many boards carry, so the label has a question mark and
    // the chip's name, and what is offered is a guess.
    QTest::newRow("CH340 clone") << "ttyUSB0" << 0x1a86 << 0x7523
                                 << "Arduino Nano? (CH340, ttyUSB0)"
                                 << "Arduino Nano 328";
    QTest::newRow("FT232 clone") << "ttyUSB1" << 0x0403 << 0x6001
                                 << "Arduino Nano? (FT232, ttyUSB1)"
                                 << "Arduino Nano 328";
    QTest::newRow("CP2102 clone") << "ttyUSB2" << 0x10c4 << 0xea60
                                  << "Arduino Nano? (CP2102, ttyUSB2)"
                                  << "Arduino Nano 328";
    // Ids that tell nothing leave the bare port name as the label and bring no offer.
    QTest::newRow("unknown USB chip") << "ttyUSB3" << 0x067b << 0x2303 << "ttyUSB3"
                                      << "";
}

// The port list names what the USB ids tell; a board that is not the chosen one is offered
// beside the list, and the choice stays as it is until the user takes the offer.
void TestRunPanel::knownBoardsAreNamedInThePortList()
{
    QFETCH(QString, port);
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(QString, label);
    QFETCH(QString, offered);
    // The Mini 168 is not offered in any row, so an offer always means another board. The
    // remembered ttyS0 keeps the USB port from being selected, although that one is listed first.
    makeRig({QStringLiteral("Arduino Mini 168"), QString(), "ttyS0"});
    RunPanel &panel = m_rig->panel;
    panel.setPortSource([&] {
        // The casts are needed because the table holds int, and braces do not allow narrowing to
        // quint16.
        return QList<RunPanel::Port>{{"ttyS0", false},
                                     {port, true, quint16(vendor), quint16(product)}};
    });
    panel.refreshPorts();
    QComboBox &ports = panel.portSelector();
    // The data behind an entry stays the plain port name, whatever the label says, so entries are
    // found by it.
    QCOMPARE(ports.itemText(ports.findData(port)), label);
    QCOMPARE(ports.itemText(ports.findData("ttyS0")), QStringLiteral("ttyS0"));
    QCOMPARE(m_rig->choice.board(), QStringLiteral("Arduino Mini 168"));
    QCOMPARE(m_rig->choice.port(), QStringLiteral("ttyS0"));
    QCOMPARE(panel.boardOffer().text().isEmpty(), offered.isEmpty());
    if (offered.isEmpty())
        return;
    QVERIFY2(panel.boardOffer().text().contains(label), qPrintable(panel.boardOffer().text()));
    QVERIFY2(panel.boardOffer().text().contains(offered), qPrintable(panel.boardOffer().text()));
    QVERIFY(panel.takeOfferButton().width() > 0);
    // Taking the offer sets the board and the port together, as the offered board sits on that
    // port; the offer then disappears and its button shrinks to width 0.
    QTest::mouseClick(&panel.takeOfferButton(), Qt::LeftButton);
    QCOMPARE(m_rig->choice.board(), offered);
    QCOMPARE(m_rig->choice.port(), port);
    QCOMPARE(panel.boardSelector().currentText(), offered);
    QCOMPARE(ports.currentData().toString(), port);
    QVERIFY(panel.boardOffer().text().isEmpty());
    QCOMPARE(panel.takeOfferButton().width(), 0);
}

// An offer is made once when the board comes, and not for a board chosen already; it goes
// when declined or when the board is unplugged, and comes again when it is plugged in again.
void TestRunPanel::pluggedInBoardIsOfferedNotForced()
{
    makeRig({QStringLiteral("Arduino Uno"), QString(), "ttyACM0"});
    RunPanel &panel = m_rig->panel;
    // The ids are those of an Uno, which is also the chosen board, so the first refresh has
    // nothing to offer.
    QList<RunPanel::Port> connected{{"ttyACM0", true, 0x2341, 0x0043}};
    panel.setPortSource([&connected] { return connected; });
    panel.refreshPorts();
    QCOMPARE(m_rig->choice.port(), QStringLiteral("ttyACM0"));
    QVERIFY(panel.boardOffer().text().isEmpty());

    connected.append({"ttyUSB0", true, 0x1a86, 0x7523});
    panel.refreshPorts();
    QVERIFY(!panel.boardOffer().text().isEmpty());
    QTest::mouseClick(&panel.declineOfferButton(), Qt::LeftButton);
    QVERIFY(panel.boardOffer().text().isEmpty());
    // The port is still connected and still holds another board, yet the refused offer must not
    // return with the next refresh.
    panel.refreshPorts();
    QVERIFY(panel.boardOffer().text().isEmpty());
    QCOMPARE(m_rig->choice.board(), QStringLiteral("Arduino Uno"));
    QCOMPARE(m_rig->choice.port(), QStringLiteral("ttyACM0"));

    connected.removeLast();
    // This refresh in between is needed: it is how the panel learns that the board is gone.
    // Without it, removing and adding would look like no change, and no new offer would come.
    panel.refreshPorts();
    connected.append({"ttyUSB0", true, 0x1a86, 0x7523});
    panel.refreshPorts();
    QVERIFY(!panel.boardOffer().text().isEmpty());
    // This time the offer is open when the board goes, and it has to vanish without a click, since
    // there is nothing left to take.
    connected.removeLast();
    panel.refreshPorts();
    QVERIFY(panel.boardOffer().text().isEmpty());
    QCOMPARE(m_rig->choice.port(), QStringLiteral("ttyACM0"));
}

void TestRunPanel::layout_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QRect>("geometry");
    // x = panel + T + 6 (bars + 8), width 220 - T - 10, heights 25 and 50, at S = 1.
    const int x = panelX + 56;
    // The selectors are 25 high with 5 between them: 20, 50, 80. A bar lies 5 below its button:
    // 120 + 50 + 5 = 175 and 210 + 50 + 5 = 265.
    QTest::newRow("board") << "board" << QRect(x, 20, 160, 25);
    QTest::newRow("programmer") << "programmer" << QRect(x, 50, 160, 25);
    QTest::newRow("port") << "port" << QRect(x, 80, 160, 25);
    QTest::newRow("compile") << "compile" << QRect(x, 120, 160, 50);
    QTest::newRow("compile progress") << "compile progress" << QRect(x + 2, 175, 160, 25);
    QTest::newRow("upload") << "upload" << QRect(x, 210, 160, 50);
    QTest::newRow("upload progress") << "upload progress" << QRect(x + 2, 265, 160, 25);
    QTest::newRow("arrange") << "arrange" << QRect(x, 330, 160, 50);
    // The hidden list keeps its place and loses its size, so width and height tell whether it is
    // shown.
    QTest::newRow("hidden errors") << "errors" << QRect(x, 390, 0, 0);
}

void TestRunPanel::layout()
{
    QFETCH(QString, widget);
    makeRig();
    const RunPanel &panel = m_rig->panel;
    // The keys must match the widget column word for word, because value() answers a null pointer
    // for a name it does not know.
    const QHash<QString, QWidget *> widgets{{"board", &panel.boardSelector()},
                                            {"programmer", &panel.programmerSelector()},
                                            {"port", &panel.portSelector()},
                                            {"compile", &panel.compileButton()},
                                            {"compile progress", &panel.compileProgress()},
                                            {"upload", &panel.uploadButton()},
                                            {"upload progress", &panel.uploadProgress()},
                                            {"arrange", &panel.arrangeButton()},
                                            {"errors", &panel.errorText()}};
    QTEST(widgets.value(widget)->geometry(), "geometry");
}

void TestRunPanel::errorTextFillsThePanelBelowTheButtons()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    QCOMPARE(panel.compileButton().text(), QStringLiteral("Компиляция \n программы"));
    QCOMPARE(panel.uploadButton().text(), QStringLiteral("Загрузить \n программу"));
    QCOMPARE(panel.arrangeButton().text(), QStringLiteral("Упорядочить \n блоки"));
    // QFont::family() answers the family that was asked for, so this holds even where Courier is
    // not installed.
    QCOMPARE(panel.errorText().font().family(), QStringLiteral("Courier"));
    QVERIFY(panel.errorText().font().fixedPitch());
    QCOMPARE(panel.errorText().font().pointSize(), 10);
    QVERIFY(panel.errorText().isReadOnly());

    connectBoard();
    m_rig->toolchain.print(failedBuildOutput())
            .print(finishedMarker)
            .install(m_rig->log("compile_log.txt"), 1);
    QVERIFY(compile());
    // The outcome is left to the list after such a failure and takes no room above it, so the list
    // starts at 390 and reaches down to 5 above the edge.
    QCOMPARE(panel.errorText().geometry(), QRect(panelX + 56, 390, 160, panelHeight - 5 - 390));
    // A wider panel widens every widget.
    panel.setWidth(300);
    panel.layoutWidgets();
    // By the same rule as at width 220: 300 - 50 - 10 = 240. The new width takes effect with
    // layoutWidgets().
    QCOMPARE(panel.errorText().width(), 240);
    QCOMPARE(panel.boardSelector().width(), 240);
}

// The UI manager lines the stacks up and repaints the workspace.
void TestRunPanel::arrangeButtonAsksForTidyStacks()
{
    makeRig();
    QSignalSpy requested(&m_rig->panel, &RunPanel::arrangeRequested);
    QTest::mouseClick(&m_rig->panel.arrangeButton(), Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
    QTest::mouseClick(&m_rig->panel.arrangeButton(), Qt::LeftButton);
    QCOMPARE(requested.count(), 2);
}

void TestRunPanel::virtualBoardIsListedAfterTheUsbPorts_data()
{
    QTest::addColumn<QStringList>("connected");
    QTest::addColumn<QStringList>("listed");
    // With a virtual board the list is not empty even without a single port.
    QTest::newRow("no port on the computer") << QStringList() << QStringList{"Виртуальная плата"};
    QTest::newRow("after the sorted USB ports")
            << QStringList{"ttyUSB1", "ttyAMA0", "ttyACM0"}
            << QStringList{"ttyACM0", "ttyUSB1", "Виртуальная плата"};
    // A computer without a board starts on the virtual board.
    QTest::newRow("before the computer's own ports")
            << QStringList{"ttyS1", "ttyS0"} << QStringList{"Виртуальная плата", "ttyS0", "ttyS1"};
    QTest::newRow("between the two") << QStringList{"ttyS0", "ttyACM0"}
                                     << QStringList{"ttyACM0", "Виртуальная плата", "ttyS0"};
}

void TestRunPanel::virtualBoardIsListedAfterTheUsbPorts()
{
    QFETCH(QStringList, connected);
    QFETCH(QStringList, listed);
    makeRig();
    RunPanel &panel = m_rig->panel;
    // Set here in both passes, as this test is about the virtual board whichever pass is running.
    m_rig->choice.setVirtualBoardDevice(virtualBoardDevice);
    m_rig->connectPorts(connected);
    QStringList items;
    for (int i = 0; i < panel.portSelector().count(); ++i)
        items.append(panel.portSelector().itemText(i));
    QCOMPARE(items, listed);
    // With nothing remembered, the first entry.
    QCOMPARE(panel.portSelector().currentIndex(), 0);
    // Compared through the data, since the choice holds the port and not the label shown.
    QCOMPARE(m_rig->choice.port(), panel.portSelector().itemData(0).toString());
    // The user's choice of the virtual board stays while ports come and go.
    panel.portSelector().setCurrentIndex(listed.indexOf("Виртуальная плата"));
    // ttyACM5 is sorted in before the virtual board and shifts it down by one; the next call then
    // takes every computer port away. The choice has to survive both.
    m_rig->connectPorts(connected + QStringList{"ttyACM5"});
    m_rig->connectPorts({});
    QCOMPARE(m_rig->choice.port(), virtualBoardPort());
}

void TestRunPanel::virtualBoardIsReachedThroughItsSerialLine()
{
    makeRig();
    const BoardChoice &choice = m_rig->choice;
    m_rig->choice.setVirtualBoardDevice(virtualBoardDevice);
    m_rig->connectPorts({"ttyACM0"});
    QCOMPARE(choice.port(), QStringLiteral("ttyACM0"));
    // For a port of the computer, port and device are the same name; they differ only for the
    // virtual board below.
    QCOMPARE(choice.portDevice(), QStringLiteral("ttyACM0"));
    // Index 1 is the virtual board, listed after the one USB port.
    m_rig->panel.portSelector().setCurrentIndex(1);
    QCOMPARE(choice.port(), virtualBoardPort());
    QCOMPARE(choice.portDevice(), virtualBoardDevice);
}

void TestRunPanel::rememberedVirtualBoardIsSelectedAtOnce()
{
    makeRig({QString(), QString(), virtualBoardPort()});
    // The device becomes known only after the panel was built with the remembered port. The first
    // refresh after that has to restore the virtual board, although ttyACM0 is listed before it.
    m_rig->choice.setVirtualBoardDevice(virtualBoardDevice);
    m_rig->connectPorts({"ttyACM0"});
    QCOMPARE(m_rig->choice.port(), virtualBoardPort());
    QCOMPARE(m_rig->panel.portSelector().currentText(), QStringLiteral("Виртуальная плата"));
    // Once restored, the user's later choice of a port is kept.
    m_rig->panel.portSelector().setCurrentIndex(0);
    m_rig->connectPorts({"ttyACM0", "ttyACM1"});
    QCOMPARE(m_rig->choice.port(), QStringLiteral("ttyACM0"));
}

void TestRunPanel::debugSwitchIsOfferedOnTheVirtualBoardOnly()
{
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    // The same line serves both passes: enabled for the virtual board, disabled for a port of the
    // computer.
    QCOMPARE(panel.debugSwitch().isEnabled(), m_board == Virtual);
    // The debugger's controls take no room while debugging is off, which keeps the error list at
    // the place layout() expects.
    QCOMPARE(panel.debugView()->height(), 0);
}

void TestRunPanel::tickedDebugSwitchMakesTheUploadADebugBuild()
{
    if (m_board != Virtual)
        QSKIP("Debugging is done on the virtual board.");
    makeRig();
    RunPanel &panel = m_rig->panel;
    connectBoard();
    QList<bool> changes;
    connect(&panel, &RunPanel::debuggingChanged, this, [&changes](bool on) { changes << on; });
    // Aimed near the left edge, at the box itself. A QCheckBox reacts to its box and text, and the
    // middle of a wide one may lie beside them.
    QTest::mouseClick(&panel.debugSwitch(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(panel.debugging());
    QVERIFY(panel.debugView()->height() > 0);
    // The error list starts below the controls.
    QVERIFY(panel.errorText().y() >= panel.debugView()->y() + panel.debugView()->height());
    // The switch is ticked before compiling, and the upload that follows must hand the toolchain
    // the debug setting.
    QVERIFY(compileToSizeCheck());
    panel.updateButtons();
    m_rig->toolchain.print(finishedMarker).install(m_rig->log("upload_log.txt"));
    QVERIFY(upload());
    QCOMPARE(m_rig->toolchain.debugBuild(), QStringLiteral("1"));

    // Another port ends debugging; the next upload is a normal one.
    m_rig->connectPorts({"ttyACM0"});
    // The virtual board stays selected when the ports are refreshed, so the switch to ttyACM0 has
    // to be made here.
    panel.portSelector().setCurrentIndex(panel.portSelector().findData("ttyACM0"));
    QVERIFY(!panel.debugging());
    QVERIFY(!panel.debugSwitch().isEnabled());
    // One signal for switching on and one for the port that ended it; compiling and uploading in
    // between must add none.
    QCOMPARE(changes, (QList<bool>{true, false}));
    // No new compile is needed, since the port is not part of the sketch's text and the upload
    // button stays enabled. The output installed for the first upload serves this one too.
    QVERIFY(upload());
    QCOMPARE(m_rig->toolchain.debugBuild(), QString());
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The rectangles of layout_data() hold for S = 1, so the resolution is fixed instead of being
    // taken from the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestRunPanel computerPort(TestRunPanel::OnComputerPort);
    TestRunPanel virtualBoard(TestRunPanel::Virtual);
    // The second pass runs even when the first one failed. qExec() answers the number of failures,
    // so the sum is 0 only when both passes succeed.
    const int computerPortFailures = QTest::qExec(&computerPort, argc, argv);
    return computerPortFailures + QTest::qExec(&virtualBoard, argc, argv);
}

#include "tst_run_panel.moc"
