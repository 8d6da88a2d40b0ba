/*
 * Runs ProgramCompiler against a scripted toolchain and checks what a build leaves behind:
 * progress values, message boxes, error records, log files and the exit status. A test queues
 * output chunks with print(), fixes the exit status with install(), attaches a RunSpy and calls
 * compile(), which starts the run and waits for its end. Boxes are recorded by a dialogs object
 * that init() installs, together with a new sandbox folder, toolchain and compiler for each test.
 * The spy has to exist before the start, because the first progress value is emitted by start()
 * itself.
 */
#include "BuildSandbox.h"
#include "CapturedRun.h"
#include "RunSpy.h"
#include "StandInToolchain.h"

#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ToolchainContract.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// This title also heads the box for a toolchain that cannot be started; only the text tells the
// two cases apart.
const QString noPortTitle = QStringLiteral("Загрузка невозможна");
const QString noPortText
        = QStringLiteral("COM порты не обнаружены. Проверьте подключение платы к компьютеру.");
const QString errorsFound
        = QStringLiteral("Компиляция не удалась: в программе есть ошибки. Они перечислены под "
                         "кнопками и отмечены на блоках красным.");
// A chunk with this marker adds no progress value, so tests can end their script with it without
// changing the expected list.
const QByteArray finishedMarker = QByteArray(ToolchainContract::Marker::runEnd) + "\r\n";

// Notes, each time a box is shown, what the run has done by then.
class ObservingDialogs : public ScriptedDialogs
{
public:
    void message(const Message &message) override
    {
        // The box is recorded before the callback runs, so a callback sees it in the list. Tests
        // that set no callback leave the function empty, and calling an empty std::function would
        // throw, hence the test below.
        ScriptedDialogs::message(message);
        if (onMessage)
            onMessage();
    }

    std::function<void()> onMessage;
};

// A file that cannot be opened and an empty file look the same here; where the difference matters,
// a test asks QFile::exists().
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each of its data rows,
// so rows share no folder, log or compiler. State that outlives a run is therefore tested within a
// single function.
class TestProgramCompiler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void commandLineAndEnvironment();
    void noPortShowsBoxAndStartsNothing();
    void progress_data();
    void progress();
    void errorChunkShowsBoxThenParsesThenWritesFailureLog();
    void chunksAfterAnErrorWriteFailureLogsAgain();
    void runListsOnlyItsOwnErrors();
    void compileLogHoldsEveryRun();
    void compileLogKeepsRawBytes();
    void newRunKeepsSizeCheckFlag();
    void finishedCarriesExitCode_data();
    void finishedCarriesExitCode();
    void logThatCannotBeOpenedIsReported();
    void toolchainThatCannotStartIsReported_data();
    void toolchainThatCannotStartIsReported();

private:
    bool compile(RunSpy &spy, const QString &port = QStringLiteral("ttyACM0"));
    // The name is appended without a separator, so m_buildFolder has to end in a slash.
    QString compileLog() const { return m_buildFolder + QStringLiteral("compile_log.txt"); }
    QStringList failureLogs() const;

    // Declared in order of dependence: the toolchain's folder lies in the sandbox and the compiler
    // is given that folder.
    std::unique_ptr<BuildSandbox> m_sandbox;
    std::unique_ptr<StandInToolchain> m_toolchain;
    std::unique_ptr<ProgramCompiler> m_compiler;
    // Borrowed: the object itself is handed over to Dialogs::install(), and each init() sets the
    // pointer anew.
    ObservingDialogs *m_dialogs = nullptr;
    QString m_buildFolder;
};

void TestProgramCompiler::init()
{
    auto dialogs = std::make_unique<ObservingDialogs>();
    // The pointer has to be taken before the move, which leaves the unique_ptr empty.
    m_dialogs = dialogs.get();
    Dialogs::install(std::move(dialogs));
    m_sandbox = std::make_unique<BuildSandbox>();
    m_buildFolder = m_sandbox->buildFolder();
    m_toolchain = std::make_unique<StandInToolchain>(m_sandbox->filePath("program"));
    m_compiler = std::make_unique<ProgramCompiler>(m_toolchain->folder());
}

void TestProgramCompiler::cleanup()
{
    // Reverse order of init(): the compiler goes while the folder of its toolchain still exists,
    // and the sandbox around that folder goes last.
    m_compiler.reset();
    m_toolchain.reset();
    m_sandbox.reset();
}

bool TestProgramCompiler::compile(RunSpy &spy, const QString &port)
{
    m_compiler->start(m_buildFolder, QStringLiteral("sketch"), port, 0, 0);
    return spy.waitForEnd();
}

QStringList TestProgramCompiler::failureLogs() const
{
    // Sorted by name, so constFirst() and constLast() give the same files on each call whatever
    // order the file system lists them in.
    return QDir(m_buildFolder)
            .entryList({QStringLiteral("compile_failure_*")}, QDir::Files, QDir::Name);
}

