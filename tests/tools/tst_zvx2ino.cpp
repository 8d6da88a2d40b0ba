/*
 * Runs the zvx2ino converter as a separate process and compares its exit status, standard output,
 * standard error and written files with what is expected. Most tests fill a temporary folder with
 * projects, call run() with that folder as working folder and home, and check the Result it
 * returns. Expected sketches are put together by sketch() from a define, the fixed includes and a
 * body, or come from SketchGenerator working on the same program in this process. Tests that build
 * a Workspace here install ScriptedDialogs first and save the project with SketchWriter for the
 * converter to read.
 */
#include "base/core/AppConstants.h"
#include "base/firmware/Boards.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "support/FaultyPrograms.h"
#include "support/ScriptedDialogs.h"
#include "support/SpecialFiles.h"
#include "support/TestPrograms.h"

#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace TestPrograms;

namespace {

// The macro must expand to a string literal, since the path is formed by joining adjacent
// literals.
const QString programFixture = QStringLiteral(ZOLVEX_FIXTURES "/zvx2ino_program.zvx");

// What every sketch begins with after its define line.
const QByteArray includes = "#include \"math.h\"\n"
                            "#include <Servo.h> \n"
                            "#include <StepperMotor.h> \n"
                            "#include <DC_Motor.h> \n"
                            "#include <Ultrasonic.h> \n";

// The fixture's sketch below the preamble: the variable счёт, the Start chain (an
// assignment, a print of a Russian word, a call of the user's function) and the
// function мигнуть with its int parameter раз.
const QByteArray programBody
        = "int schjot;\n"
          "void setup() {\n"
          "    schjot = 0;\n"
          "    Serial.println(\"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\");\n"
          "    mignut(3);\n"
          "}\n"
          "\n"
          "void mignut(int raz) {\n"
          "    delay(raz*1000);\n"
          "}\n"
          "\n"
          "\n"
          "void loop () { }";

// What a project without blocks gives: an empty setup() and the fixed loop(), with no line end
// after it. Declarations of variables go in front of it.
const QByteArray emptyProgramBody = "void setup() {\n"
                                    "}\n"
                                    "\n"
                                    "void loop () { }";

// The exact sketch text: sketch("ARDUINO_UNO", body) starts with "#define ARDUINO_UNO 1", then the
// includes, then the body. With `quellix` one more include and an empty line come before the body;
// without it the body follows the last include directly.
QByteArray sketch(const QByteArray &define, const QByteArray &body, bool quellix = false)
{
    return "#define " + define + " 1\n" + includes
           + (quellix ? "#include <QuellixCoreLib.h> \n\n" : "") + body;
}

// A file that cannot be opened reads as empty, so a comparison with this result proves something
// only when the expected content is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders too, which setUiLanguage() needs in a fresh home. A short write counts
// as failure, so a test does not go on with half a project.
bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The exit code stays -1 when the converter did not start, crashed or ran out of time. No test
// expects -1, so each comparison of the exit code fails in these cases.
struct Result
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// One converter run in `folder`, which is also the child's home folder. The display
// variables are removed and the platform named is one that does not exist, so every run
// also checks that the converter needs no display and loads no platform plugin.
Result run(const QString &folder, const QStringList &arguments)
{
    // Starts from this process's own environment, so that library paths and the locale reach the
    // child; just the entries below differ.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(ZVX2INO), arguments);
    // The child sees the end of its standard input at once, so a read from it could not hang the
    // run.
    process.closeWriteChannel();
    Result result;
    // A generous bound: the sanitizer build starts slowly on a busy machine.
    if (!process.waitForFinished(120000)) {
        // The second wait lets the killed child end before the QProcess is destroyed. Its output
        // is dropped: the Result goes back with its initial values.
        process.kill();
        process.waitForFinished();
        return result;
    }
    // After a crash exitCode() has no meaning, so -1 is kept; what the child wrote before is still
    // collected for the failure message.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// Splitting "a\nb\n" gives "a", "b" and an empty piece after the last line end, which is removed.
// Empty output gives a single empty piece, so it ends as no lines at all. An empty line in the
// middle stays and counts as a line.
QList<QByteArray> stderrLines(const Result &result)
{
    QList<QByteArray> lines = result.err.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Writes the setting that the converter finds through its home folder, so `home` must be the
// folder later given to run(). An empty language writes nothing and leaves the converter to its
// default. The language goes into the JSON text as it is, so it must hold no quotes or
// backslashes.
void setUiLanguage(const QString &home, const QString &language)
{
    if (language.isEmpty())
        return;
    const QString path = QDir(home).filePath(AppConstants::applicationName + QLatin1Char('/')
                                             + AppConstants::languageFileName);
    // QVERIFY in a helper returns from the helper alone: the test is marked as failed, but its
    // function goes on.
    QVERIFY(writeFile(path, "{\"ui_lang\": \"" + language.toUtf8() + "\"}"));
}

} // namespace

// QtTest calls a slot ending in _data before the slot of the same name without it, then runs that
// one once per row. Slots without such a partner run once. A new test needs its declaration here,
// or it is not run.
class TestZvx2ino : public QObject
{
    Q_OBJECT

private slots:
    void exitStatusTellsWhatWentWrong_data();
    void exitStatusTellsWhatWentWrong();
    void unknownBoardListsTheValidNames();
    void versionAndHelpGoToStandardOutput_data();
    void versionAndHelpGoToStandardOutput();
    void writesTheSketchOfTheProjectExactly_data();
    void writesTheSketchOfTheProjectExactly();
    void outputFileGetsTheSameBytes_data();
    void outputFileGetsTheSameBytes();
    void specialOutputIsWrittenInPlace_data();
    void specialOutputIsWrittenInPlace();
    void fifoOutputReachesItsReader();
    void messagesWhileReadingGoToStderrOneLineEach_data();
    void messagesWhileReadingGoToStderrOneLineEach();
    void matchesWhatTheProgramGeneratesForItsSavedProject();
    void checkTellsEachProblemOnALine_data();
    void checkTellsEachProblemOnALine();
    void checkFindsNothingInSoundPrograms();
    void linksNoWidgets();
};

// The rows keep two kinds of failure apart: 1 when a file cannot be read or written, 2 when the
// command line itself is refused. Each row with 2 expects the hint at --help as its second line;
// rows with 1 expect one line.
void TestZvx2ino::exitStatusTellsWhatWentWrong_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // Each line on standard error must contain the matching fragment.
    QTest::addColumn<QStringList>("messages");

    // Ends in a blank, so a file name can be added straight after it; the reason follows the name.
    const QString cannotOpen = QStringLiteral("zvx2ino: Не удалось открыть проект ");
    const QString notAProject = QStringLiteral("Это не файл проекта.");
    const QString tryHelp = QStringLiteral("zvx2ino: try \"zvx2ino --help\"");

    QTest::newRow("project") << QStringList{"program.zvx"} << 0 << QStringList();
    // The fragment stops at the blank after the name, so the wording of the reason is left open
    // here, as it is for a folder.
    QTest::newRow("missing file") << QStringList{"nothing.zvx"} << 1
                                  << QStringList{cannotOpen + "nothing.zvx "};
    QTest::newRow("not JSON") << QStringList{"broken.zvx"} << 1
                              << QStringList{cannotOpen + "broken.zvx " + notAProject};
    QTest::newRow("JSON array") << QStringList{"list.zvx"} << 1
                                << QStringList{cannotOpen + "list.zvx " + notAProject};
    QTest::newRow("empty file") << QStringList{"empty.zvx"} << 1
                                << QStringList{cannotOpen + "empty.zvx " + notAProject};
    QTest::newRow("folder") << QStringList{"folder.zvx"} << 1
                            << QStringList{cannotOpen + "folder.zvx "};
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends. These rows
    // and their linked forms need the converter to refuse both without waiting or reading on;
    // otherwise run() reaches its time limit and the exit code is -1.
    QTest::newRow("FIFO") << QStringList{"fifo.zvx"} << 1
                          << QStringList{cannotOpen + "fifo.zvx " + notAProject};
    QTest::newRow("endless device")
            << QStringList{"zero.zvx"} << 1 << QStringList{cannotOpen + "zero.zvx " + notAProject};
    QTest::newRow("link to a FIFO") << QStringList{"fifo-link.zvx"} << 1
                                    << QStringList{cannotOpen + "fifo-link.zvx " + notAProject};
    QTest::newRow("link to an endless device")
            << QStringList{"zero-link.zvx"} << 1
            << QStringList{cannotOpen + "zero-link.zvx " + notAProject};
    QTest::newRow("no argument") << QStringList() << 2
                                 << QStringList{"zvx2ino: no project file given", tryHelp};
    QTest::newRow("two arguments")
            << QStringList{"program.zvx", "program.zvx"} << 2
            << QStringList{"zvx2ino: one project file expected, 2 given", tryHelp};
    QTest::newRow("unknown option")
            << QStringList{"--frobnicate", "program.zvx"} << 2
            << QStringList{"zvx2ino: Unknown option 'frobnicate'.", tryHelp};
    QTest::newRow("board without a name")
            << QStringList{"program.zvx", "--board"} << 2
            << QStringList{"zvx2ino: Missing value after '--board'.", tryHelp};
    QTest::newRow("unknown board")
            << QStringList{"--board", "Arduino Due", "program.zvx"} << 2
            << QStringList{"zvx2ino: unknown board \"Arduino Due\"", tryHelp};
    // Board names are matched with their case: "Arduino Uno" is accepted in other tests, "arduino
    // uno" is not.
    QTest::newRow("board name in another case")
            << QStringList{"--board", "arduino uno", "program.zvx"} << 2
            << QStringList{"zvx2ino: unknown board \"arduino uno\"", tryHelp};
    QTest::newRow("output is the project")
            << QStringList{"-o", "program.zvx", "program.zvx"} << 2
            << QStringList{"zvx2ino: the output program.zvx is the project file itself", tryHelp};
    // Both paths lead to one file though their texts differ, so comparing the arguments as strings
    // would miss it. The detour works because folder.zvx is a real folder here.
    QTest::newRow("output is the project under another name")
            << QStringList{"-o", "./folder.zvx/../program.zvx", "program.zvx"} << 2
            << QStringList{"zvx2ino: the output ./folder.zvx/../program.zvx is the project file "
                           "itself",
                           tryHelp};
    QTest::newRow("output is a link to the project")
            << QStringList{"-o", "link.zvx", "program.zvx"} << 2
            << QStringList{"zvx2ino: the output link.zvx is the project file itself", tryHelp};
    // A hard link is a second name with equal standing. Resolving links or cleaning up the path
    // does not reveal it; the two names have in common the file itself.
    QTest::newRow("output is a hard link to the project")
            << QStringList{"--output", "hard.zvx", "program.zvx"} << 2
            << QStringList{"zvx2ino: the output hard.zvx is the project file itself", tryHelp};
    QTest::newRow("check") << QStringList{"--check", "program.zvx"} << 0 << QStringList();
    QTest::newRow("check with an output")
            << QStringList{"--check", "-o", "sketch.ino", "program.zvx"} << 2
            << QStringList{"zvx2ino: --check writes no sketch: it does not go with --output",
                           tryHelp};
    QTest::newRow("check of a missing file") << QStringList{"--check", "nothing.zvx"} << 1
                                             << QStringList{cannotOpen + "nothing.zvx "};
    // The command line is in order here and the write fails, hence 1 and a single line without the
    // hint.
    QTest::newRow("output folder missing")
            << QStringList{"-o", "missing/sketch.ino", "program.zvx"} << 1
            << QStringList{"zvx2ino: cannot write missing/sketch.ino: "};
}

// Makes the same set of files for every row, so a row is free to name whichever it needs. The
// arguments are relative, which works because run() starts the converter inside this folder.
void TestZvx2ino::exitStatusTellsWhatWentWrong()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, messages);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::copy(programFixture, folder.filePath("program.zvx")));
    QVERIFY(writeFile(folder.filePath("broken.zvx"), "{\"heads\": [ this is not JSON"));
    QVERIFY(writeFile(folder.filePath("list.zvx"), "[{\"heads\": []}]"));
    QVERIFY(writeFile(folder.filePath("empty.zvx"), QByteArray()));
    QVERIFY(QDir(folder.path()).mkdir("folder.zvx"));
    QVERIFY(makeFifo(folder.filePath("fifo.zvx")));
    QVERIFY(makeDevice(folder.filePath("zero.zvx"), "/dev/zero"));
    // A relative link target is looked up from the folder the link is in, so this leads to the
    // copy beside it.
    QVERIFY(QFile::link("program.zvx", folder.filePath("link.zvx")));
    QVERIFY(QFile::link("fifo.zvx", folder.filePath("fifo-link.zvx")));
    QVERIFY(QFile::link("/dev/zero", folder.filePath("zero-link.zvx")));
    QCOMPARE(::link(QFile::encodeName(folder.filePath("program.zvx")).constData(),
                    QFile::encodeName(folder.filePath("hard.zvx")).constData()),
             0);

    const Result result = run(folder.path(), arguments);
    QCOMPARE(result.exitCode, exitCode);
    // On success the sketch may go to standard output, so nothing is said about it in this test; a
    // failed run must leave it empty, so that no partial sketch is taken for a result.
    if (exitCode != 0)
        QVERIFY2(result.out.isEmpty(), result.out.constData());
    const QList<QByteArray> lines = stderrLines(result);
    // Comparing the counts first keeps messages.at(i) in range below and catches extra lines.
    // Lines and fragments are then matched by position, so the order of the messages matters too.
    QCOMPARE(lines.size(), messages.size());
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        QVERIFY2(line.contains(messages.at(i)), qPrintable(line));
    }
    // The row with a missing output folder expects an error, not a folder made on the way.
    QVERIFY(!QFile::exists(folder.filePath("missing")));
    // The project must survive unchanged, above all in the rows that name it as the output under
    // one of its names.
    QCOMPARE(readFile(folder.filePath("program.zvx")), readFile(programFixture));
    QVERIFY(isSpecial(folder.filePath("fifo.zvx")));
}

