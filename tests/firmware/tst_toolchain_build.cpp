/*
 * Runs generated sketches through the real toolchain and compares its log, exit code and errors
 * with what the program reports. The first test builds one sketch twice to tell a full build from
 * a repeated one, the second follows a compiler error back to the block that caused it, and the
 * third sets the compiler's verdicts against those of ProgramCheck. The last two share
 * compileForUno(), which generates, writes and compiles; line numbers in the sketch, kept in each
 * block's codeLine, link the blocks to the compiler's messages.
 */
#include "BuildSandbox.h"
#include "RunSpy.h"
#include "SampleSketch.h"

#include "base/blocks/TypeNames.h"
#include "base/checks/ProgramCheck.h"
#include "base/core/Identifiers.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/library/BlocksLibrary.h"
#include "base/project/SketchWriter.h"
#include "base/sketch/SketchGenerator.h"
#include "base/workspace/Workspace.h"
#include "support/ScriptedDialogs.h"
#include "support/StudentProgram.h"
#include "support/TestPrograms.h"

#include <QtTest>

#include <algorithm>

using namespace TestPrograms;

namespace {

// A cold build compiles the Arduino core too; slow machines need minutes.
constexpr int buildTimeoutMs = 300000;

// Searches on from one byte after each hit, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int occurrences(const QByteArray &text, const QByteArray &word)
{
    int count = 0;
    for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        ++count;
    return count;
}

// A file that cannot be opened reads as empty, so a missing log shows up in the tests as zero
// occurrences or no error lines.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the program's sketch into `folder` and compiles it for the Arduino Uno; false when
// the sketch cannot be written or the build does not end in time.
bool compileForUno(Workspace &workspace,
                   const QString &folder,
                   ProgramCompiler &compiler,
                   RunSpy &spy)
{
    // The text is copied within this statement, while the temporary generator still exists.
    // Callers compare the blocks' codeLine with the compiler's lines afterwards, so the workspace
    // must not change between this call and those comparisons.
    const QString sketch = SketchGenerator()
                                   .generateSketch(workspace.findStartHead(),
                                                   workspace.functionHeaders(),
                                                   workspace.library().variables(),
                                                   QStringLiteral("ARDUINO_UNO"))
                                   .text;
    if (!SketchWriter(folder, QStringLiteral("sketch")).writeSketch(sketch))
        return false;
    compiler.start(folder, QStringLiteral("sketch"), QStringLiteral("ttyACM0"), 0, 0);
    return spy.waitForEnd(buildTimeoutMs);
}

// What a slot of a block under test holds while another of its slots is left empty.
void fill(StudentProgram &student, Block *block, int index)
{
    // The first slot of an assignment is decided before its type is looked at, because it needs a
    // variable to assign to and not a value. The object names must be those the test has set up,
    // or the compiler would refuse the function for an undeclared name rather than for the empty
    // slot.
    const int slotType = block->slot(index)->returnType;
    const QHash<int, QString> objects = {{TypeNames::Servo, "серво1"},
                                         {TypeNames::DcMotor, "мотор1"},
                                         {TypeNames::StepperMotor, "шаговик1"},
                                         {TypeNames::Ultrasonic, "сонар1"}};
    if (block->objectType == Block::Assignment && index == 0)
        student.plugVariable(block, 0, "int:x");
    else if (isObjectType(slotType))
        type(block, index, objects.value(slotType));
    else if (slotType == TypeNames::Bool)
        type(block, index, "true");
    else if (slotType == TypeNames::String || slotType == TypeNames::Char)
        type(block, index, "c");
    else
        type(block, index, "1");
}

// Puts the palette block into the body of the function being built, standing alone or,
// when it is only a value, in a block that takes it.
Block *putAlone(StudentProgram &student, const Block &entry)
{
    // Opened and closed at once, the block keeps an empty body, and what the student puts next
    // does not land inside it.
    if (entry.isCompound()) {
        Block *block = student.open(entry.codeCall, entry.objectType);
        student.close();
        return block;
    }
    if (!entry.isValueKind())
        return student.put(entry);
    // A condition goes into the slot of an if, any other value into the number slot of a delay.
    // What is returned is the plugged block, not its host, so the caller fills the slots of the
    // block under test.
    if (entry.returnType == TypeNames::Bool) {
        Block *host = student.open("if(%b) {", Block::If);
        student.close();
        return student.plugValue(host, 0, entry.codeCall);
    }
    return student.plugValue(student.put("delay(%n*1000)"), 0, entry.codeCall);
}

// The lines of the sketch on which the compiler's log reports an error, also where a
// macro of the Arduino core takes the blame.
QSet<int> errorLines(const QByteArray &log)
{
    QSet<int> lines;
    // A log entry such as "sketch.ino:12:5: error" gives 12. Warnings and other notes do not
    // match, and several errors on one line become a single entry of the set.
    static const QRegularExpression place(
            QStringLiteral("sketch\\.ino:(\\d+):\\d+: (error|note: in expansion of macro)"));
    QRegularExpressionMatchIterator match = place.globalMatch(QString::fromUtf8(log));
    while (match.hasNext())
        lines.insert(match.next().captured(1).toInt());
    return lines;
}

} // namespace

