/*
 * Turns each connection to a local socket into at most one offer and writes at most one reply to
 * it. A complete line is parsed, becomes the open offer and goes out as a signal; the receiver
 * later answers through accept, answerPort or refuse, which all end in answer(). That call closes
 * the connection and forgets the offer, so a second answer does nothing.
 */
#include "FirmwareHandOver.h"

#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>

#include <optional>

namespace {

// A request is a few paths long; anything much longer is not one.
constexpr qint64 longestRequest = 65536;

// The offer in a request line, or nullopt when a field is missing.
std::optional<FirmwareOffer> offerIn(const QByteArray &line)
{
    // Text that is not a JSON object gives an empty one, so every field below comes out empty and
    // the check of mcu rejects it.
    const QJsonObject request = QJsonDocument::fromJson(line).object();
    FirmwareOffer offer{request.value(QLatin1String("firmware")).toString(),
                        request.value(QLatin1String("mcu")).toString(),
                        request.value(QLatin1String("board")).toString(),
                        request.value(QLatin1String("sketch")).toString(),
                        request.value(QLatin1String("lines")).toString(),
                        request.value(QLatin1String("symbols")).toString()};
    if (offer.mcu.isEmpty())
        return std::nullopt;
    return offer;
}

} // namespace

FirmwareHandOver::FirmwareHandOver(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(QDir(folder).filePath(QStringLiteral("board"))))
        qDebug() << "the virtual board takes no firmware:" << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &FirmwareHandOver::takeConnections);
}

QString FirmwareHandOver::address() const
{
    return m_server->isListening() ? m_server->fullServerName() : QString();
}

void FirmwareHandOver::accept()
{
    answer(m_open, QJsonObject{{QStringLiteral("ok"), true}});
}

void FirmwareHandOver::answerPort(const QString &device)
{
    answer(m_open, QJsonObject{{QStringLiteral("port"), device}});
}

void FirmwareHandOver::refuse(const QString &reason)
{
    answer(m_open, QJsonObject{{QStringLiteral("error"), reason}});
}

void FirmwareHandOver::takeConnections()
{
    while (QLocalSocket *connection = m_server->nextPendingConnection()) {
        // Deleting the socket also nulls m_open, so a client that hangs up leaves no open offer
        // behind.
        connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
        connect(connection, &QLocalSocket::readyRead, this, [this, connection] {
            readRequest(connection);
        });
    }
}

void FirmwareHandOver::readRequest(QLocalSocket *connection)
{
    // A partial line stays buffered until the next readyRead.
    if (!connection->canReadLine()) {
        if (connection->bytesAvailable() > longestRequest)
            connection->abort();
        return;
    }
    const std::optional<FirmwareOffer> offer = offerIn(connection->readLine());
    disconnect(connection, &QLocalSocket::readyRead, this, nullptr);
    if (!offer) {
        answer(connection, QJsonObject{{QStringLiteral("error"), QStringLiteral("bad request")}});
        return;
    }
    // Must come before m_open is set, or the new offer would be refused instead of the old one.
    refuse(QStringLiteral("a newer firmware came"));
    // Set before the signals, since a receiver may answer from within its slot.
    m_open = connection;
    if (offer->firmware.isEmpty())
        emit portAsked(*offer);
    else
        emit offered(*offer);
}

void FirmwareHandOver::answer(QLocalSocket *connection, const QJsonObject &reply)
{
    if (!connection)
        return;
    connection->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
    connection->disconnectFromServer();
    // A bad request on another connection leaves the open offer waiting.
    if (connection == m_open)
        m_open.clear();
}
