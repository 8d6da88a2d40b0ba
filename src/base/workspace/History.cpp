#include "History.h"

#include "Step.h"

namespace {

// Steps kept at most, and the blocks that the kept steps may hold out of the program
// (stacks deleted, pastes undone). A block costs about a kilobyte, so 60 000 blocks keep
// the history under about 60 MB while three deletions of a 20 000-block program can
// still be undone; beyond that the oldest steps go first.
constexpr size_t stepLimit = 100;
constexpr int heldBlockLimit = 60000;

} // namespace

History::History() = default;
History::~History() = default;

void History::push(std::unique_ptr<Step> step)
{
    while (m_steps.size() > m_done)
        m_steps.pop_back();
    if (m_clean > m_done && m_clean != nowhere)
        m_clean = nowhere;
    m_steps.push_back(std::move(step));
    ++m_done;
    trim();
}

void History::trim()
{
    while (m_steps.size() > stepLimit || (m_steps.size() > 1 && heldBlocks() > heldBlockLimit)) {
        m_steps.pop_front();
        --m_done;
        m_clean = m_clean == 0 || m_clean == nowhere ? nowhere : m_clean - 1;
    }
}

int History::heldBlocks() const
{
    int held = 0;
    for (const auto &step : m_steps)
        held += step->heldBlocks();
    return held;
}

Step *History::undo()
{
    return canUndo() ? m_steps[--m_done].get() : nullptr;
}

Step *History::redo()
{
    return canRedo() ? m_steps[m_done++].get() : nullptr;
}

void History::clear()
{
    m_steps.clear();
    m_done = 0;
    m_clean = 0;
}