void TestZvx2ino::unknownBoardListsTheValidNames()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Result result = run(folder.path(), {"--board", "Arduino Due", programFixture});
    QCOMPARE(result.exitCode, 2);
    // value(0) gives an empty text when nothing was written, so the name checks below fail instead
    // of reading past the end of the list.
    const QString message = QString::fromUtf8(stderrLines(result).value(0));
    // Pins the number of boards, so adding or removing one means changing this test. It also keeps
    // the loop below from passing on an empty list.
    QCOMPARE(boardNames().size(), 10);
    // The quotes are part of what is searched for, so a name that is the beginning of a longer one
    // is not found inside that one.
    for (const QString &name : boardNames())
        QVERIFY2(message.contains('"' + name + '"'), qPrintable(name));
}

void TestZvx2ino::versionAndHelpGoToStandardOutput_data()
{
    QTest::addColumn<QString>("option");
    // The whole output when given, otherwise only the fragments are checked.
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QStringList>("fragments");

    // The version is compared as a whole, line end included, so these two rows have to change with
    // the program's version.
    QTest::newRow("--version") << "--version" << QByteArray("zvx2ino 2.1.4\n") << QStringList();
    QTest::newRow("-v") << "-v" << QByteArray("zvx2ino 2.1.4\n") << QStringList();
    // Samples of the help text: the usage line, the options, one board name and the exit statuses.
    // The rest of the text may change without breaking the test.
    const QStringList help{"[options] FILE.zvx",
                           "-h, --help",
                           "--board <NAME>",
                           "\"Arduino Uno\"",
                           "-o, --output <OUT>",
                           "--check",
                           "Exit status:",
                           "  3  --check found at least one error"};
    QTest::newRow("--help") << "--help" << QByteArray() << help;
    QTest::newRow("-h") << "-h" << QByteArray() << help;
}

