#pragma once

#include <QSet>
#include <QVector>

class Block;

// Which statement of the program (a block of the Start chain or of a function, or a
// function's header) wrote each line of a sketch. Lines are counted from 1; most lines of
// a sketch are a statement's, so the map is a row of them by line.
class LineMap
{
public:
    LineMap() = default;
    LineMap(std::initializer_list<std::pair<int, Block *>> statements);

    // Empties the map, keeping its room for a sketch of about the same length.
    void clear();
    void set(int line, Block *statement);
    // Nullptr for a line that no statement wrote.
    Block *statementAt(int line) const;
    // Calls fn(line, statement) for every line a statement wrote, in line order.
    template<typename Fn>
    void forEach(Fn fn) const
    {
        for (int i = 0; i < m_byLine.size(); ++i) {
            if (Block *statement = m_byLine.at(i))
                fn(i + 1, statement);
        }
    }
    // Blocks that left the program no longer answer for their lines.
    void forget(const QSet<const Block *> &removed);

private:
    QVector<Block *> m_byLine;
};
