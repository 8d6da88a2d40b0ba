/*
 * Makes blocks without a palette and links them directly, keeping both directions of a link in
 * step: parent and slot, or next and prev.
 */
#include "TestPrograms.h"

namespace TestPrograms {

StackPtr make(int objectType, const QString &signature, const QString &codeCall)
{
    return StackPtr(new Block(objectType, 0, 0, signature, codeCall, QColor(232, 144, 70)));
}

StackPtr variable(const QString &signature, int objectType)
{
    StackPtr block = make(objectType, signature);
    block->setNameFromLabel();
    return block;
}

Block *plug(Block *parent, int index, StackPtr value)
{
    Block *raw = value.get();
    raw->setInSlot(true);
    raw->parent = parent;
    raw->argIndex = index;
    parent->setArg(std::move(value), index);
    return raw;
}

void type(Block *parent, int index, const QString &text)
{
    parent->getArg(index)->setLineEditText(text);
}

Block *hang(Block *above, StackPtr block)
{
    Block *first = block.release();
    Block *last = first->lastInChain();
    // Putting B1-B2 between A and C links B2 with C first, because A's next still leads to C until
    // it is overwritten.
    last->next = above->next;
    if (above->next)
        above->next->prev = last;
    above->next = first;
    first->prev = above;
    return last;
}

} // namespace TestPrograms
