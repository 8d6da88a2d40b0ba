/*
 * Drives a virtual board through the same steps as a real one: write the sketch, compile it,
 * upload it, then watch the board's reports. The compiler and uploader share one build folder and
 * sketch name, so an upload sends what the compile just before it left there. Waiting is done on
 * signals with time limits, so a board that stays silent ends in a false or empty result.
 */
#include "BoardUnderTest.h"

#include "RunSpy.h"
#include "SerialReader.h"

#include "base/firmware/Boards.h"
#include "base/firmware/ProgramCompiler.h"
#include "base/firmware/ProgramUploader.h"
#include "base/firmware/ToolchainContract.h"
#include "base/project/SketchWriter.h"
#include "base/virtualboard/VirtualBoard.h"
#include "gui/virtualboard/BoardWindow.h"

#include <QElapsedTimer>
#include <QSignalSpy>

namespace {

constexpr int reportTimeoutMs = 10000;
const QString sketchName = QStringLiteral("sketch");

} // namespace

// The window holds a reference to the board, so the board is made first and, as members die in
// reverse order, outlives it.
BoardUnderTest::BoardUnderTest(const QString &runTree, const QString &buildFolder)
    : m_buildFolder(buildFolder)
    , m_board(std::make_unique<VirtualBoard>(runTree))
    , m_window(std::make_unique<BoardWindow>(*m_board))
    , m_compiler(std::make_unique<ProgramCompiler>(runTree))
    , m_uploader(std::make_unique<ProgramUploader>(runTree))
{
    m_uploader->setEnvironmentValue(QLatin1String(ToolchainContract::Variable::virtualBoard),
                                    m_board->handOverAddress());
}

BoardUnderTest::~BoardUnderTest() = default;

bool BoardUnderTest::compile(const QString &sketch)
{
    if (!SketchWriter(m_buildFolder, sketchName).writeSketch(sketch))
        return false;
    RunSpy spy(m_compiler.get());
    m_compiler->start(m_buildFolder, sketchName, virtualBoardPort(), 0, 0);
    return spy.waitForEnd(buildTimeoutMs) && spy.exitCode() == 0;
}

bool BoardUnderTest::run(const QString &sketch, SerialReader *terminal)
{
    if (!compile(sketch))
        return false;
    QSignalSpy started(m_board.get(), &VirtualBoard::started);
    RunSpy spy(m_uploader.get());
    // The port is lent after a successful compile, so a failed build leaves the terminal
    // connected. It is taken back before the result is judged, so a failed upload returns it too.
    if (terminal)
        terminal->lend();
    m_uploader->start(m_buildFolder, sketchName, virtualBoardPort(), 0, 0);
    const bool ended = spy.waitForEnd(buildTimeoutMs);
    if (terminal)
        terminal->takeBack();
    // The transfer ends at 100 or, when a busy program reads the size check and the start
    // marker as one chunk, a little beyond: the uploader counts that text's dots too.
    return ended && spy.exitCode() == 0 && started.count() == 1
           && spy.progress().constLast() >= 100;
}

BoardReport BoardUnderTest::nextReport()
{
    // The spy starts empty, so a report emitted before this call doesn't count.
    QSignalSpy reported(m_board.get(), &VirtualBoard::reported);
    return reported.wait(reportTimeoutMs) ? reported.constLast().constFirst().value<BoardReport>()
                                          : BoardReport();
}

QList<qint64> BoardUnderTest::pinChanges(int pin, int count, int timeoutMs, qint64 fromUs)
{
    QList<qint64> changes;
    QElapsedTimer timer;
    timer.start();
    while (changes.size() < count && timer.elapsed() < timeoutMs) {
        // Successive reports can repeat the same change time, so a time already listed is skipped.
        // The comparison is strict: a change exactly at fromUs is left out. The time limit is
        // checked between reports, so one silent wait can overrun it by up to reportTimeoutMs.
        const qint64 changed = nextReport().pin(pin).changedUs;
        if (changed > fromUs && !changes.contains(changed))
            changes.append(changed);
    }
    return changes;
}
