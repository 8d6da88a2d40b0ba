#include "SymbolTable.h"

#include <QList>

#include <algorithm>

namespace {

// avr-gcc puts the data memory at this offset in the ELF's address space, above the flash.
constexpr quint64 dataOffset = 0x800000;
constexpr quint64 dataEnd = dataOffset + 0x10000;

bool isData(char kind)
{
    return QByteArray("bBdD").contains(kind);
}

bool isFunction(char kind)
{
    return QByteArray("tTwW").contains(kind);
}

} // namespace

// "0080014f 00000006 B text": address, size, kind (b/B in .bss, d/D in .data, t/T/w/W in
// .text) and name. Symbols without a size are labels. The end is added up in 64 bits, where
// no size wraps round to an end inside the data memory.
SymbolTable SymbolTable::fromNm(const QByteArray &text)
{
    SymbolTable table;
    for (const QByteArray &line : text.split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() != 4 || columns[2].size() != 1)
            continue;
        bool addressValid = false;
        bool sizeValid = false;
        const quint64 address = columns[0].toUInt(&addressValid, 16);
        const quint64 size = columns[1].toUInt(&sizeValid, 16);
        if (!addressValid || !sizeValid)
            continue;
        const char kind = columns[2].at(0);
        if (isData(kind) && address >= dataOffset && address + size <= dataEnd)
            table.m_variables.insert(QString::fromUtf8(columns[3]),
                                     {quint16(address - dataOffset), quint16(size)});
        else if (isFunction(kind) && size > 0 && address + size <= dataOffset)
            table.addFunction(quint32(address), quint32(size));
    }
    std::sort(table.m_functionStarts.begin(), table.m_functionStarts.end());
    return table;
}

void SymbolTable::addFunction(quint32 address, quint32 size)
{
    m_functionStarts.append(address);
    m_codeEnd = std::max(m_codeEnd, address + size);
}

const SymbolTable::Variable *SymbolTable::variable(const QString &name) const
{
    const auto found = m_variables.constFind(name);
    return found == m_variables.constEnd() ? nullptr : &*found;
}
