#include "LineTable.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// "sketch.ino                                    14               0x9c0": a file name
// without folders, a line number and a hexadecimal address (a row with a view number adds
// more columns, which are ignored).
const QRegularExpression rowPattern(QStringLiteral(R"(^(\S+)\s+(\d+)\s+0x([0-9a-fA-F]+)\b)"));

} // namespace

LineTable LineTable::fromObjdump(const QByteArray &text, const QString &fileName)
{
    LineTable table;
    for (const QByteArray &raw : text.split('\n')) {
        const QRegularExpressionMatch row = rowPattern.match(QString::fromUtf8(raw));
        if (!row.hasMatch())
            continue;
        bool valid = false;
        const quint32 address = row.captured(3).toUInt(&valid, 16);
        const int line = row.captured(2).toInt();
        // Code that the linker dropped is listed at address 0, where the vector table is.
        if (!valid || address == 0 || line <= 0)
            continue;
        table.m_rows.append({address, row.captured(1) == fileName ? line : 0});
    }
    // Rows at one address: the last one written is the one that holds the code.
    std::stable_sort(table.m_rows.begin(), table.m_rows.end(), [](const Row &a, const Row &b) {
        return a.address < b.address;
    });
    QVector<Row> distinct;
    for (const Row &row : qAsConst(table.m_rows)) {
        if (!distinct.isEmpty() && distinct.last().address == row.address)
            distinct.last() = row;
        else
            distinct.append(row);
    }
    table.m_rows = distinct;
    if (std::none_of(distinct.begin(), distinct.end(), [](const Row &row) { return row.line; }))
        table.m_rows.clear();
    return table;
}

QList<quint32> LineTable::entries(int line) const
{
    QList<quint32> addresses;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].line == line && (i == 0 || m_rows[i - 1].line != line))
            addresses.append(m_rows[i].address);
    }
    return addresses;
}

int LineTable::lineAt(quint32 address) const
{
    const auto after = std::upper_bound(m_rows.begin(),
                                        m_rows.end(),
                                        address,
                                        [](quint32 a, const Row &row) { return a < row.address; });
    return after == m_rows.begin() ? 0 : (after - 1)->line;
}

QList<int> LineTable::lines() const
{
    QSet<int> lines;
    for (const Row &row : m_rows) {
        if (row.line)
            lines.insert(row.line);
    }
    QList<int> sorted = lines.values();
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
