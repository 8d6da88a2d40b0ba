#pragma once

#include <QHash>
#include <QtGlobal>

#include <utility>
#include <vector>

class Block;

// The blocks of one laid-out chain in order, one a row, each with the compound block that
// encloses it. Layout puts every block of a chain below the one before, so the rows near
// a height are found by halving, not by walking the chain: painting what is in view and
// looking for a place to join cost by what lies there, not by the size of the program.
class ChainRows
{
public:
    ChainRows() = default;
    // Walks the chain from `head` as it is laid out now.
    explicit ChainRows(Block *head);

    // Adds the next block of the chain, laid out; a layout makes the rows as it goes.
    void append(Block *block);

    int size() const { return int(m_rows.size()); }
    Block *at(int row) const { return m_rows[size_t(row)].block; }
    // The rows whose blocks may reach between the heights `top` and `bottom` (inclusive),
    // as [first, end): all of them when the chain was not laid out in order.
    std::pair<int, int> rowsBetween(int top, int bottom) const;
    // The row of the compound block that encloses `row` (it lies in that compound's body),
    // or -1.
    int enclosing(int row) const { return m_rows[size_t(row)].enclosing; }
    // The row of the end bar of the compound block at `row`.
    int endOf(int row) const { return m_rows[size_t(row)].end; }

private:
    struct Row
    {
        Block *block;
        int enclosing;
        int end;
    };

    std::vector<Row> m_rows;
    // The compounds whose end bar has not come yet, innermost last.
    std::vector<int> m_open;
    int m_tallest = 0;
    // Every row lies no higher than the one before.
    bool m_ordered = true;
};

// The rows of each stack of a program as it was laid out at one revision of it; blocks of
// another revision may have been freed.
struct StackRows
{
    quint64 revision = 0;
    QHash<const Block *, ChainRows> stacks;

    const ChainRows *find(const Block *head) const;
};
