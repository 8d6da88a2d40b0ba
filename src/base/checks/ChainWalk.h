#pragma once

#include <QList>

class Block;

// One chain of the sketch: its first block and the function header it belongs to (none
// for the Start chain).
struct Chain
{
    Block *first = nullptr;
    const Block *header = nullptr;
};

// Goes through the blocks of the sketch's chains in order, so that a look at a big
// program can stop after any block and go on from there later.
class ChainWalk
{
public:
    explicit ChainWalk(const QList<Chain> &chains);

    // On to the next block: the first one at the start. False after the last.
    bool advance();
    Block *block() const { return m_block; }
    const Chain &chain() const { return m_chains.at(m_chain); }
    // Whether the block is the first of its chain.
    bool beginsChain() const { return m_block == chain().first; }

private:
    const QList<Chain> &m_chains;
    int m_chain = -1;
    Block *m_block = nullptr;
};
