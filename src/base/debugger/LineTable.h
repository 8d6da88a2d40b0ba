#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

// The lines of one source file in a firmware's line table, as
// `avr-objdump --dwarf=decodedline` prints it: which flash addresses hold the code of which
// line. Rows of other files (the Arduino core, libraries, inlined headers) are kept as
// boundaries: code of the sketch ends where they begin.
class LineTable
{
public:
    // `fileName` is the source file's name without its folder ("sketch.ino"). Text that is
    // no line table gives an empty table.
    static LineTable fromObjdump(const QByteArray &text, const QString &fileName);

    bool isEmpty() const { return m_rows.isEmpty(); }
    // The addresses at which the code of `line` begins: the rows of that line whose row
    // before, in address order, is of another line or file. Empty when the line has no
    // code (the compiler left it out or merged it into another one).
    QList<quint32> entries(int line) const;
    // The line whose code holds `address`, 0 when that code is not of this file.
    int lineAt(quint32 address) const;
    // Every line that has code.
    QList<int> lines() const;

private:
    struct Row
    {
        quint32 address;
        // 0 for a row of another file.
        int line;
    };

    QVector<Row> m_rows;
};
