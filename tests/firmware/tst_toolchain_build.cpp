#include "BuildSandbox.h"
#include "RunSpy.h"
#include "SampleSketch.h"

#include "codegen/SketchGenerator.h"
#include "firmware/ProgramCompiler.h"
#include "library/BlocksLibrary.h"
#include "project/SketchWriter.h"
#include "support/ScriptedDialogs.h"
#include "support/TestPrograms.h"
#include "workspace/Workspace.h"

#include <QtTest>

using namespace TestPrograms;

namespace {

// A cold build compiles the Arduino core too; slow machines need minutes.
constexpr int buildTimeoutMs = 300000;

int occurrences(const QByteArray &text, const QByteArray &word)
{
    int count = 0;
    for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1))
        ++count;
    return count;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The compiler driving the real toolchain of the run tree.
class TestToolchainBuild : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sampleProgramCompilesForUno();
    void compilerErrorReachesItsBlock();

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

    for (const char *build : {"cold", "warm"}) {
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
        compiler.clearSizeCheck();
    }
    const QByteArray log = readFile(folder + QStringLiteral("compile_log.txt"));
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
    Block *waitBlock = wait.get();
    hang(hang(workspace.findStartHead(), std::move(light)), std::move(wait));
    const QString sketch = SketchGenerator().generateSketch(workspace.findStartHead(),
                                                            workspace.functionHeaders(),
                                                            workspace.library().variables(),
                                                            QStringLiteral("ARDUINO_UNO"));
    QVERIFY(SketchWriter(folder, QStringLiteral("sketch")).writeSketch(sketch));

    ProgramCompiler compiler(QStringLiteral(ZOLVEX_RUN_DIR));
    RunSpy spy(&compiler);
    compiler.start(folder, QStringLiteral("sketch"), QStringLiteral("ttyACM0"), 0, 0);
    QVERIFY(spy.waitForEnd(buildTimeoutMs));

    QCOMPARE(spy.exitCode(), 1);
    QCOMPARE(spy.progress().constLast(), 0);
    QVERIFY(!compiler.sizeCheckReached());
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Загрузка невозможна. В программе были найдены ошибки."});
    QCOMPARE(compiler.errors().size(), 1);
    const SourceCodeError error = compiler.errors().constFirst();
    QCOMPARE(error.fileName, folder + QStringLiteral("sketch.ino"));
    QCOMPARE(error.line, waitBlock->codeLine);
    QCOMPARE(error.context, QStringLiteral("In function 'void setup()'\r\n "));
    QCOMPARE(error.message, QStringLiteral("'abc' was not declared in this scope"));

    workspace.applyErrors(compiler.errors());
    QVERIFY(waitBlock->error());
    QCOMPARE(waitBlock->error()->message, error.message);
    QVERIFY(!workspace.findStartHead()->next->error());
}

QTEST_MAIN(TestToolchainBuild)
#include "tst_toolchain_build.moc"
