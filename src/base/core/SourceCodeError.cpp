/*
 * Formats a compiler error as text: position, context, message, blank line.
 */
#include "SourceCodeError.h"

QString SourceCodeError::toString() const
{
    return QStringLiteral("Line:%1, column: %2, %3,\n%4\n\n")
            .arg(line)
            .arg(column)
            .arg(context, message);
}