void TestProgramCompiler::commandLineAndEnvironment()
{
    m_toolchain->print("Checking size\r\n").install(compileLog());
    RunSpy spy(m_compiler.get());
    QVERIFY(compile(spy, QStringLiteral("ttyUSB1")));

    // The script's path is relative and so depends on the working directory checked below. The
    // port is missing from this list on purpose of the check: it is read back separately through
    // uploadPort().
    const QStringList arguments{QStringLiteral("quellix-esp-core-lib/run-platformio.py"),
                                "-i",
                                "127.0.0.1",
                                "-p",
                                "3333",
                                "-c",
                                "8266",
                                "-f",
                                m_buildFolder + "sketch.ino",
                                "-b",
                                "UNDEF",
                                "-t",
                                "build"};
    QCOMPARE(m_toolchain->arguments(), arguments);
    QCOMPARE(m_toolchain->uploadPort(), QStringLiteral("ttyUSB1"));
    // canonicalFilePath() resolves symbolic links, so the comparison also holds where the
    // temporary folder is reached through one.
    QCOMPARE(m_toolchain->workingDirectory(), QFileInfo(m_toolchain->folder()).canonicalFilePath());
    // The log opens with the command line, and a single blank, not a line break, separates it from
    // the toolchain's output.
    QCOMPARE(readFile(compileLog()),
             "python.exe arguments: " + arguments.join(' ').toUtf8() + " Checking size\r\n");
}

void TestProgramCompiler::noPortShowsBoxAndStartsNothing()
{
    m_toolchain->print("Checking size\r\n").install(compileLog());
    RunSpy spy(m_compiler.get());
    // Calls start() directly: without a port no process runs, so compile() would wait for an end
    // that does not come. The single 0 shows that progress is reset before the port is looked at.
    m_compiler->start(m_buildFolder, QStringLiteral("sketch"), QString(), 0, 0);

    QCOMPARE(spy.progress(), QList<int>{0});
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, noPortTitle);
    QCOMPARE(m_dialogs->boxes.constFirst().text, noPortText);
    QVERIFY(!m_toolchain->started());
    QVERIFY(!QFile::exists(compileLog()));
    QVERIFY(!spy.finished());
}

void TestProgramCompiler::progress_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<bool>("onStandardError");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("sizeCheckReached");

    // Each element is printed as one chunk. The first gives 3.5, shown as 3, the second 7, the
    // third holds the size check and jumps to 100, and the marker adds nothing; the leading 0
    // comes from the start.
    const QList<QByteArray> build{"rebuilding all\r\n",
                                  "Building for Arduino Uno (arduino:avr:uno)\r\n",
                                  "Checking size\r\nSketch uses 664 bytes (2%) of program "
                                  "storage space. Maximum is 32256 bytes.\r\n",
                                  finishedMarker};
    QTest::newRow("3.5 per chunk, then 100 at the size check")
            << build << false << QList<int>{0, 3, 7, 100} << true;
    QTest::newRow("standard error counts the same")
            << build << true << QList<int>{0, 3, 7, 100} << true;
    // Counting goes on from the jump: 100 + 3.5 is 103.5, shown as 103.
    QTest::newRow("chunks after the size check go beyond 100")
            << QList<QByteArray>{"Checking size\r\n", "Sketch uses 664 bytes\r\n"} << false
            << QList<int>{0, 100, 103} << true;
    QList<QByteArray> many;
    QList<int> climbing{0};
    for (int chunk = 1; chunk <= 29; ++chunk) {
        many.append(QByteArray("line ") + QByteArray::number(chunk) + "\r\n");
        // The sum keeps its fraction and is cut only when shown: chunk 1 gives 3, chunk 2 gives 7,
        // chunk 28 gives 98 and chunk 29 gives 101.
        climbing.append(int(chunk * 3.5));
    }
    QTest::newRow("more than 28 chunks exceed 100") << many << false << climbing << false;
    // After an error the size check is no longer looked for: the last chunk contains its text, yet
    // the flag stays false and the value 0.
    QTest::newRow("an error drops to 0 and stays there")
            << QList<QByteArray>{"Building\r\n",
                                 "sketch.ino:9:5: error: 'y' was not declared\r\n",
                                 "more\r\n",
                                 "Checking size\r\n"}
            << false << QList<int>{0, 3, 0, 0, 0} << false;
    QTest::newRow("the closing marker changes nothing, even beside an error")
            << QList<QByteArray>{"Building\r\n", "error: x\r\nupload_script_finished\r\n"} << false
            << QList<int>{0, 3} << false;
}

