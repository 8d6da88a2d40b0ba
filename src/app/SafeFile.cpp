#include "SafeFile.h"

#include <QSaveFile>

bool writeFileAtomically(const QString &path, const QByteArray &data, QString &errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        errorText = file.errorString();
        return false;
    }
    // On a nearly full disk write() may take only part of the data while commit() still
    // succeeds, which would replace the file with a truncated one.
    if (file.write(data) != data.size() || file.error() != QFileDevice::NoError) {
        errorText = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        errorText = file.errorString();
        return false;
    }
    return true;
}
