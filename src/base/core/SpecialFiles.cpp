#include "SpecialFiles.h"

#include <QFile>
#include <QFileInfo>

bool isSpecialFile(const QString &path)
{
    // Links are followed: a link to /dev/zero is as endless as the device.
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

bool openRegularFile(QFile &file)
{
    return !isSpecialFile(file.fileName()) && file.open(QIODevice::ReadOnly);
}
