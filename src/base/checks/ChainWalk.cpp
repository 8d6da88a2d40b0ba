/*
 * Follows `next` to the end of a chain, then goes to the next chain that has a first block.
 */
#include "ChainWalk.h"

#include "base/blocks/Block.h"

// Only a reference is kept: the list must outlive the walk.
ChainWalk::ChainWalk(const QList<Chain> &chains)
    : m_chains(chains)
{}

bool ChainWalk::advance()
{
    if (m_block)
        m_block = m_block->next;
    while (!m_block && m_chain + 1 < m_chains.size())
        m_block = m_chains.at(++m_chain).first;
    return m_block != nullptr;
}