void TestProgramCompiler::progress()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(bool, onStandardError);
    // qAsConst keeps the range loop from detaching, and so copying, the shared list.
    for (const QByteArray &chunk : qAsConst(chunks))
        onStandardError ? m_toolchain->printError(chunk) : m_toolchain->print(chunk);
    m_toolchain->install(compileLog());
    RunSpy spy(m_compiler.get());
    QVERIFY(compile(spy));

    // QTEST reads the expected value from the row's column itself, so these two columns need no
    // QFETCH.
    QTEST(spy.progress(), "expected");
    QTEST(m_compiler->sizeCheckReached(), "sizeCheckReached");
}

void TestProgramCompiler::errorChunkShowsBoxThenParsesThenWritesFailureLog()
{
    const QByteArray output = capturedRun("in_function");
    m_toolchain->print(output).print(finishedMarker).install(compileLog(), 1);
    // Starting at -1 makes the test fail if no box is shown at all, since 0 is then never written.
    int errorsWhenShown = -1;
    int failureLogsWhenShown = -1;
    m_dialogs->onMessage = [&] {
        errorsWhenShown = m_compiler->errors().size();
        failureLogsWhenShown = failureLogs().size();
    };
    RunSpy spy(m_compiler.get());
    QVERIFY(compile(spy));

    QCOMPARE(m_dialogs->texts(), QStringList{errorsFound});
    // These checks fix the order of the steps: when the box appeared there was no record and no
    // failure log, and after the run there is one of each.
    QCOMPARE(errorsWhenShown, 0);
    QCOMPARE(failureLogsWhenShown, 0);
    QCOMPARE(m_compiler->errors().size(), 1);
    QCOMPARE(m_compiler->errors().constFirst().line, 9);
    const QStringList logs = failureLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY2(QRegularExpression("^compile_failure_\\d{4}(-\\d\\d){5}\\.txt$")
                     .match(logs.constFirst())
                     .hasMatch(),
             qPrintable(logs.constFirst()));
    const QByteArray failureLog = readFile(m_buildFolder + logs.constFirst());
    QVERIFY(failureLog.startsWith("python.exe arguments: "));
    // The failure log ends with the chunk that held the error; the marker, printed after it, is
    // not in there.
    QVERIFY(failureLog.endsWith(output));
    QCOMPARE(spy.exitCode(), 1);
}

void TestProgramCompiler::chunksAfterAnErrorWriteFailureLogsAgain()
{
    m_toolchain->print("sketch.ino:9:5: error: one\r\n")
            .print("two\r\n")
            .print("exit status 1\r\n")
            .install(compileLog(), 1);
    RunSpy spy(m_compiler.get());
    QVERIFY(compile(spy));

    // Three chunks follow the start and each gives 0, but the box appears once, for the chunk with
    // the error.
    QCOMPARE(m_dialogs->texts(), QStringList{errorsFound});
    QCOMPARE(spy.progress(), (QList<int>{0, 0, 0, 0}));
    const QStringList logs = failureLogs();
    QVERIFY(!logs.isEmpty());
    // How many logs there are is left open. The last one by name has to equal the whole compile
    // log, so later chunks must reach a failure log too.
    QCOMPARE(readFile(m_buildFolder + logs.constLast()), readFile(compileLog()));
}

void TestProgramCompiler::runListsOnlyItsOwnErrors()
{
    for (const char *capture : {"in_function", "global_declaration"}) {
        m_toolchain->print(capturedRun(capture)).print(finishedMarker).install(compileLog(), 1);
        RunSpy spy(m_compiler.get());
        QVERIFY(compile(spy));
    }
    QList<int> lines;
    for (const SourceCodeError &error : qAsConst(m_compiler->errors()))
        lines.append(error.line);
    QCOMPARE(lines, (QList<int>{7, 13}));

    m_toolchain->print("Checking size\r\n").install(compileLog());
    RunSpy spy(m_compiler.get());
    QVERIFY(compile(spy));
    QVERIFY(m_compiler->errors().isEmpty());
}

void TestProgramCompiler::compileLogHoldsEveryRun()
{
    QByteArray expected;
    for (const QByteArray &output : {QByteArray("first run\r\n"), QByteArray("second run\r\n")}) {
        m_toolchain->print(output).install(compileLog());
        RunSpy spy(m_compiler.get());
        QVERIFY(compile(spy));
        // Runs are appended with nothing between them: the second command line follows directly on
        // the line break of "first run".
        expected += "python.exe arguments: " + m_toolchain->arguments().join(' ').toUtf8() + ' '
                    + output;
    }
    QCOMPARE(readFile(compileLog()), expected);
}

void TestProgramCompiler::compileLogKeepsRawBytes()
{
    // \xff is not valid in UTF-8. Decoding the output and encoding it again would replace that
    // byte, so finding it unchanged shows that the log gets the bytes as they came.
    const QByteArray output = "caf\xc3\xa9 \xff\r\n";
    m_toolchain->print(output).install(compileLog());
    RunSpy spy(m_compiler.get());
    QVERIFY(compile(spy));
    QVERIFY(readFile(compileLog()).endsWith(" build " + output));
}

