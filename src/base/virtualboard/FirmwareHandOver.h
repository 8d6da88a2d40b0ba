#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;

// What the toolchain brings the virtual board: the board and sketch of an upload, and for a
// debug build the compiled firmware itself.
struct FirmwareOffer
{
    QString firmware; // the Intel HEX file; empty when the upload goes through the bootloader
    QString mcu;      // "atmega328p" or "atmega2560"
    QString board;    // the board's display name
    QString sketch;   // the sketch it was built from
    // A debug build's line table and symbols as binutils printed them; empty otherwise.
    QString lines;
    QString symbols;
};

// Where the toolchain reaches the virtual board: a local socket in a folder of the program's
// own, readable by this user only. The toolchain sends one JSON line with the offer's fields
// and waits for one JSON line back. An offer with a firmware (a debug build) is answered
// {"ok": true} once the board runs it; one without asks for the board's serial port, to
// upload through its bootloader as to any board, and is answered {"port": "/dev/pts/4"}
// once the bootloader listens there. A refusal is {"error": "..."}. One offer is open at a
// time; a newer one replaces it.
class FirmwareHandOver : public QObject
{
    Q_OBJECT

public:
    FirmwareHandOver(const QString &folder, QObject *parent = nullptr);

    // The socket's path; empty when it could not be opened.
    QString address() const;
    bool hasOpenOffer() const { return !m_open.isNull(); }
    // Answers the open offer, if any.
    void accept();
    void answerPort(const QString &device);
    void refuse(const QString &reason);

signals:
    void offered(const FirmwareOffer &offer);
    void portAsked(const FirmwareOffer &offer);

private:
    void takeConnections();
    void readRequest(QLocalSocket *connection);
    void answer(QLocalSocket *connection, const QJsonObject &reply);

    QLocalServer *m_server;
    QPointer<QLocalSocket> m_open;
};
