#pragma once

#include <QByteArray>
#include <QString>

// The terminal's side of the virtual board's serial line, read raw.
class SerialReader
{
public:
    explicit SerialReader(const QString &device);
    ~SerialReader();
    SerialReader(const SerialReader &) = delete;
    SerialReader &operator=(const SerialReader &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Lets go of the port for an upload and takes it again, as the program's terminal does;
    // the board restarts as the port opens.
    void lend();
    void takeBack();
    // True when all the bytes went out.
    bool send(const QByteArray &bytes);
    // Everything received so far, once it holds `wanted` or the time is up.
    QByteArray readUntil(const QByteArray &wanted, int timeoutMs = 10000);
    void forget() { m_received.clear(); }

private:
    QString m_device;
    int m_fd;
    QByteArray m_received;
};
