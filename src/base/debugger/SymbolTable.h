#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The variables of a firmware that live in its data memory, as `avr-nm -S --defined-only`
// prints them: where each one is and how many bytes it takes.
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

private:
    QHash<QString, Variable> m_variables;
};
