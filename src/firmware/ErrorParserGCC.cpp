#include "ErrorParserGCC.h"

#include <QDebug>
#include <QRegularExpression>

namespace {

// The line naming the enclosing function, directly followed by a located line.
const QRegularExpression &headerPattern()
{
    static const QRegularExpression pattern(QStringLiteral(": (.*):\r\n(.*):(\\d+):(\\d+)"));
    return pattern;
}

// An error line followed by the source line and the caret line that GCC prints under it.
const QRegularExpression &errorPattern()
{
    static const QRegularExpression pattern(
            QStringLiteral("(.*):(\\d+):(\\d+):(.*)error: (.*)\r\n(.*\n.*)"));
    return pattern;
}

} // namespace

// Every error is listed once under every function header of the output, with that
// header's context; errors are not tied to the header that precedes them.
void ErrorParserGCC::parse(const QString &output)
{
    m_errors.clear();
    QRegularExpressionMatchIterator headers = headerPattern().globalMatch(output);
    while (headers.hasNext()) {
        const QString function = headers.next().captured(1);
        QRegularExpressionMatchIterator lines = errorPattern().globalMatch(output);
        while (lines.hasNext()) {
            const QRegularExpressionMatch line = lines.next();
            SourceCodeError error;
            error.fileName = line.captured(1);
            error.line = line.captured(2).toInt();
            error.column = line.captured(3).toInt();
            error.context = function + QStringLiteral("\r\n") + line.captured(4);
            error.message = line.captured(5);
            qDebug() << "===ERROR MATCHED====" << error.context << error.message;
            m_errors.append(error);
        }
    }
}

QList<SourceCodeError> &ErrorParserGCC::errors()
{
    return m_errors;
}
