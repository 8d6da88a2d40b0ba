#include "FirmwareCode.h"

#include <QtEndian>

#include <algorithm>

namespace {

// The simulator answers up to 4 096 bytes a read.
constexpr int longestRead = 4096;
// The flash of the ATmega2560, the largest of the boards simulated.
constexpr quint32 largestFlash = 256 * 1024;

// The encodings of the AVR's calls (AVR Instruction Set Manual): CALL is 1001 010k kkkk 111k
// and a second word of the address, RCALL is 1101 and a 12-bit offset in words.
bool isCall(quint16 word)
{
    return (word & 0xfe0e) == 0x940e;
}

bool isRelativeCall(quint16 word)
{
    return (word & 0xf000) == 0xd000;
}

bool isIndirectCall(quint16 word)
{
    return word == 0x9509 || word == 0x9519;
}

constexpr quint16 returnFromInterrupt = 0x9518;

} // namespace

FirmwareCode::FirmwareCode(const QVector<quint32> &functionStarts, quint32 end)
    : m_functionStarts(functionStarts)
    , m_flash(int(std::min(end, largestFlash)), '\0')
{}

FirmwareCode::Ranges FirmwareCode::ranges() const
{
    Ranges ranges;
    for (int start = 0; start < m_flash.size(); start += longestRead)
        ranges.append({quint32(start), std::min(longestRead, m_flash.size() - start)});
    return ranges;
}

void FirmwareCode::take(const Memory &flash)
{
    for (const auto &range : flash) {
        if (range.first < quint32(m_flash.size()))
            m_flash.replace(int(range.first),
                            std::min(range.second.size(), m_flash.size() - int(range.first)),
                            range.second);
    }
}

int FirmwareCode::callBefore(quint32 returnAddress) const
{
    if (returnAddress >= 4 && isCall(wordAt(returnAddress - 4)))
        return 4;
    const quint16 word = returnAddress >= 2 ? wordAt(returnAddress - 2) : 0;
    return isRelativeCall(word) || isIndirectCall(word) ? 2 : 0;
}

bool FirmwareCode::callLeadsTo(quint32 address, quint32 point) const
{
    const quint16 word = wordAt(address);
    quint32 target;
    if (isCall(word)) {
        const quint32 high = (word >> 3 & 0x3e) | (word & 1);
        target = 2 * (high << 16 | wordAt(address + 2));
    } else if (isRelativeCall(word)) {
        // The offset is signed, from the instruction after the call.
        const int offset = (word & 0x800) ? int(word & 0xfff) - 0x1000 : int(word & 0xfff);
        target = quint32(int(address) + 2 + 2 * offset);
    } else {
        return isIndirectCall(word);
    }
    // No other function begins between where it leads and `point`.
    return target <= point && functionOf(point) <= target;
}

bool FirmwareCode::returnsFromInterrupt(quint32 address) const
{
    return wordAt(address) == returnFromInterrupt;
}

// A second word of a longer instruction may look like a RETI; the firmware never stops there.
QList<quint32> FirmwareCode::interruptReturns() const
{
    QList<quint32> returns;
    for (quint32 address = 0; address + 2 <= quint32(m_flash.size()); address += 2) {
        if (returnsFromInterrupt(address))
            returns.append(address);
    }
    return returns;
}

quint16 FirmwareCode::wordAt(quint32 address) const
{
    if (address + 2 > quint32(m_flash.size()))
        return 0;
    return qFromLittleEndian<quint16>(m_flash.constData() + address);
}

quint32 FirmwareCode::functionOf(quint32 point) const
{
    const auto after = std::upper_bound(m_functionStarts.begin(), m_functionStarts.end(), point);
    return after == m_functionStarts.begin() ? 0 : *(after - 1);
}
