#pragma once

#include "base/blocks/Block.h"

#include <QPoint>

#include <functional>
#include <utility>
#include <vector>

// One step of the program's history: the changes of one gesture (a drop, a slot edit, a
// paste...), each with how to take it back and how to make it again. Stacks that the
// step took out of the program are kept by the step while it may bring them back.
class Step
{
public:
    using Positions = std::vector<std::pair<Block *, QPoint>>;

    Step() = default;
    ~Step();
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;

    void add(std::function<void()> undo, std::function<void()> redo);
    bool isEmpty() const { return m_edits.empty(); }
    // Where the stacks stood before and after the gesture, as the workspace counts them.
    void setPositions(Positions before, Positions after);
    const Positions &positionsBefore() const { return m_before; }
    const Positions &positionsAfter() const { return m_after; }

    void undo();
    void redo();

    // A stack out of the program, kept for being brought back.
    void hold(StackPtr stack);
    StackPtr take(Block *head);
    // How many blocks the step keeps out of the program.
    int heldBlocks() const { return m_heldBlocks; }

private:
    struct Edit
    {
        std::function<void()> undo;
        std::function<void()> redo;
    };

    std::vector<Edit> m_edits;
    std::vector<StackPtr> m_held;
    int m_heldBlocks = 0;
    Positions m_before;
    Positions m_after;
};
