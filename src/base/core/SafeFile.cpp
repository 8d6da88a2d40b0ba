#include "SafeFile.h"

#include "SpecialFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

SafeFile::SafeFile(const QString &path)
    : m_file(path)
{}

bool SafeFile::open()
{
    // Unbuffered, so that write() reports what really reached the disk: with Qt's buffer
    // a failed flush inside commit() still lets commit() succeed, as does a short
    // count from one large write, and either would replace the file with a truncated one.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    fail(m_file.errorString());
    return false;
}

bool SafeFile::write(const QByteArray &data)
{
    if (m_failed)
        return false;
    if (m_file.write(data) == data.size() && m_file.error() == QFileDevice::NoError)
        return true;
    // A short write leaves no Qt error; the system's reason (a full disk) is in errno.
    fail(m_file.error() != QFileDevice::NoError ? m_file.errorString() : qt_error_string(errno));
    m_file.cancelWriting();
    return false;
}

bool SafeFile::commit()
{
    if (m_failed)
        return false;
    if (m_file.commit())
        return true;
    fail(m_file.errorString());
    return false;
}

void SafeFile::fail(const QString &errorString)
{
    m_failed = true;
    m_errorString = errorString;
}

bool writeFileAtomically(const QString &path, const QByteArray &data, QString &errorText)
{
    SafeFile file(path);
    if (file.open() && file.write(data) && file.commit())
        return true;
    errorText = file.errorString();
    return false;
}

QString writeFailureText(const QString &path, const QString &reason)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString place
            = folder.isDir() && folder.isWritable()
                      ? QCoreApplication::translate("QMessageBox", "Не удается записать файл %1")
                                .arg(QDir::toNativeSeparators(file.absoluteFilePath()))
                      : QCoreApplication::translate("QMessageBox", "Не удается записать в папку %1")
                                .arg(QDir::toNativeSeparators(folder.filePath()));
    return reason + QStringLiteral("\n\n") + place;
}

std::optional<QString> writeTargetProblem(const QString &path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    const QString shownFolder = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (isSpecialFile(path))
        return QCoreApplication::translate("SafeFile",
                                           "%1 — не обычный файл, а устройство или канал, и "
                                           "записать файл на его место нельзя. Выберите "
                                           "другое имя.")
                .arg(shown);
    if (file.isDir())
        return QCoreApplication::translate("SafeFile",
                                           "%1 — это папка. Выберите в ней файл или введите "
                                           "имя нового.")
                .arg(shown);
    if (!folder.isDir())
        return QCoreApplication::translate("SafeFile",
                                           "Папки %1 нет. Выберите папку, которая есть.")
                .arg(shownFolder);
    // The new file is written beside the old one first, and then takes its place.
    if (!folder.isWritable())
        return QCoreApplication::translate("SafeFile",
                                           "В папку %1 нельзя записывать. Выберите другую "
                                           "папку, например свою домашнюю.")
                .arg(shownFolder);
    if (file.exists() && !file.isWritable())
        return QCoreApplication::translate("SafeFile",
                                           "Файл %1 защищён от записи. Выберите другое имя.")
                .arg(shown);
    return std::nullopt;
}