// The compiler driving the real toolchain of the run tree.
class TestToolchainBuild : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so the boxes one test raises are not counted
    // in the next.
    void init();
    void sampleProgramCompilesForUno();
    void compilerErrorReachesItsBlock();
    void emptySlotsFailWhereTheChecksSay();

private:
    ScriptedDialogs *m_dialogs = nullptr;
};

void TestToolchainBuild::init()
{
    m_dialogs = ScriptedDialogs::install();
}

void TestToolchainBuild::sampleProgramCompilesForUno()
{
    const BuildSandbox sandbox;
    const QString folder = sandbox.buildFolder();
    QVERIFY(SketchWriter(folder, QStringLiteral("sketch"))
                    .writeSketch(sampleSketch("Arduino Uno")));
    ProgramCompiler compiler(QStringLiteral(ZOLVEX_RUN_DIR));

    // Both passes use the same folder and the same compiler object; only so can the second find
    // the results of the first.
    for (const char *build : {"cold", "warm"}) {
        // A new spy for each pass, so that the exit code and progress checked below belong to this
        // run alone.
        RunSpy spy(&compiler);
        QElapsedTimer timer;
        timer.start();
        compiler.start(folder, QStringLiteral("sketch"), QStringLiteral("ttyACM0"), 0, 0);
        QVERIFY(spy.waitForEnd(buildTimeoutMs));
        qInfo("%s build for Arduino Uno: %lld ms", build, timer.elapsed());

        QCOMPARE(spy.exitCode(), 0);
        QVERIFY(compiler.sizeCheckReached());
        QCOMPARE(spy.progress().constLast(), 100);
        QVERIFY(m_dialogs->boxes.isEmpty());
        // Without this the flag set by the cold build would still satisfy the check in the warm
        // one.
        compiler.clearSizeCheck();
    }
    // The folder is joined to the file name without a separator, so buildFolder() has to end with
    // one.
    const QByteArray log = readFile(folder + QStringLiteral("compile_log.txt"));
    // The log holds both runs: each starts the script and reaches the size check, giving two of
    // each mark, but only one of them rebuilds everything.
    QCOMPARE(occurrences(log, "python.exe arguments: "), 2);
    QCOMPARE(occurrences(log, "rebuilding all"), 1);
    QCOMPARE(occurrences(log, "Checking size"), 2);
}

void TestToolchainBuild::compilerErrorReachesItsBlock()
{
    const BuildSandbox sandbox;
    const QString folder = sandbox.buildFolder();
    Workspace workspace;
    workspace.addStartHead();
    StackPtr light = make(8, "void:Подать напряжение на пин %int", "digitalWrite(%d, HIGH)");
    type(light.get(), 0, "13");
    StackPtr wait = make(8, "void:Подождать %n секунд", "delay(%n*1000)");
    type(wait.get(), 0, "abc");
    // Taken before the move below gives the block away; the checks after the build still need to
    // reach it.
    Block *waitBlock = wait.get();
    // The inner call hangs the first block under the start head and yields the place for the
    // second, so the delay follows the pin block.
    hang(hang(workspace.findStartHead(), std::move(light)), std::move(wait));
    ProgramCompiler compiler(QStringLiteral(ZOLVEX_RUN_DIR));
    RunSpy spy(&compiler);
    QVERIFY(compileForUno(workspace, folder, compiler, spy));

    QCOMPARE(spy.exitCode(), 1);
    // A failed run ends with the progress back at zero, not at the value it had reached.
    QCOMPARE(spy.progress().constLast(), 0);
    QVERIFY(!compiler.sizeCheckReached());
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Компиляция не удалась: в программе есть ошибки. Они перечислены под "
                         "кнопками и отмечены на блоках красным."});
    QCOMPARE(compiler.errors().size(), 1);
    const SourceCodeError error = compiler.errors().constFirst();
    QCOMPARE(error.fileName, folder + QStringLiteral("sketch.ino"));
    QCOMPARE(error.line, waitBlock->codeLine);
    QCOMPARE(error.context, QStringLiteral("In function 'void setup()'\r\n "));
    QCOMPARE(error.message, QStringLiteral("'abc' was not declared in this scope"));

    // The sketch of the same program has the same lines.
    SketchGenerator generator;
    // The result is held by reference, so the generator has to be a named object that outlives its
    // use, unlike the temporary in compileForUno().
    const GeneratedSketch &sketch = generator.generateSketch(workspace.findStartHead(),
                                                             workspace.functionHeaders(),
                                                             workspace.library().variables(),
                                                             QStringLiteral("ARDUINO_UNO"));
    workspace.applyErrors(compiler.errors(), sketch.lines);
    QVERIFY(waitBlock->error());
    QCOMPARE(waitBlock->error()->message, error.message);
    // The sound block above the faulty one must stay unmarked: the error belongs to one line only.
    QVERIFY(!workspace.findStartHead()->next->error());
}

