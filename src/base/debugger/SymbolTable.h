#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

// The variables of a firmware that live in its data memory, as `avr-nm -S --defined-only`
// prints them: where each one is and how many bytes it takes; and where its functions are
// in the flash.
class SymbolTable
{
public:
    struct Variable
    {
        quint16 address;
        quint16 size;
    };

    static SymbolTable fromNm(const QByteArray &text);

    // Nullptr when the firmware has no variable of that (C) name.
    const Variable *variable(const QString &name) const;
    bool isEmpty() const { return m_variables.isEmpty(); }
    // Where each function begins, in address order.
    const QVector<quint32> &functionStarts() const { return m_functionStarts; }
    // Where the last function ends: the firmware's code lies below.
    quint32 codeEnd() const { return m_codeEnd; }

private:
    void addFunction(quint32 address, quint32 size);

    QHash<QString, Variable> m_variables;
    QVector<quint32> m_functionStarts;
    quint32 m_codeEnd = 0;
};
