#pragma once

#include <deque>
#include <memory>

class Step;

// The steps that can be undone and redone. The newest steps are kept, at least the last
// hundred, and no more than the blocks they hold allow (see the bound in the source).
class History
{
public:
    History();
    ~History();

    // A step that has been done; steps that were undone before it are gone for good.
    void push(std::unique_ptr<Step> step);
    Step *undo();
    Step *redo();
    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    void clear();

    // The program as saved or loaded: the history is clean there.
    void markClean() { m_clean = m_done; }
    // The program differs from every saved one, wherever undo and redo lead.
    void markNeverClean() { m_clean = nowhere; }
    bool isClean() const { return m_clean == m_done; }
    size_t size() const { return m_steps.size(); }

private:
    void trim();
    int heldBlocks() const;

    std::deque<std::unique_ptr<Step>> m_steps;
    size_t m_done = 0;
    // Where the history was clean; none once that point is gone.
    static constexpr size_t nowhere = size_t(-1);
    size_t m_clean = 0;
};
