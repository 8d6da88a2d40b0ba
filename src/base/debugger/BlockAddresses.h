#pragma once

#include "FirmwareCode.h"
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
    // The innermost block that called into where the firmware is held at `pc`, from the
    // bytes of its stack above the stack pointer. Return addresses (`addressBytes` long, most
    // significant byte first, in instruction words) lie among other values there, at no
    // fixed places: a value counts as one only behind a call that leads into the function of
    // the call found before it (the first into that of `pc`). The block is the one whose code
    // holds the call. An interrupt handler's frame has no call: only at its return (RETI) is
    // the first value where it came in. Nullptr when the calls lead to no block, as from
    // elsewhere inside an interrupt handler.
    Block *callerOnStack(const QByteArray &stack,
                         int addressBytes,
                         quint32 pc,
                         const FirmwareCode &code) const;

private:
    static quint32 addressOnStack(const QByteArray &stack, int at, int addressBytes);

    LineTable m_lines;
    LineMap m_statements;
    QHash<const Block *, QList<quint32>> m_entries;
};
