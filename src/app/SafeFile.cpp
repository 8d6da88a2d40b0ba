#include "SafeFile.h"

#include <QSaveFile>

#include <cerrno>

bool writeFileAtomically(const QString &path, const QByteArray &data, QString &errorText)
{
    QSaveFile file(path);
    // Unbuffered, so that write() reports what really reached the disk: with Qt's buffer
    // a failed flush inside commit() still lets commit() succeed, as does a short
    // count from one large write, and either would replace the file with a truncated one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        errorText = file.errorString();
        return false;
    }
    if (file.write(data) != data.size() || file.error() != QFileDevice::NoError) {
        // A short write leaves no Qt error; the system's reason (a full disk) is in errno.
        errorText = file.error() != QFileDevice::NoError ? file.errorString()
                                                         : qt_error_string(errno);
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        errorText = file.errorString();
        return false;
    }
    return true;
}
