#include "LineWrapper.h"

namespace {

// What the text area takes for the end of a line.
bool endsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

LineWrapper::LineWrapper(int longestLine)
    : m_longestLine(longestLine)
{}

// A character of two halves is never broken apart.
QString LineWrapper::wrap(const QString &text)
{
    QString wrapped;
    wrapped.reserve(text.size() + text.size() / m_longestLine + 1);
    for (const QChar c : text) {
        if (endsLine(c)) {
            m_length = 0;
        } else {
            if (m_length >= m_longestLine && !c.isLowSurrogate()) {
                wrapped += QLatin1Char('\n');
                m_length = 0;
            }
            ++m_length;
        }
        wrapped += c;
    }
    return wrapped;
}