void TestZvx2ino::versionAndHelpGoToStandardOutput()
{
    QFETCH(QString, option);
    QFETCH(QByteArray, output);
    QFETCH(QStringList, fragments);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Result result = run(folder.path(), {option});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    if (!output.isEmpty())
        QCOMPARE(result.out, output);
    for (const QString &fragment : fragments)
        QVERIFY2(result.out.contains(fragment.toUtf8()), qPrintable(fragment));
}

void TestZvx2ino::writesTheSketchOfTheProjectExactly_data()
{
    QTest::addColumn<QStringList>("boardArguments");
    QTest::addColumn<QByteArray>("expected");

    // The default is checked against the same text as the explicit "Arduino Uno" in the next row,
    // so the two cannot drift apart unnoticed.
    QTest::newRow("Arduino Uno by default") << QStringList() << sketch("ARDUINO_UNO", programBody);
    QTest::newRow("Arduino Uno") << QStringList{"--board", "Arduino Uno"}
                                 << sketch("ARDUINO_UNO", programBody);
    QTest::newRow("Arduino Mini 328P") << QStringList{"--board", "Arduino Mini 328P"}
                                       << sketch("ARDUINO_MINI_328P", programBody);
    // The one board here whose sketch has the extra include, hence the third argument. The define
    // is the board's name in capitals with underscores for blanks: "NodeMCU v3" becomes
    // NODEMCU_V3.
    QTest::newRow("NodeMCU v3 includes the Quellix library")
            << QStringList{"--board", "NodeMCU v3"} << sketch("NODEMCU_V3", programBody, true);
}

