#pragma once

#include "LineTable.h"
#include "base/blocks/LineMap.h"

#include <QHash>
#include <QList>

class Block;

// Where in a debug build's flash the code of each block of the program begins, from the
// firmware's line table and the sketch line that each block wrote. The statement blocks
// are what stepping visits; end bars, "else" bars and function headers are not. A block
// whose line has no code of its own (the compiler merged or dropped it) is stepped over.
class BlockAddresses
{
public:
    BlockAddresses() = default;
    BlockAddresses(const LineTable &lines, const LineMap &statements);

    bool isEmpty() const { return m_entries.isEmpty(); }
    // The addresses where the code of any block begins: where a step stops.
    QList<quint32> allEntries() const;
    // Where the code of `block` begins; empty when it has none.
    QList<quint32> entriesOf(const Block *block) const { return m_entries.value(block); }
    // The block whose code holds `address`, nullptr when it is no block's.
    Block *blockAt(quint32 address) const;
    // Whether the firmware holds code of `block`.
    bool hasCode(const Block *block) const { return m_entries.contains(block); }
    // The innermost block that called into where the firmware is held, from the bytes of
    // its stack above the stack pointer: the first return address (`addressBytes` long,
    // most significant byte first, in instruction words) that points just behind the code
    // of a block. Nullptr when none does.
    Block *callerOnStack(const QByteArray &stack, int addressBytes) const;

private:
    LineTable m_lines;
    LineMap m_statements;
    QHash<const Block *, QList<quint32>> m_entries;
};
