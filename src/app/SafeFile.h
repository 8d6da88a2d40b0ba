#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `data` in one step: the data goes to a temporary
// file first, which takes the file's place only when every byte has been written. A
// crash, a kill or a full disk therefore leaves the previous file as it was.
// On failure `errorText` receives the system's explanation.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString &errorText);
