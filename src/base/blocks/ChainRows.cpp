/*
 * Builds the row table block by block and answers height queries on it by binary search. append()
 * keeps the running facts, namely the compounds still open, the greatest height and whether the
 * order held, and rowsBetween() relies on them to narrow its search.
 */
#include "ChainRows.h"

#include "Block.h"

#include <algorithm>

ChainRows::ChainRows(Block *head)
{
    for (Block *block = head; block; block = block->next)
        append(block);
}

void ChainRows::append(Block *block)
{
    const int row = size();
    if (!m_rows.empty() && block->y < m_rows.back().block->y)
        m_ordered = false;
    m_tallest = std::max(m_tallest, block->height);
    // The compound is closed before the end bar's own row is stored, so the bar lies beside its
    // compound, not in the body: rows compound, block, end bar get the enclosing rows -1, 0, -1,
    // and row 0 gets end 2.
    if (block->objectType == Block::EndBar && !m_open.empty()) {
        m_rows[size_t(m_open.back())].end = row;
        m_open.pop_back();
    }
    // The end starts as the row itself and stays so for a block that no end bar closes.
    m_rows.push_back({block, m_open.empty() ? -1 : m_open.back(), row});
    if (block->isCompound())
        m_open.push_back(row);
}

std::pair<int, int> ChainRows::rowsBetween(int top, int bottom) const
{
    // Halving needs sorted heights; without them every row is a candidate.
    if (!m_ordered)
        return {0, size()};
    // No block is taller than the tallest: one that begins higher than that above `top`
    // ends above it.
    const auto first = std::lower_bound(m_rows.begin(),
                                        m_rows.end(),
                                        qint64(top) - m_tallest,
                                        [](const Row &row, qint64 y) { return row.block->y < y; });
    const auto end = std::upper_bound(
            first, m_rows.end(), bottom, [](int y, const Row &row) { return y < row.block->y; });
    return {int(first - m_rows.begin()), int(end - m_rows.begin())};
}

const ChainRows *StackRows::find(const Block *head) const
{
    const auto found = stacks.constFind(head);
    return found == stacks.constEnd() ? nullptr : &*found;
}
