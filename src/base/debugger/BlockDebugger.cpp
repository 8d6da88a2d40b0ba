#include "BlockDebugger.h"

#include "base/blocks/Block.h"
#include "base/checks/BlockRoles.h"
#include "base/library/BlocksLibrary.h"
#include "base/virtualboard/BoardReport.h"
#include "base/workspace/Workspace.h"

#include <algorithm>
#include <utility>

namespace {

// The watch list is read ten times a second.
constexpr int watchIntervalMs = 100;
// Where the stack pointer and, after it, the status register (with the interrupt flag) are
// in the data memory, and how much of the stack is looked at for the block that called into
// the Arduino core: as much as one read answers, which is all of an ATmega328P's. Without
// optimisation the core's frames are large (printing a number takes over a hundred bytes).
constexpr quint32 stackPointerAddress = 0x5d;
constexpr int stackPointerAndStatus = 3;
constexpr quint8 interruptsOn = 0x80;
constexpr int stackLookedAt = 4096;
// The last address of the data memory of the ATmega328P and of the ATmega2560.
constexpr quint32 ramEnd328 = 0x8ff;
constexpr quint32 ramEnd2560 = 0x21ff;

// Whether `wanted` lies in the run of a chain from `first` to `last`.
bool runHolds(const Block *first, const Block *last, const Block *wanted)
{
    for (const Block *block = first; block; block = block->next) {
        if (block == wanted)
            return true;
        if (block == last)
            return false;
    }
    return false;
}

// The innermost loop whose body holds `from` and, not after it, `to`: going from one to the
// other went round that loop. A loop that tests nothing jumps back to its top without code
// of its own when the last thing its body did was a jump (an "if" found false), so the
// firmware is never held at the loop on the way. A step to the test of a loop that holds
// `from` shows that loop already; a jump to a label goes where it goes.
const Block *loopGoneRound(const Block *from, const Block *to)
{
    if (!from || !to || BlockRoles::role(*from) == BlockRoles::Role::GoTo)
        return nullptr;
    // The blocks of a chain follow one another through the bodies: going back from `from`,
    // a compound block whose end bar was not passed on the way holds it.
    int closed = 0;
    for (const Block *block = from->prev; block; block = block->prev) {
        if (block->objectType == Block::EndBar) {
            ++closed;
        } else if (block->isCompound() && closed > 0) {
            --closed;
        } else if (block->objectType == Block::WhileLoop) {
            if (block == to)
                return nullptr;
            if (runHolds(block->next, from, to))
                return block;
        }
    }
    return nullptr;
}

} // namespace

BlockDebugger::BlockDebugger(VirtualBoard &board, Workspace &workspace, QObject *parent)
    : QObject(parent)
    , m_board(board)
    , m_workspace(workspace)
{
    m_slowMotionTimer.setSingleShot(true);
    connect(&m_slowMotionTimer, &QTimer::timeout, this, &BlockDebugger::advance);
    m_watchTimer.setInterval(watchIntervalMs);
    connect(&m_watchTimer, &QTimer::timeout, this, &BlockDebugger::readWatches);
    connect(&board, &VirtualBoard::debugFirmwareTaken, this, &BlockDebugger::begin);
    connect(&board, &VirtualBoard::started, this, &BlockDebugger::boardStarted);
    connect(&board, &VirtualBoard::paused, this, &BlockDebugger::held);
    connect(&board, &VirtualBoard::memoryRead, this, &BlockDebugger::takeMemory);
    connect(&board, &VirtualBoard::reported, this, &BlockDebugger::takeReport);
    connect(&board, &VirtualBoard::stopped, this, [this] { finish(Ending::BoardOff); });
    connect(&board, &VirtualBoard::halted, this, [this] { finish(Ending::ProgramStopped); });
    // The firmware is no longer the program's: what it reports is of blocks that may be gone.
    connect(&workspace, &Workspace::changed, this, [this](Workspace::Changes what) {
        if (what & Workspace::Change::Blocks)
            finish(Ending::ProgramChanged);
    });
    connect(&workspace, &Workspace::blocksRemoved, this, &BlockDebugger::forget);
}

void BlockDebugger::prepare(const LineMap &statements)
{
    m_preparedStatements = statements;
    m_preparedVariables = m_workspace.library().variables();
    m_preparedRevision = m_workspace.revision();
    m_prepared = true;
}

void BlockDebugger::setBlockDelay(int milliseconds)
{
    m_blockDelayMs = std::max(milliseconds, 0);
    if (m_state != State::Running)
        return;
    if (m_blockDelayMs > 0 && !m_slowMotion) {
        // Held at the next block, from where slow motion goes on.
        m_slowMotion = true;
        setStops(m_addresses.allEntries());
    } else if (m_blockDelayMs == 0 && m_slowMotion) {
        m_slowMotion = false;
        m_slowMotionTimer.stop();
        runFree();
    }
}

void BlockDebugger::step()
{
    if (m_state != State::Paused)
        return;
    setState(State::Running);
    advance();
}

