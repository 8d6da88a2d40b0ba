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

// One error line on its own: the compiler prints several in a row without source and caret
// lines (one per byte of a stray character), so nothing after it may be taken with it. A
// warning whose text happens to hold "error: " is not an error line.
const QRegularExpression &errorPattern()
{
    static const QRegularExpression pattern(
            QStringLiteral("^(.*):(\\d+):(\\d+):( (?:fatal )?)error: (.*)\r\n"),
            QRegularExpression::MultilineOption);
    return pattern;
}

struct Header
{
    int position;
    QString function;
};

QList<Header> functionHeaders(const QString &output)
{
    QList<Header> headers;
    QRegularExpressionMatchIterator matches = headerPattern().globalMatch(output);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        headers.append({match.capturedStart(), match.captured(1)});
    }
    return headers;
}

} // namespace

// Each error line gives one record, in the context of the nearest function header above
// it; errors outside any function (a bad global declaration) have an empty context.
void ErrorParserGCC::parse(const QString &output)
{
    m_errors.clear();
    const QList<Header> headers = functionHeaders(output);
    auto nextHeader = headers.cbegin();
    QString function;
    QRegularExpressionMatchIterator lines = errorPattern().globalMatch(output);
    while (lines.hasNext()) {
        const QRegularExpressionMatch line = lines.next();
        for (; nextHeader != headers.cend() && nextHeader->position < line.capturedStart();
             ++nextHeader)
            function = nextHeader->function;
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

QList<SourceCodeError> &ErrorParserGCC::errors()
{
    return m_errors;
}