void TestProgramCompiler::newRunKeepsSizeCheckFlag()
{
    m_toolchain->print("Checking size\r\n").install(compileLog());
    RunSpy first(m_compiler.get());
    QVERIFY(compile(first));
    QVERIFY(m_compiler->sizeCheckReached());

    m_toolchain->print("Building\r\n").install(compileLog());
    RunSpy second(m_compiler.get());
    QVERIFY(compile(second));
    // Progress starts over at 0 and reaches only 3, while the flag from the first run is still
    // set; it takes clearSizeCheck() to drop it.
    QCOMPARE(second.progress(), (QList<int>{0, 3}));
    QVERIFY(m_compiler->sizeCheckReached());
    m_compiler->clearSizeCheck();
    QVERIFY(!m_compiler->sizeCheckReached());
}

void TestProgramCompiler::finishedCarriesExitCode_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::newRow("success") << 0;
    QTest::newRow("failure") << 1;
    // A status other than 0 and 1 shows that the number itself is passed on, not just success or
    // failure.
    QTest::newRow("other status") << 7;
}

void TestProgramCompiler::finishedCarriesExitCode()
{
    QFETCH(int, exitCode);
    m_toolchain->print("done\r\n").install(compileLog(), exitCode);
    RunSpy spy(m_compiler.get());
    QVERIFY(compile(spy));
    QCOMPARE(spy.exitCode(), exitCode);
}

void TestProgramCompiler::logThatCannotBeOpenedIsReported()
{
    // This folder is never created, so opening a file in it fails. The trailing slash is needed by
    // compileLog().
    m_buildFolder = m_sandbox->filePath("missing/");
    m_toolchain->print("Checking size\r\n").install(QString());
    RunSpy spy(m_compiler.get());
    QVERIFY(compile(spy));

    const ScriptedDialogs::Box expected{"Не удается открыть файл лога: " + compileLog(),
                                        "No such file or directory"};
    QCOMPARE(m_dialogs->boxes.size(), 2); // at the start and after the chunk
    for (const ScriptedDialogs::Box &box : qAsConst(m_dialogs->boxes)) {
        QCOMPARE(box.title, expected.title);
        QCOMPARE(box.text, expected.text);
    }
    // The run goes on without its log: the chunk is still counted and the size check found.
    QCOMPARE(spy.progress(), (QList<int>{0, 100}));
}

void TestProgramCompiler::toolchainThatCannotStartIsReported_data()
{
    QTest::addColumn<QByteArray>("launcher");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("missing");

    const int executable = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    // A null array stands for no launcher at all; the test function tells it from a launcher with
    // content by isNull().
    QTest::newRow("no launcher") << QByteArray() << executable << QStringLiteral("python/python");
    QTest::newRow("launcher not executable")
            << QByteArray("#!/bin/sh\n") << int(QFileDevice::ReadOwner)
            << QStringLiteral("python/python");
    // Here the launcher exists and may be executed, but the system cannot find the interpreter
    // named in its first line. The message has to name that interpreter, not the launcher.
    QTest::newRow("interpreter missing") << QByteArray("#!/nonexistent/python3\nprint()\n")
                                         << executable << QStringLiteral("/nonexistent/python3");
}

void TestProgramCompiler::toolchainThatCannotStartIsReported()
{
    QFETCH(QByteArray, launcher);
    QFETCH(int, permissions);
    QFETCH(QString, missing);
    const QString launcherPath = m_toolchain->folder() + QStringLiteral("/python/python");
    // The existing launcher has to go first, as the first row puts nothing in its place.
    QFile::remove(launcherPath);
    if (!launcher.isNull()) {
        QFile file(launcherPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(launcher);
        // Closed before the run, because Linux refuses to execute a file that is still open for
        // writing. The permissions come last, since neither set includes the right to write.
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::Permissions(permissions)));
    }
    // The data function runs before init() has made a toolchain, so its rows can give only a path
    // relative to the folder; it is completed here.
    if (missing.startsWith(QLatin1String("python/")))
        missing = m_toolchain->folder() + QLatin1Char('/') + missing;

    RunSpy spy(m_compiler.get());
    QVERIFY(compile(spy));
    // A run that never started still ends for the spy, with -1 in place of an exit status.
    QCOMPARE(spy.exitCode(), -1);
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, noPortTitle);
    QCOMPARE(m_dialogs->boxes.constFirst().text,
             "Не удается запустить средства сборки программы: не найден " + missing);
}

QTEST_GUILESS_MAIN(TestProgramCompiler)
#include "tst_program_compiler.moc"
