#pragma once

#include "SymbolTable.h"
#include "base/blocks/Variable.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The values of the program's variables in the firmware's data memory, decoded by their
// block types: int, float, bool, char and String (whose text is read in a second round,
// through its buffer pointer). Hardware objects and variables that the firmware does not
// have (the compiler dropped them) are left out. Plain logic: the debugger does the reads.
class WatchList
{
public:
    using Ranges = QList<QPair<quint32, int>>;
    using Memory = QList<QPair<quint32, QByteArray>>;
    struct Entry
    {
        QString name;
        QString value;
    };

    WatchList() = default;
    WatchList(const QList<Variable> &variables, const SymbolTable &symbols);

    bool isEmpty() const { return m_watched.isEmpty(); }
    // What to read for the variables themselves.
    Ranges variableRanges() const;
    // Takes what was read for variableRanges(); answers the texts of the Strings to read
    // next, empty when there are none.
    Ranges takeVariables(const Memory &memory);
    void takeTexts(const Memory &memory);
    QList<Entry> entries() const;

private:
    struct Watched
    {
        QString name;
        int type;
        quint16 address;
        quint16 size;
        QByteArray bytes;
        // A String's text, and where it was read from.
        quint32 textAddress = 0;
        QString text;
        bool textCut = false;
    };

    static void takeText(Watched &watched, const QString &text);
    static QString valueOf(const Watched &watched);

    QList<Watched> m_watched;
};
