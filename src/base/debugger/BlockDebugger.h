#pragma once

#include "BlockAddresses.h"
#include "WatchList.h"
#include "base/virtualboard/VirtualBoard.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

class Block;
class Workspace;
struct BoardReport;

// Debugging the program on the virtual board, block by block. A debug build starts held
// at the first block of Start; then the student steps to the next block, lets it run on
// (at full speed up to a breakpoint, or in slow motion with every block lit as it runs),
// or holds it wherever it is. The block where it is held, or that runs in slow motion, is
// the running block. The breakpoints belong to the debugger: they are not the program's,
// and are not saved with it. The watch list follows the variables and the pins in use. A
// change of the program, a normal upload or the board going off ends the session, which
// says why; blocks that leave the program leave the breakpoints.
class BlockDebugger : public QObject
{
    Q_OBJECT

public:
    enum class State { Off, Running, Paused };
    // Why a session ended, or why a debug build began none.
    enum class Ending {
        // The student stopped it, or switched debugging off.
        Asked,
        ProgramChanged,
        // The program changed while its debug build was made: the build runs undebugged.
        ChangedDuringBuild,
        BoardOff,
        ProgramStopped,
        // A build without debugging came to the board.
        PlainFirmware,
    };

    BlockDebugger(VirtualBoard &board, Workspace &workspace, QObject *parent = nullptr);

    State state() const { return m_state; }
    // What the debug build being made is built from: the program as it is now, whose
    // sketch's lines were written by `statements`. A session starts only if the program is
    // still the same when the build reaches the board.
    void prepare(const LineMap &statements);
    // Slow motion: the pause after each block; 0 runs at full speed.
    void setBlockDelay(int milliseconds);
    const BlockAddresses &addresses() const { return m_addresses; }
    const QList<WatchList::Entry> &watches() const { return m_watches; }
    // The statement blocks at which a run stops.
    const QSet<const Block *> &breakpoints() const { return m_breakpoints; }
    void toggleBreakpoint(const Block *block);
    // The block being run or held at; nullptr when none is.
    const Block *runningBlock() const { return m_runningBlock; }
    // What the student is told of an ending; nothing when they asked for it.
    static QString explanation(Ending why);

public slots:
    void step();
    void resume();
    void pause();
    // Ends the session and switches the board off.
    void stop();
    // Ends the session; the board runs on by itself.
    void end();

signals:
    void stateChanged(BlockDebugger::State state);
    // The running block changed (nullptr: none): show it.
    void runningBlockChanged(const Block *block);
    void breakpointsChanged();
    void watchesChanged();
    // Once for each session that ends, and for a debug build that begins none.
    void sessionEnded(BlockDebugger::Ending why);

private:
    enum Read { Variables = 1, Texts = 2, StackPointer = 3, Stack = 4, Code = 5 };

    void begin();
    void boardStarted();
    void finish(Ending why);
    void setState(State state);
    void setRunningBlock(const Block *block);
    void held(quint32 pc);
    // Shows the firmware held at `block`, from where slow motion goes on after its delay.
    void arrive(const Block *block);
    // To the next block, where the firmware is held again.
    void advance();
    // At full speed up to a breakpoint.
    void runFree();
    void setStops(const QList<quint32> &stops);
    QList<quint32> breakpointEntries() const;
    void forget(const QSet<const Block *> &removed);
    // Ten times a second while a session lasts.
    void readWatches();
    void takeMemory(int tag, const VirtualBoard::MemoryRanges &ranges);
    // Held outside every block (inside the Arduino core, in a wait): the block that called
    // into the core is found on the stack, with the firmware's code, and lit.
    void findCaller();
    void readStack(const QByteArray &stackPointer);
    void takeCaller(const QByteArray &stack);
    void takeReport(const BoardReport &report);
    void publishWatches();

    VirtualBoard &m_board;
    Workspace &m_workspace;
    State m_state = State::Off;
    LineMap m_preparedStatements;
    QList<Variable> m_preparedVariables;
    quint64 m_preparedRevision = 0;
    bool m_prepared = false;
    QSet<const Block *> m_breakpoints;
    const Block *m_runningBlock = nullptr;
    QList<quint32> m_stops;
    BlockAddresses m_addresses;
    FirmwareCode m_code;
    WatchList m_watchList;
    QList<WatchList::Entry> m_pins;
    QList<WatchList::Entry> m_watches;
    int m_blockDelayMs = 0;
    // Slow motion is under way: each block held reached is left after the delay.
    bool m_slowMotion = false;
    QTimer m_slowMotionTimer;
    QTimer m_watchTimer;
    // Where the firmware was last held, and whether it was sent on from there to the next
    // block.
    quint32 m_heldAt = 0;
    const Block *m_heldBlock = nullptr;
    bool m_leaving = false;
    // Sent on from m_heldBlock to the next block, not run free.
    bool m_stepping = false;
    // Held at this block after a step that went round a loop without holding at its head:
    // the head was shown first, and the next step shows this block.
    const Block *m_afterLoop = nullptr;
    // The firmware was last held with interrupts off, and was sent on from there to the
    // return of the interrupt.
    bool m_interruptsOff = false;
    bool m_leavingInterrupt = false;
};
