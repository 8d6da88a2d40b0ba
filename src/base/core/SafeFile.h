#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <optional>

// A file replaced in one step: what is written goes to a temporary file, which takes the
// file's place only on a commit after every byte has been written. A crash, a kill or a
// full disk therefore leaves the previous file as it was.
class SafeFile
{
public:
    explicit SafeFile(const QString &path);

    bool open();
    // Writes all of `data` or cancels the save; after a failure nothing more is written.
    bool write(const QByteArray &data);
    // Puts the new file in place; false when anything before or the commit itself failed.
    bool commit();
    // The system's explanation of the first failure.
    QString errorString() const { return m_errorString; }

private:
    void fail(const QString &errorString);

    QSaveFile m_file;
    QString m_errorString;
    bool m_failed = false;
};

// Replaces the file at `path` with `data` through a SafeFile. On failure `errorText`
// receives the system's explanation.
bool writeFileAtomically(const QString &path, const QByteArray &data, QString &errorText);

// The text of a box about a failed write: the system's reason and the place that could not
// be written, which the reason alone does not name. Saving goes through a temporary file
// beside the target, so when the folder is missing, is no folder or cannot be written,
// the folder is named as what cannot be written, even where the file itself could be.
QString writeFailureText(const QString &path, const QString &reason);

// Why no file can be written at `path`, with what to do, before anything is made to be
// written: a folder, a folder missing or read-only, a write-protected file, or a device or
// FIFO, which the new file would replace. Nothing when it can.
std::optional<QString> writeTargetProblem(const QString &path);