void BlockDebugger::resume()
{
    if (m_state != State::Paused)
        return;
    setState(State::Running);
    m_slowMotion = m_blockDelayMs > 0;
    if (m_slowMotion)
        advance();
    else
        runFree();
}

// A firmware held between two blocks of slow motion is held already; one that runs is held
// wherever it is, and then shown at a block (see held).
void BlockDebugger::pause()
{
    if (m_state != State::Running)
        return;
    m_slowMotion = false;
    if (m_slowMotionTimer.isActive()) {
        m_slowMotionTimer.stop();
        setState(State::Paused);
    } else {
        m_board.pause();
    }
}

void BlockDebugger::stop()
{
    end();
    m_board.powerOff();
}

QString BlockDebugger::explanation(Ending why)
{
    switch (why) {
    case Ending::Asked:
        break;
    case Ending::ProgramChanged:
        return tr("Программа изменилась: отладка закончена. Загрузите её снова");
    case Ending::ChangedDuringBuild:
        return tr("Программа изменилась во время загрузки, поэтому отладка не началась: плата "
                  "выполняет программу без остановок. Загрузите её снова");
    case Ending::BoardOff:
        return tr("Плата выключена: отладка закончена");
    case Ending::ProgramStopped:
        return tr("Программа платы остановилась: отладка закончена");
    case Ending::PlainFirmware:
        return tr("Загружена программа без отладки: отладка закончена");
    }
    return QString();
}

// The build's debug tables have come: the firmware starts held at the first block it
// reaches, if it was built from the program as it still is.
void BlockDebugger::begin()
{
    end();
    if (!std::exchange(m_prepared, false))
        return;
    if (m_workspace.revision() != m_preparedRevision) {
        emit sessionEnded(Ending::ChangedDuringBuild);
        return;
    }
    const DebugListings &listings = m_board.debugListings();
    m_addresses = BlockAddresses(LineTable::fromObjdump(listings.lines, listings.sketchName),
                                 m_preparedStatements);
    const SymbolTable symbols = SymbolTable::fromNm(listings.symbols);
    m_watchList = WatchList(m_preparedVariables, symbols);
    m_code = FirmwareCode(symbols.functionStarts(), symbols.codeEnd());
    m_pins.clear();
    m_watches.clear();
    m_heldBlock = nullptr;
    m_leaving = false;
    m_afterLoop = nullptr;
    m_slowMotion = false;
    setStops(m_addresses.allEntries());
    setState(State::Running);
    m_watchTimer.start();
}

// A firmware without debug tables ends the session that the last one began; the code of
// one that begins a session is read once it is in the simulator's flash.
void BlockDebugger::boardStarted()
{
    if (!m_board.isDebugBuild()) {
        finish(Ending::PlainFirmware);
        return;
    }
    if (m_state == State::Off)
        return;
    for (const auto &range : m_code.ranges())
        m_board.readFlash(Code, {range});
}

void BlockDebugger::end()
{
    finish(Ending::Asked);
}

void BlockDebugger::finish(Ending why)
{
    if (m_state == State::Off)
        return;
    m_afterLoop = nullptr;
    m_slowMotion = false;
    m_slowMotionTimer.stop();
    m_watchTimer.stop();
    setRunningBlock(nullptr);
    setStops({});
    m_board.resume();
    m_watches.clear();
    emit watchesChanged();
    setState(State::Off);
    emit sessionEnded(why);
}

void BlockDebugger::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void BlockDebugger::setRunningBlock(const Block *block)
{
    m_runningBlock = block;
    emit runningBlockChanged(block);
}

void BlockDebugger::toggleBreakpoint(const Block *block)
{
    if (!m_breakpoints.remove(block))
        m_breakpoints.insert(block);
    if (m_state == State::Running && !m_slowMotion)
        setStops(breakpointEntries());
    emit breakpointsChanged();
}

void BlockDebugger::forget(const QSet<const Block *> &removed)
{
    if (m_breakpoints.intersects(removed)) {
        m_breakpoints.subtract(removed);
        emit breakpointsChanged();
    }
    if (removed.contains(m_runningBlock))
        setRunningBlock(nullptr);
}

// Held at a block: shown, and left again after the delay in slow motion unless the block
// has a breakpoint. Held elsewhere (a pause inside the Arduino core, or after the program's
// end) it is held all the same, and the block that called into the core is looked for; a
// step goes on to the next block. A stop at another beginning of the block just left (a
// loop's jump to its test) is no new block. A step that went round a loop is shown at the
// loop first, so that every step moves on, even round a loop whose body did nothing.
void BlockDebugger::held(quint32 pc)
{
    if (m_state == State::Off)
        return;
    const Block *block = m_addresses.blockAt(pc);
    setStops(m_addresses.allEntries());
    if (block && block == m_heldBlock && pc != m_heldAt && m_leaving) {
        m_board.resume();
        return;
    }
    const Block *loop = m_stepping ? loopGoneRound(m_heldBlock, block) : nullptr;
    m_heldAt = pc;
    m_heldBlock = block;
    m_leaving = false;
    m_afterLoop = loop ? block : nullptr;
    arrive(loop ? loop : block);
    if (!block)
        findCaller();
}

