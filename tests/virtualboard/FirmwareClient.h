#pragma once

#include <QJsonObject>
#include <QString>

// Hands a firmware to the virtual board as the toolchain does: one JSON line to its socket,
// one JSON line back. Runs the event loop while it waits; an empty object when no answer
// came in time.
QJsonObject
handOverFirmware(const QString &address, const QByteArray &request, int timeoutMs = 10000);
QByteArray firmwareRequest(const QString &firmware,
                           const QString &sketch,
                           const QString &mcu = QStringLiteral("atmega328p"),
                           const QString &board = QStringLiteral("Arduino Uno"));
