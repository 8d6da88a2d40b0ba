#pragma once

#include <QString>
#include <QtGlobal>

// The optional log: only when "log.txt" exists where the program was started does the
// handler get installed; it then appends debug, critical and fatal messages to
// "log.txt" in the current folder of the moment.

// The line written for a message, or an empty string for kinds that are never logged.
QString logLine(QtMsgType type, const QString &message);
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
// Installs the handler when "log.txt" is a regular file in the current folder.
void installLogHandlerIfPresent();
