/*
 * Connects addresses with statement blocks by way of the source line both belong to. Blocks that
 * are not statements are left out, and a statement without line entries can still be found by
 * blockAt but adds nothing to allEntries.
 */
#include "BlockAddresses.h"

#include "blocks/Block.h"

#include <algorithm>

BlockAddresses::BlockAddresses(const LineTable &lines, const QHash<int, Block *> &statementsByLine)
    : m_lines(lines)
{
    for (auto statement = statementsByLine.cbegin(); statement != statementsByLine.cend();
         ++statement) {
        if (!statement.value()->isStatement())
            continue;
        m_statements.insert(statement.key(), statement.value());
        const QList<quint32> entries = lines.entries(statement.key());
        if (!entries.isEmpty())
            m_entries.insert(statement.value(), entries);
    }
}

QList<quint32> BlockAddresses::allEntries() const
{
    QList<quint32> all;
    for (const QList<quint32> &entries : m_entries)
        all += entries;
    // Hash order is arbitrary, so the addresses are sorted at the end.
    std::sort(all.begin(), all.end());
    return all;
}

Block *BlockAddresses::blockAt(quint32 address) const
{
    // Gives null when the line found for the address holds no statement.
    return m_statements.value(m_lines.lineAt(address));
}
