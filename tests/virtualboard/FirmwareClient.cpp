/*
 * Sends a one-line JSON request to a local socket and returns the one-line answer as an object,
 * which is empty on failure or timeout.
 */
#include "FirmwareClient.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QtTest>

QJsonObject handOverFirmware(const QString &address, const QByteArray &request, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(timeoutMs))
        return QJsonObject();
    socket.write(request);
    socket.flush();
    QElapsedTimer timer;
    timer.start();
    // qWait() keeps the event loop running, so a server in this same thread can answer.
    while (!socket.canReadLine() && timer.elapsed() < timeoutMs)
        QTest::qWait(5);
    return QJsonDocument::fromJson(socket.readLine()).object();
}

QByteArray firmwareRequest(const QString &firmware,
                           const QString &sketch,
                           const QString &mcu,
                           const QString &board)
{
    const QJsonObject request{
            {"firmware", firmware}, {"mcu", mcu}, {"board", board}, {"sketch", sketch}};
    // Compact JSON contains no line break, so the newline marks the end.
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n';
}
