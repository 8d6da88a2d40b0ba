/*
 * Compiles the sample sketch for each name in boardNames() with the real toolchain and checks how
 * the run ends. The data slot makes one row per board, carrying its index; that index picks the
 * name handed to sampleSketch() and is also the board number given to the compiler. One board is
 * expected to fail and is checked in a branch of its own.
 */
#include "BuildSandbox.h"
#include "RunSpy.h"
#include "SampleSketch.h"

#include "base/firmware/Boards.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/project/SketchWriter.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

namespace {

constexpr int buildTimeoutMs = 300000;
// An index into boardNames(): if the boards there are reordered, this must follow, or the expected
// failure lands on another row.
constexpr int nodeMcu = 3;

} // namespace

// The sample program through the real toolchain for every board of the run panel.
class TestToolchainBoards : public QObject
{
    Q_OBJECT

private slots:
    void sampleProgramCompiles_data();
    void sampleProgramCompiles();
};

void TestToolchainBoards::sampleProgramCompiles_data()
{
    QTest::addColumn<int>("board");
    for (int board = 0; board < boardNames().size(); ++board)
        QTest::newRow(qPrintable(boardNames().at(board))) << board;
}

void TestToolchainBoards::sampleProgramCompiles()
{
    QFETCH(int, board);
    ScriptedDialogs *dialogs = ScriptedDialogs::install();
    const BuildSandbox sandbox;
    const QString folder = sandbox.buildFolder();
    QVERIFY(SketchWriter(folder, QStringLiteral("sketch"))
                    .writeSketch(sampleSketch(boardNames().at(board))));
    ProgramCompiler compiler(QStringLiteral(ZOLVEX_RUN_DIR));
    // The spy is attached before start(), so that it watches the run from its beginning.
    RunSpy spy(&compiler);
    compiler.start(folder, QStringLiteral("sketch"), QStringLiteral("ttyACM0"), board, 0);
    QVERIFY(spy.waitForEnd(buildTimeoutMs));

    if (board == nodeMcu) {
        // Debian has no ESP8266 support: the build fails plainly, never pretends.
        QCOMPARE(spy.exitCode(), 1);
        QVERIFY(!compiler.sizeCheckReached());
        QCOMPARE(dialogs->texts(),
                 QStringList{"Компиляция не удалась: в программе есть ошибки. Они перечислены под "
                             "кнопками и отмечены на блоках красным."});
        // The checks below describe a successful build and would all fail here.
        return;
    }
    QCOMPARE(spy.exitCode(), 0);
    QVERIFY(compiler.sizeCheckReached());
    QCOMPARE(spy.progress().constLast(), 100);
    QVERIFY(dialogs->boxes.isEmpty());
}

QTEST_MAIN(TestToolchainBoards)
#include "tst_toolchain_boards.moc"