void BlockDebugger::arrive(const Block *block)
{
    setRunningBlock(block);
    readWatches();
    if (block && m_slowMotion && !m_breakpoints.contains(block)) {
        m_slowMotionTimer.start(m_blockDelayMs);
    } else {
        m_slowMotion = false;
        setState(State::Paused);
    }
}

// Shown at a loop on the way to a block it holds at already, it has only that block to show.
void BlockDebugger::advance()
{
    if (const Block *next = std::exchange(m_afterLoop, nullptr)) {
        arrive(next);
        return;
    }
    m_leaving = true;
    m_stepping = true;
    m_leavingInterrupt = false;
    setStops(m_addresses.allEntries());
    m_board.resume();
}

void BlockDebugger::runFree()
{
    if (m_afterLoop && m_breakpoints.contains(m_afterLoop)) {
        arrive(std::exchange(m_afterLoop, nullptr));
        return;
    }
    m_afterLoop = nullptr;
    m_leaving = true;
    m_stepping = false;
    m_leavingInterrupt = false;
    setRunningBlock(nullptr);
    setStops(breakpointEntries());
    m_board.resume();
}

// The stops go to the simulator only when they change: a step in a large program would
// otherwise send every address each time.
void BlockDebugger::setStops(const QList<quint32> &stops)
{
    if (stops == m_stops && m_state != State::Off)
        return;
    m_stops = stops;
    m_board.setStops(stops);
}

QList<quint32> BlockDebugger::breakpointEntries() const
{
    QList<quint32> entries;
    m_preparedStatements.forEach([this, &entries](int, const Block *block) {
        if (m_breakpoints.contains(block))
            entries += m_addresses.entriesOf(block);
    });
    std::sort(entries.begin(), entries.end());
    return entries;
}

void BlockDebugger::readWatches()
{
    if (m_watchList.isEmpty())
        publishWatches();
    else
        m_board.readMemory(Variables, m_watchList.variableRanges());
}

void BlockDebugger::takeMemory(int tag, const VirtualBoard::MemoryRanges &ranges)
{
    if (m_state == State::Off)
        return;
    if (tag == Code) {
        m_code.take(ranges);
        return;
    }
    if (tag == StackPointer || tag == Stack) {
        const QByteArray bytes = ranges.size() == 1 ? ranges.first().second : QByteArray();
        if (tag == StackPointer)
            readStack(bytes);
        else
            takeCaller(bytes);
        return;
    }
    if (tag == Texts) {
        m_watchList.takeTexts(ranges);
    } else if (tag == Variables) {
        const WatchList::Ranges texts = m_watchList.takeVariables(ranges);
        if (!texts.isEmpty()) {
            m_board.readMemory(Texts, texts);
            return;
        }
    }
    publishWatches();
}

void BlockDebugger::findCaller()
{
    m_board.readMemory(StackPointer, {{stackPointerAddress, stackPointerAndStatus}});
}

void BlockDebugger::readStack(const QByteArray &stackPointer)
{
    if (stackPointer.size() != stackPointerAndStatus)
        return;
    const quint32 top = quint32(quint8(stackPointer.at(0)) | quint8(stackPointer.at(1)) << 8) + 1;
    m_interruptsOff = !(quint8(stackPointer.at(2)) & interruptsOn);
    const quint32 end = m_board.pins().isMega() ? ramEnd2560 : ramEnd328;
    if (top <= end)
        m_board.readMemory(Stack, {{top, int(std::min<quint32>(stackLookedAt, end + 1 - top))}});
}

// Only a firmware still held where it was is shown at the caller.
void BlockDebugger::takeCaller(const QByteArray &stack)
{
    if (m_state != State::Paused || m_heldBlock)
        return;
    const int addressBytes = m_board.pins().isMega() ? 3 : 2;
    if (const Block *caller = m_addresses.callerOnStack(stack, addressBytes, m_heldAt, m_code)) {
        m_heldBlock = caller;
        setRunningBlock(caller);
        return;
    }
    // With interrupts off it is inside an interrupt handler (or a short stretch of the core
    // that turns them off), whose frame tells nothing until it returns: held again at the
    // return, a few instructions on; once, until it is sent on again.
    if (m_interruptsOff && !m_leavingInterrupt) {
        m_leavingInterrupt = true;
        setStops(m_code.interruptReturns());
        m_board.resume();
    }
}

// The pins in use are those the firmware drives or pulls up.
void BlockDebugger::takeReport(const BoardReport &report)
{
    if (m_state == State::Off)
        return;
    m_pins.clear();
    for (int pin = 0; pin < report.pins.size(); ++pin) {
        const PinReading &reading = report.pins.at(pin);
        if (reading.mode != PinReading::Input)
            m_pins.append({tr("Вывод %1").arg(pin), QString::number(reading.level)});
    }
}

void BlockDebugger::publishWatches()
{
    m_watches = m_watchList.entries() + m_pins;
    emit watchesChanged();
}
