#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QVector>

// The code in a firmware's flash, as far as it has been read, and where its functions begin:
// which instructions are calls and where they lead. Plain logic: the debugger reads the
// flash and hands it in.
class FirmwareCode
{
public:
    using Ranges = QList<QPair<quint32, int>>;
    using Memory = QList<QPair<quint32, QByteArray>>;

    FirmwareCode() = default;
    // `functionStarts` in address order; the code lies below `end`.
    FirmwareCode(const QVector<quint32> &functionStarts, quint32 end);

    // What to read of the flash, in ranges small enough for one read each.
    Ranges ranges() const;
    void take(const Memory &flash);
    // The length in bytes of the call that ends at `returnAddress`: 4 for CALL, 2 for RCALL,
    // ICALL and EICALL, 0 when the instruction there is no call or has not been read.
    int callBefore(quint32 returnAddress) const;
    // Whether the call at `address` leads into the function that holds `point`: no function
    // begins between where the call leads and `point`. Where an indirect call (ICALL,
    // EICALL) leads is not in the code: it may lead anywhere.
    bool callLeadsTo(quint32 address, quint32 point) const;
    // Whether the instruction at `address` returns from an interrupt (RETI).
    bool returnsFromInterrupt(quint32 address) const;
    // Where the interrupt handlers return: every RETI in the code.
    QList<quint32> interruptReturns() const;

private:
    quint16 wordAt(quint32 address) const;
    // Where the last function that begins at or below `point` begins; 0 when none does.
    quint32 functionOf(quint32 point) const;

    QVector<quint32> m_functionStarts;
    QByteArray m_flash;
};
