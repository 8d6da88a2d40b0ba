#include "PlotLineParser.h"

#include <QRegularExpression>

#include <cmath>

namespace {

bool toNumber(const QStringRef &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    // Not-a-number and infinity fail the comparison too.
    return ok && std::abs(value) <= PlotLineParser::maxMagnitude;
}

// Where the label of a field such as "distance:42" or "a=" ends; -1 without one.
int labelEnd(const QStringRef &field)
{
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == QLatin1Char(':') || field.at(i) == QLatin1Char('='))
            return i;
    }
    return -1;
}

void addValue(PlotLine &values, const QStringRef &label, double value)
{
    values.append({label.isEmpty() ? QString::number(values.size() + 1) : label.toString(), value});
}

} // namespace

QVector<PlotLine> PlotLineParser::take(const QString &text)
{
    QVector<PlotLine> lines;
    int start = 0;
    for (int end; (end = text.indexOf(QLatin1Char('\n'), start)) >= 0; start = end + 1) {
        append(text.midRef(start, end - start));
        if (!m_overlong) {
            const PlotLine line = parse(m_partial);
            if (!line.isEmpty())
                lines.append(line);
        }
        clear();
    }
    append(text.midRef(start));
    return lines;
}

void PlotLineParser::clear()
{
    m_partial.clear();
    m_overlong = false;
}

void PlotLineParser::append(const QStringRef &part)
{
    if (m_overlong)
        return;
    m_overlong = m_partial.size() + part.size() > maxLineLength;
    if (m_overlong)
        m_partial.clear();
    else
        m_partial += part;
}

// A label stands before its number in the same field ("a=1") or ends the field before it
// ("distance: 42"); the mark may also stand apart ("distance = 42", "distance :42").
PlotLine PlotLineParser::parse(const QString &line)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    PlotLine values;
    QStringRef word;
    QStringRef waitingLabel;
    for (const QStringRef &field : line.splitRef(separators, Qt::SkipEmptyParts)) {
        const int mark = labelEnd(field);
        const QStringRef label = mark < 0 ? waitingLabel : mark > 0 ? field.left(mark) : word;
        const QStringRef text = mark < 0 ? field : field.mid(mark + 1);
        waitingLabel = mark >= 0 && text.isEmpty() ? label : QStringRef();
        double value = 0;
        const bool number = !text.isEmpty() && toNumber(text, value);
        if (number)
            addValue(values, label, value);
        word = mark < 0 && !number ? field : QStringRef();
    }
    return values;
}