void TestZvx2ino::writesTheSketchOfTheProjectExactly()
{
    QFETCH(QStringList, boardArguments);
    QFETCH(QByteArray, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Result result = run(folder.path(), boardArguments + QStringList{programFixture});
    // Standard error is compared first, so that when the converter complains its own message shows
    // up in the test's report rather than a bare exit code.
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, expected);
}

void TestZvx2ino::outputFileGetsTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("previousContent");

    QTest::newRow("new file") << QByteArray();
    // 4096 bytes are more than the whole sketch, so if the old file were overwritten without being
    // shortened, a tail of x would remain and the comparison would fail.
    QTest::newRow("longer file replaced") << QByteArray(4096, 'x');
}

void TestZvx2ino::outputFileGetsTheSameBytes()
{
    QFETCH(QByteArray, previousContent);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString out = folder.filePath("sketch.ino");
    // Empty content stands for no file at all: in that row the converter has to create the output
    // itself.
    if (!previousContent.isEmpty())
        QVERIFY(writeFile(out, previousContent));

    const Result result
            = run(folder.path(), {"--board", "NodeMCU v3", "-o", "sketch.ino", programFixture});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    // With an output file named, the sketch must not appear on standard output as well.
    QCOMPARE(result.out, QByteArray());
    QCOMPARE(readFile(out), sketch("NODEMCU_V3", programBody, true));
    // The output is the one file listed, so a temporary file left over from writing under a
    // visible name would fail here.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"sketch.ino"});
}

