#include "SymbolTable.h"

#include <QList>

namespace {

// avr-gcc puts the data memory at this offset in the ELF's address space.
constexpr quint32 dataOffset = 0x800000;
constexpr quint32 dataEnd = dataOffset + 0x10000;

} // namespace

// "0080014f 00000006 B text": address, size, kind (b/B in .bss, d/D in .data) and name.
// Symbols without a size are labels, not variables.
SymbolTable SymbolTable::fromNm(const QByteArray &text)
{
    SymbolTable table;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() != 4 || columns[2].size() != 1
            || !QByteArray("bBdD").contains(columns[2]))
            continue;
        bool addressValid = false;
        bool sizeValid = false;
        const quint32 address = columns[0].toUInt(&addressValid, 16);
        const quint32 size = columns[1].toUInt(&sizeValid, 16);
        if (!addressValid || !sizeValid || address < dataOffset || address + size > dataEnd)
            continue;
        table.m_variables.insert(QString::fromUtf8(columns[3]),
                                 {quint16(address - dataOffset), quint16(size)});
    }
    return table;
}

const SymbolTable::Variable *SymbolTable::variable(const QString &name) const
{
    const auto found = m_variables.constFind(name);
    return found == m_variables.constEnd() ? nullptr : &*found;
}
