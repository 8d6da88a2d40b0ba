#include "BlockAddresses.h"

#include "base/blocks/Block.h"

#include <algorithm>

BlockAddresses::BlockAddresses(const LineTable &lines, const LineMap &statements)
    : m_lines(lines)
{
    statements.forEach([this, &lines](int line, Block *statement) {
        if (!statement->isStatement())
            return;
        m_statements.set(line, statement);
        const QList<quint32> entries = lines.entries(line);
        if (!entries.isEmpty())
            m_entries.insert(statement, entries);
    });
}

QList<quint32> BlockAddresses::allEntries() const
{
    QList<quint32> all;
    for (const QList<quint32> &entries : m_entries)
        all += entries;
    std::sort(all.begin(), all.end());
    return all;
}

Block *BlockAddresses::blockAt(quint32 address) const
{
    return m_statements.statementAt(m_lines.lineAt(address));
}

Block *BlockAddresses::callerOnStack(const QByteArray &stack, int addressBytes) const
{
    for (int i = 0; i + addressBytes <= stack.size(); ++i) {
        quint32 word = 0;
        for (int k = 0; k < addressBytes; ++k)
            word = (word << 8) | quint8(stack.at(i + k));
        // The call instruction ends where the return address points.
        if (word > 0) {
            if (Block *block = blockAt(word * 2 - 2))
                return block;
        }
    }
    return nullptr;
}