void TestZvx2ino::specialOutputIsWrittenInPlace_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("/dev/null") << "/dev/null" << 0 << QByteArray();
    // Opening /dev/full works, while writing to it fails with ENOSPC. The row therefore needs the
    // converter to notice the failed write, not just a failed open. The reason is taken from
    // qt_error_string() so that it follows the system's own wording.
    QTest::newRow("/dev/full") << "/dev/full" << 1
                               << QByteArray("zvx2ino: cannot write device: ")
                                          + qt_error_string(ENOSPC).toUtf8() + "\n";
}

// An atomic write would rename a new file over the device and replace it.
void TestZvx2ino::specialOutputIsWrittenInPlace()
{
    QFETCH(QString, device);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(makeDevice(folder.filePath("device"), device));
    const Result result = run(folder.path(), {"-o", "device", programFixture});
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.err, err);
    // Checked for both devices, so a failed write must leave the device in place just as a
    // successful one does.
    QVERIFY(isSpecial(folder.filePath("device")));
    // QDir::System makes the listing include devices, which QDir::Files alone leaves out.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::System), QStringList{"device"});
}

void TestZvx2ino::fifoOutputReachesItsReader()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fifo = folder.filePath("sketch.ino");
    QVERIFY(makeFifo(fifo));
    // Opened without waiting for a writer; the sketch fits into the FIFO's buffer.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    // The reading end is already open, so the converter can open the FIFO for writing without
    // waiting. run() returns after the child has ended, and nothing reads in between, so a sketch
    // larger than the FIFO's buffer would block the child until the time limit.
    const Result result = run(folder.path(), {"-o", "sketch.ino", programFixture});
    QByteArray received(65536, '\0');
    // The writer is gone by now, so one read fetches what the buffer holds: a few hundred bytes,
    // far less than the 65536 there is room for.
    const ssize_t size = ::read(reader, received.data(), size_t(received.size()));
    ::close(reader);

    // The checks wait until the descriptor is closed, because a failing one leaves the function at
    // once.
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    // A failed read gives -1, which is treated as nothing received, so the comparison fails with
    // an empty text.
    QCOMPARE(received.left(int(std::max<ssize_t>(size, 0))), sketch("ARDUINO_UNO", programBody));
    QVERIFY(isSpecial(fifo));
}

