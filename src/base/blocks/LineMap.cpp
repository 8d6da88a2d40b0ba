/*
 * Keeps line n at index n - 1 of a vector that grows as lines are set, with null for a line that
 * has no statement.
 */
#include "LineMap.h"

LineMap::LineMap(std::initializer_list<std::pair<int, Block *>> statements)
{
    for (const auto &[line, statement] : statements)
        set(line, statement);
}

void LineMap::clear()
{
    m_byLine.clear();
}

void LineMap::set(int line, Block *statement)
{
    if (line < 1)
        return;
    // Lines skipped by the growth become null.
    if (line > m_byLine.size())
        m_byLine.resize(line);
    m_byLine[line - 1] = statement;
}

Block *LineMap::statementAt(int line) const
{
    return line >= 1 && line <= m_byLine.size() ? m_byLine.at(line - 1) : nullptr;
}

void LineMap::forget(const QSet<const Block *> &removed)
{
    // Entries are nulled, not erased, so the later lines keep their numbers.
    for (Block *&statement : m_byLine) {
        if (removed.contains(statement))
            statement = nullptr;
    }
}
