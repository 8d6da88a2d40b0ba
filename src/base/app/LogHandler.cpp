#include "LogHandler.h"

#include "base/core/SpecialFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString logFileName = QStringLiteral("log.txt");

} // namespace

QString logLine(QtMsgType type, const QString &message)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("Debug: %1").arg(message);
    case QtCriticalMsg:
        return QStringLiteral("Critical: %1").arg(message);
    case QtFatalMsg:
        return QStringLiteral("Fatal: %1").arg(message);
    default:
        return QString();
    }
}

void logMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    const QString line = logLine(type, message);
    if (line.isEmpty())
        return;
    // Opened anew for every message, so that the file follows the current folder. A FIFO
    // there would block the program at its next message.
    QFile file(logFileName);
    if (isSpecialFile(logFileName) || !file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream stream(&file);
    stream << line << '\n';
}

void installLogHandlerIfPresent()
{
    // Only a regular file asks for the log; anything else is ignored as if it were missing.
    if (QFileInfo(logFileName).isFile())
        qInstallMessageHandler(logMessageHandler);
}
