#pragma once

#include <QHash>
#include <QString>

// How a board's sketches number its pins, as the board's Arduino core does: the pins 0 …
// count − 1, the analog inputs A0, A1 … among them, and the names some cores give their
// pins besides (the NodeMCU's D0 … D10 stand for its GPIO numbers).
class BoardPinTable
{
public:
    // The table of a board of the board list; the first board's for a name not in it.
    static BoardPinTable of(const QString &boardName);

    QString boardName() const { return m_boardName; }
    int count() const { return m_count; }
    int firstAnalog() const { return m_firstAnalog; }
    int analogInputs() const { return m_analogInputs; }
    // The number that a pin's name, written as the board's core spells it (A0, D4),
    // stands for; -1 for a name the board does not have.
    int numberOf(const QString &name) const;
    // Whether a name for a pin of this board reads "D" and a number.
    bool hasDigitalNames() const { return !m_names.isEmpty(); }

private:
    QString m_boardName;
    int m_count = 0;
    int m_firstAnalog = 0;
    int m_analogInputs = 0;
    QHash<QString, int> m_names;
};
