/*
 * Runs the recorded edits of a gesture and owns the stacks they took out. Undo goes through the
 * edits backwards, because each one counts on the state that the edits before it left, such as the
 * index of a head.
 */
#include "Step.h"

#include <algorithm>

namespace {

int blocksIn(const Block *block)
{
    // A block counts itself and its arguments, so one with two empty slots makes 3.
    int count = 1;
    for (int i = 0; i < block->argCount(); ++i)
        count += blocksIn(block->getArg(i));
    return count;
}

int blocksInStack(const Block *head)
{
    int count = 0;
    for (const Block *block = head; block; block = block->next)
        count += blocksIn(block);
    return count;
}

} // namespace

Step::~Step() = default;

void Step::add(std::function<void()> undo, std::function<void()> redo)
{
    m_edits.push_back({std::move(undo), std::move(redo)});
}

void Step::setPositions(Positions before, Positions after)
{
    m_before = std::move(before);
    m_after = std::move(after);
}

void Step::undo()
{
    for (auto edit = m_edits.rbegin(); edit != m_edits.rend(); ++edit)
        edit->undo();
}

void Step::redo()
{
    for (const Edit &edit : m_edits)
        edit.redo();
}

void Step::hold(StackPtr stack)
{
    m_heldBlocks += blocksInStack(stack.get());
    m_held.push_back(std::move(stack));
}

StackPtr Step::take(Block *head)
{
    const auto found = std::find_if(m_held.begin(), m_held.end(), [head](const StackPtr &held) {
        return held.get() == head;
    });
    if (found == m_held.end())
        return nullptr;
    StackPtr stack = std::move(*found);
    m_held.erase(found);
    // Counted again rather than remembered, so a held stack must not change until it is taken.
    m_heldBlocks -= blocksInStack(stack.get());
    return stack;
}
