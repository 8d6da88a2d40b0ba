#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;

// A compiled firmware that the toolchain hands to the virtual board.
struct FirmwareOffer
{
    QString firmware; // the Intel HEX file
    QString mcu;      // "atmega328p" or "atmega2560"
    QString board;    // the board's display name
    QString sketch;   // the sketch it was built from
    // A debug build's line table and symbols as binutils printed them; empty otherwise.
    QString lines;
    QString symbols;
};

// Where the toolchain hands a firmware to the virtual board: a local socket in a folder of
// the program's own, readable by this user only. The toolchain sends one JSON line with the
// offer's fields and waits for one JSON line back: {"ok": true} once the board runs the
// firmware, or {"error": "..."}. One offer is open at a time; a newer one replaces it.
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
    void refuse(const QString &reason);

signals:
    void offered(const FirmwareOffer &offer);

private:
    void takeConnections();
    void readRequest(QLocalSocket *connection);
    void answer(QLocalSocket *connection, const QJsonObject &reply);

    QLocalServer *m_server;
    QPointer<QLocalSocket> m_open;
};
