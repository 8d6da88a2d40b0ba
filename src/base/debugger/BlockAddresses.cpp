/*
 * Joins the line table, which ties flash addresses to sketch lines, with the blocks that wrote
 * those lines. Lookups then go both ways, from a block to where its code begins and from an
 * address to its block, and the second serves to find the calling block in a stack.
 */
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
    // The hash has no fixed order; sorted, two lists of the same stops compare equal.
    std::sort(all.begin(), all.end());
    return all;
}

Block *BlockAddresses::blockAt(quint32 address) const
{
    return m_statements.statementAt(m_lines.lineAt(address));
}

Block *BlockAddresses::callerOnStack(const QByteArray &stack,
                                     int addressBytes,
                                     quint32 pc,
                                     const FirmwareCode &code) const
{
    quint32 point = pc;
    int i = 0;
    if (code.returnsFromInterrupt(pc) && stack.size() >= addressBytes) {
        point = 2 * addressOnStack(stack, 0, addressBytes);
        if (Block *block = blockAt(point))
            return block;
        i = addressBytes;
    }
    while (i + addressBytes <= stack.size()) {
        // The stack counts in two-byte words: bytes 01 23 are word 0x0123, byte address 0x0246.
        const quint32 returnAddress = 2 * addressOnStack(stack, i, addressBytes);
        const int callLength = code.callBefore(returnAddress);
        if (callLength == 0 || !code.callLeadsTo(returnAddress - callLength, point)) {
            ++i;
            continue;
        }
        // The next call found must lead to the function holding this one, which is how the search
        // climbs frame by frame.
        point = returnAddress - callLength;
        if (Block *block = blockAt(point))
            return block;
        i += addressBytes;
    }
    return nullptr;
}

// Most significant byte first, in instruction words.
quint32 BlockAddresses::addressOnStack(const QByteArray &stack, int at, int addressBytes)
{
    quint32 word = 0;
    for (int k = 0; k < addressBytes; ++k)
        word = (word << 8) | quint8(stack.at(at + k));
    return word;
}
