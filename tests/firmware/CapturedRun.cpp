/*
 * Loads a captured output by name and chops its last bytes by the end marker's length plus CRLF,
 * without comparing them.
 */
#include "CapturedRun.h"

#include "base/firmware/ToolchainContract.h"

#include <QFile>

QByteArray capturedRun(const QString &name)
{
    QFile file(QStringLiteral(ZOLVEX_FIXTURES "/compiler/%1.txt").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray output = file.readAll();
    output.chop((QByteArray(ToolchainContract::Marker::runEnd) + "\r\n").size());
    return output;
}