void TestZvx2ino::messagesWhileReadingGoToStderrOneLineEach_data()
{
    QTest::addColumn<QByteArray>("variables");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("expectedErr");
    QTest::addColumn<QByteArray>("declarations");

    // Two variables of different types with one name: the first is kept and the second refused, so
    // the sketch declares "int x;" and no float.
    const QByteArray duplicate = R"([{"Type": 1, "Name": "x"}, {"Type": 2, "Name": "x"}])";
    QTest::newRow("duplicate name")
            << duplicate << QString()
            << QByteArray("zvx2ino: Ошибка при создании переменной. Такое имя уже есть!\n")
            << QByteArray("int x;\n");
    // The same project with the interface language set: the message changes, the sketch does not.
    QTest::newRow("duplicate name, English interface")
            << duplicate << "English"
            << QByteArray("zvx2ino: The variable cannot be made: this name is already taken!\n")
            << QByteArray("int x;\n");
    // This box's text has four lines, each ending in a blank.
    QTest::newRow("invalid name")
            << QByteArray(R"([{"Type": 1, "Name": "1x"}, {"Type": 2, "Name": "y"}])") << QString()
            << QByteArray("zvx2ino: Некорректное имя переменной. Имя не должно: 1) быть пустым "
                          "2) содержать символы (кроме нижнего подчеркивания: _) 3) начинаться с "
                          "цифры\n")
            << QByteArray("float y;\n");
    // The second "x" and the empty name are refused, each with its own line and in the order of
    // the list. The first "x" and the last variable remain; type 5 is a String, and "текст" is
    // written as tekst in the sketch.
    QTest::newRow("two problems")
            << QByteArray(R"([{"Type": 1, "Name": "x"}, {"Type": 1, "Name": "x"},
                              {"Type": 1, "Name": ""}, {"Type": 5, "Name": "текст"}])")
            << QString()
            << QByteArray("zvx2ino: Ошибка при создании переменной. Такое имя уже есть!\n"
                          "zvx2ino: Некорректное имя переменной. Имя не должно: 1) быть пустым "
                          "2) содержать символы (кроме нижнего подчеркивания: _) 3) начинаться с "
                          "цифры\n")
            << QByteArray("int x;\nString tekst;\n");
}

void TestZvx2ino::messagesWhileReadingGoToStderrOneLineEach()
{
    QFETCH(QByteArray, variables);
    QFETCH(QString, language);
    QFETCH(QByteArray, expectedErr);
    QFETCH(QByteArray, declarations);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    setUiLanguage(folder.path(), language);
    // The smallest project around the variables: no heads and no functions, so the sketch consists
    // of the declarations and the empty program.
    QVERIFY(writeFile(folder.filePath("variables.zvx"),
                      R"({"heads": [], "functionHeaders": [], "variables": )" + variables + "}"));

    const Result result = run(folder.path(), {"variables.zvx"});
    // A refused variable is reported but does not make the conversion fail: the exit status stays
    // 0 and the sketch is still written.
    QCOMPARE(result.exitCode, 0);
    // Compared as QString so that a difference in Cyrillic text is readable in the report, not
    // shown as escaped bytes.
    QCOMPARE(QString::fromUtf8(result.err), QString::fromUtf8(expectedErr));
    QCOMPARE(result.out, sketch("ARDUINO_UNO", declarations + emptyProgramBody));
}

