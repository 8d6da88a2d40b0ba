/*
 * Spreads one look at the program over many short slices, driven by two timers. A change drops the
 * look under way and restarts m_quiet; when that runs out, proceedSlice() begins a look and
 * m_slice continues it until proceed() reports the end and the marks are set. A look holds plain
 * pointers to blocks, so it must not outlive a change of the program. runNow() cancels all this
 * and does the whole check in one go.
 */
#include "LiveChecks.h"

#include "ProgramCheck.h"
#include "base/firmware/BoardChoice.h"
#include "base/workspace/Workspace.h"

#include <QDeadlineTimer>

// The look under way: the checks, then the blocks that still carry the last look's marks,
// stack by stack.
struct LiveChecks::Look
{
    Look(const Workspace &workspace, const QString &board)
        : check(workspace, board)
    {}

    ProgramCheck check;
    size_t head = 0;
    // Where the search goes on inside the current stack; null means that the next head is to be
    // taken.
    Block *next = nullptr;
    QList<Block *> marked;
};

LiveChecks::LiveChecks(Workspace &workspace, const BoardChoice &board)
    : m_workspace(workspace)
    , m_board(board)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    m_slice.setSingleShot(true);
    // A zero interval fires once the waiting events are handled, which lets typing in between two
    // slices.
    m_slice.setInterval(0);
    connect(&m_quiet, &QTimer::timeout, this, &LiveChecks::proceedSlice);
    connect(&m_slice, &QTimer::timeout, this, &LiveChecks::proceedSlice);
    connect(&workspace, &Workspace::changed, this, [this](Workspace::Changes what) {
        if (what & (Workspace::Change::Blocks | Workspace::Change::Library))
            programChanged();
    });
    connect(&board, &BoardChoice::changed, this, &LiveChecks::programChanged);
}

// Defined here because unique_ptr needs the complete Look to delete it, and the header only
// declares that type.
LiveChecks::~LiveChecks() = default;

QList<Problem> LiveChecks::runNow()
{
    m_quiet.stop();
    m_slice.stop();
    m_look.reset();
    const QList<Problem> problems = ProgramCheck::run(m_workspace, m_board.board());
    m_workspace.markProblems(problems);
    return problems;
}

bool LiveChecks::pending() const
{
    return m_quiet.isActive() || m_look;
}

bool LiveChecks::proceed(const QDeadlineTimer &deadline)
{
    if (!m_look) {
        m_quiet.stop();
        m_look = std::make_unique<Look>(m_workspace, m_board.board());
    }
    if (!m_look->check.proceed(deadline) || !markedBlocksFound(*m_look, deadline))
        return false;
    // Taken out of the member first: pending() is then already false, and whatever reacts to the
    // new marks can reset m_look without destroying the lists in use.
    const std::unique_ptr<Look> look = std::move(m_look);
    m_workspace.markProblems(look->check.problems(), look->marked);
    return true;
}

void LiveChecks::programChanged()
{
    m_slice.stop();
    m_look.reset();
    m_quiet.start();
}

void LiveChecks::proceedSlice()
{
    // Inside an operation (a box it shows runs the event loop) the program may be
    // half changed: the look waits for the operation to end.
    if (m_workspace.changing())
        m_quiet.start();
    else if (!proceed(QDeadlineTimer(sliceMs)))
        m_slice.start();
}

bool LiveChecks::markedBlocksFound(Look &look, const QDeadlineTimer &deadline) const
{
    const BlockList &heads = m_workspace.heads();
    while (look.next || look.head < heads.size()) {
        if (!look.next)
            look.next = heads.at(look.head++).get();
        look.next = Workspace::markedBlocks(look.next, look.marked, deadline);
        if (look.next)
            return false;
    }
    return true;
}