// Every slot of the catalogue's blocks left empty in turn, the others filled, each case in
// a function of its own: the compiler refuses a function exactly when the checks before a
// compile find an error in it. (The Wi-Fi blocks need the device's own library.)
void TestToolchainBuild::emptySlotsFailWhereTheChecksSay()
{
    const BuildSandbox sandbox;
    Workspace workspace;
    StudentProgram student(workspace);
    // The variable and the four objects are the names fill() relies on. With them in place, the
    // empty slot is the one thing left for a function to be refused for.
    student.createVariable("x", TypeNames::Int);
    student.setUp("Servo:Настроить серво %Servo на пин %int", {"серво1", "9"});
    student.setUp("DC_Motor:Настроить мотор %DC_Motor на пины %int %int", {"мотор1", "5", "6"});
    student.setUp("StepperMotor:Настроить шаговик %StepperMotor на пины %int %int %int %int",
                  {"шаговик1", "8", "10", "11", "12"});
    student.setUp("Ultrasonic:Настроить сонар %Ultrasonic на пины %int %int", {"сонар1", "2", "3"});

    QStringList cases;
    QList<const Block *> headers;
    for (int category = 0; category < BlocksLibrary::MyBlocks; ++category) {
        for (const StackPtr &entry : workspace.library().category(category).blocks) {
            if (!entry->hasArgs() || entry->codeCall.isEmpty()
                || entry->codeCall.startsWith(QLatin1String("wifiController")))
                continue;
            // One function per slot: a block with three slots gives three cases, each with a
            // different slot left empty.
            for (int empty = 0; empty < entry->argCount(); ++empty) {
                // The number is the count of cases so far, so names run проба0, проба1 and on
                // without repeating. A header and a case are appended once in each pass, which
                // keeps the two lists in step for the comparison below.
                const QString name = QStringLiteral("проба%1").arg(cases.size());
                headers.append(student.function("void:" + name, transliterate(name) + "()"));
                Block *block = putAlone(student, *entry);
                for (int i = 0; i < block->argCount(); ++i) {
                    if (i != empty)
                        fill(student, block, i);
                }
                cases.append(QStringLiteral("%1, slot %2 empty").arg(entry->signature).arg(empty));
            }
        }
    }
    const QString folder = sandbox.buildFolder();
    ProgramCompiler compiler(QStringLiteral(ZOLVEX_RUN_DIR));
    RunSpy spy(&compiler);
    // Only the end of the build is required, not its success: refused functions are expected, and
    // the log tells which.
    QVERIFY(compileForUno(workspace, folder, compiler, spy));

    const QSet<int> refused = errorLines(readFile(folder + QStringLiteral("compile_log.txt")));
    QSet<int> checked;
    for (const Problem &problem : ProgramCheck::run(workspace)) {
        // The problem may lie on a value plugged into another block, so the line is taken from the
        // block that stands in the chain.
        if (problem.kind == Problem::Kind::Error)
            checked.insert(problem.block->chainBlock()->codeLine);
    }
    QStringList compilerSays;
    QStringList checksSay;
    for (int i = 0; i < headers.size(); ++i) {
        const int first = headers.at(i)->codeLine;
        const int last = headers.at(i)->lastInChain()->codeLine;
        const auto within = [&](const QSet<int> &lines) {
            return std::any_of(lines.begin(), lines.end(), [&](int line) {
                return line >= first && line <= last;
            });
        };
        compilerSays.append(cases.at(i) + (within(refused) ? ": refused" : ": compiles"));
        checksSay.append(cases.at(i) + (within(checked) ? ": refused" : ": compiles"));
    }
    // Guards against a catalogue or filter that yields hardly any cases, when the comparison below
    // would pass while proving little.
    QVERIFY(cases.size() > 40);
    // Both lists carry the case's description, so a mismatch shows which block and slot the two
    // sides disagree on.
    QCOMPARE(checksSay, compilerSays);
}

QTEST_MAIN(TestToolchainBuild)
#include "tst_toolchain_build.moc"