// Builds one program in memory, then takes its sketch by two ways: straight from the generator in
// this process, and by saving the project and letting the converter read it back. Equal texts mean
// that nothing the sketch depends on is lost in saving and loading.
void TestZvx2ino::matchesWhatTheProgramGeneratesForItsSavedProject()
{
    ScriptedDialogs *dialogs = ScriptedDialogs::install();
    QTemporaryDir folder;
    QVERIFY(folder.isValid());

    // A while loop counting up, an if-else with a label in one body, and a function with
    // two parameters called from the Start chain.
    Workspace workspace;
    BlocksLibrary &library = workspace.library();
    QVERIFY(library.createVariable("шаг", 1, QColor(98, 178, 175)));
    QVERIFY(library.createVariable("servo1", 7, QColor(85, 123, 194)));
    workspace.addStartHead();
    Block *last = workspace.findStartHead();

    StackPtr loop = make(Block::WhileLoop, "void:Пока верно %bool выполнять:", "while(%b) {");
    // The raw pointer is taken now because hang() below takes ownership of `loop`; the block
    // itself stays where it is, inside the workspace.
    Block *whileBlock = loop.get();
    Block *less = plug(whileBlock, 0, make(Block::Comparison, "bool:  %a < %a  ", "%a < %a"));
    plug(less, 0, variable("int:шаг"));
    less->getArg(1)->returnType = 1; // as plugging the variable in does
    type(less, 1, "10");
    // hang() returns the last block of what it inserted, here the loop's closing bar. `last` is
    // thus the place below the loop, while whileBlock remains the place to hang its body.
    last = hang(last, std::move(loop));
    StackPtr count = make(Block::Assignment, "a:%a  =  %a", "%n = %n");
    plug(count.get(), 0, variable("int:шаг"));
    Block *sum = plug(count.get(), 1, make(Block::Arithmetic, "n:%n  +  %n", "(%n + %n)"));
    plug(sum, 0, variable("int:шаг"));
    type(sum, 1, "1");
    // Goes directly under the loop's head and so before its closing bar, which makes it the body:
    // the sketch gets schjot-like transliterated names, here shag set to (shag + 1).
    hang(whileBlock, std::move(count));

    StackPtr branch = make(Block::IfElse, "void:Если %bool то:", "if(%b) {");
    Block *ifElse = branch.get();
    plug(ifElse, 0, make(Block::Comparison, "bool: истина ", "true"));
    last = hang(last, std::move(branch));
    StackPtr label = make(Block::Call, "void:Метка %void", "%v:");
    type(label.get(), 0, "метка 1");
    hang(ifElse, std::move(label));
    StackPtr turn = make(Block::Call, "void:Серво %Servo на угол %n", "%s.write(%d)");
    plug(turn.get(), 0, variable("Servo:servo1", Block::ObjectVariable));
    type(turn.get(), 1, "90");
    // The label was hung under the if-else just before, so the first `next` is the label and the
    // second is the else bar. Hanging below the bar puts the servo block into the else part;
    // before the label was in place the same steps would have led one block too far.
    hang(ifElse->next->next, std::move(turn));
    StackPtr call = make(Block::Call, "void:ехать %int %float", "ehat(%d, %f)");
    type(call.get(), 0, "3");
    type(call.get(), 1, "0.5");
    // `last` is the end of the if-else, so the call comes after it in the Start chain and not in
    // its else part.
    hang(last, std::move(call));

    StackPtr header = make(Block::FunctionHeader, "void:ехать %int %float", "ehat(%d, %f)");
    header->setNameFromLabel(); // as the palette entry it is copied from is named
    header->setParamNames({"шаги", "v"});
    header->x = 500;
    Block *headerBlock = workspace.appendHead(std::move(header));
    StackPtr wait = make(Block::Call, "void:Подождать %n секунд", "delay(%n*1000)");
    // The value is named after the second parameter set above, "v", and so turns into that
    // parameter inside the function's body.
    plug(wait.get(), 0, variable("float:v"));
    hang(headerBlock, std::move(wait));

    const QString path = folder.filePath("saved.zvx");
    // Saved before the sketch is generated, both from the same unchanged workspace.
    QVERIFY(SketchWriter(folder.path(), "sketch").saveProject(workspace, path));
    SketchGenerator generator;
    const QByteArray shown = generator
                                     .generateSketch(workspace.findStartHead(),
                                                     workspace.functionHeaders(),
                                                     library.variables(),
                                                     boardDefine("Arduino Mega 2560"))
                                     .text.toUtf8();
    // Building, saving and generating must not have shown a box; one would mean that the program
    // is not the intended one.
    QCOMPARE(dialogs->texts(), QStringList());
    // These lines make sure that the loop, the label, the call and the function really reached the
    // sketch. Without them two sketches lacking the same part would still compare as equal. The
    // label shows the naming too: "метка 1" becomes metka_1.
    QVERIFY(shown.contains("    while(shag < 10) {\n"));
    QVERIFY(shown.contains("        metka_1:\n"));
    QVERIFY(shown.contains("    ehat(3, 0.5);\n"));
    QVERIFY(shown.contains("void ehat(int shagi, float v) {\n"));

    // The board must be the one given to boardDefine() above, or the first line of the two
    // sketches differs.
    const Result result = run(folder.path(), {"--board", "Arduino Mega 2560", "saved.zvx"});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.err, QByteArray());
    QCOMPARE(result.out, shown);
}

