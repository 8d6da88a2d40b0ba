/*
 * Reads a captured run; a file that can't be opened gives an empty array.
 */
#include "CapturedRun.h"

#include <QFile>

QByteArray capturedRun(const QString &name)
{
    QFile file(QStringLiteral(ZOLVEX_FIXTURES "/compiler/%1.txt").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray output = file.readAll();
    // Cuts by length alone, so the file must end in this line.
    output.chop(QByteArray("upload_script_finished\r\n").size());
    return output;
}