void TestZvx2ino::checkTellsEachProblemOnALine_data()
{
    // A row carries the program's index, and the test asks FaultyPrograms::programs() again for
    // the program itself, so the list has to come out in the same order on each call.
    QTest::addColumn<int>("program");
    QTest::addColumn<bool>("english");
    const QList<FaultyPrograms::Program> programs = FaultyPrograms::programs();
    for (int i = 0; i < programs.size(); ++i) {
        // The name goes through "%s" because addRow() takes a format: a percent sign in a name
        // would otherwise be read as a placeholder.
        QTest::addRow("%s", qPrintable(programs.at(i).name)) << i << false;
        QTest::addRow("%s, English", qPrintable(programs.at(i).name)) << i << true;
    }
}

// A teacher checks the projects of a class: one line per problem, and an exit status that
// tells whether the compiler would refuse the project.
void TestZvx2ino::checkTellsEachProblemOnALine()
{
    QFETCH(int, program);
    QFETCH(bool, english);
    ScriptedDialogs::install();
    const FaultyPrograms::Program faulty = FaultyPrograms::programs().at(program);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Russian is set explicitly here, so these rows do not depend on the converter's default
    // language.
    setUiLanguage(folder.path(), english ? "English" : "Russian");
    Workspace workspace;
    faulty.build(workspace);
    QVERIFY(SketchWriter(folder.path(), "sketch").saveProject(workspace, folder.filePath("p.zvx")));

    QByteArray expected;
    bool errors = false;
    // The lines are joined in the order of the list and compared as one text, so the converter
    // must report the problems in that order, with none missing and none added.
    for (const FaultyPrograms::Expected &problem : faulty.problems) {
        const bool error = problem.kind == Problem::Kind::Error;
        // Once set it stays set: a single error among warnings is enough to change the expected
        // exit status.
        errors |= error;
        const QString line
                = english ? QStringLiteral("“%1”: %2").arg(problem.blockIn(true), problem.english)
                          : QStringLiteral("«%1»: %2").arg(problem.block, problem.russian);
        expected += (error ? "error: " : "warning: ") + line.toUtf8() + "\n";
    }
    const Result result = run(folder.path(), {"--check", "p.zvx"});
    // The problems are the result of a check, so they belong on standard output; standard error
    // stays empty even when errors are found.
    QCOMPARE(QString::fromUtf8(result.err), QString());
    QCOMPARE(QString::fromUtf8(result.out), QString::fromUtf8(expected));
    // Warnings alone keep the status at 0; at least one error makes it 3, which differs from the 1
    // and 2 of a run that could not be carried out.
    QCOMPARE(result.exitCode, errors ? 3 : 0);
}

void TestZvx2ino::checkFindsNothingInSoundPrograms()
{
    ScriptedDialogs::install();
    // The programs share one test function, so the first that fails ends it and those after it are
    // not tried.
    for (const FaultyPrograms::Program &sound : FaultyPrograms::soundPrograms()) {
        // A fresh folder for each program, so a project saved in an earlier turn cannot be read by
        // mistake.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Workspace workspace;
        sound.build(workspace);
        QVERIFY(SketchWriter(folder.path(), "sketch")
                        .saveProject(workspace, folder.filePath("p.zvx")));
        const Result result = run(folder.path(), {"--check", "p.zvx"});
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.out, QByteArray());
        QCOMPARE(result.exitCode, 0);
    }
}

void TestZvx2ino::linksNoWidgets()
{
    // The converter is built on the model alone: no widget library is even loaded.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(ZVX2INO)});
    // A missing ldd, or one that cannot read the program, says nothing about the converter, so the
    // test is skipped rather than failed.
    if (!ldd.waitForFinished(60000) || ldd.exitCode() != 0)
        QSKIP("ldd cannot list the converter's libraries here");
    const QByteArray libraries = ldd.readAllStandardOutput();
    // Shows first that the listing is a real one with Qt libraries in it; without this, an empty
    // or foreign listing would also pass the check for widgets.
    QVERIFY2(libraries.contains("libQt5Core"), libraries.constData());
    QVERIFY2(!libraries.contains("libQt5Widgets"), libraries.constData());
}

// Supplies main(). The generated file is included after it because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(TestZvx2ino)
#include "tst_zvx2ino.moc"
