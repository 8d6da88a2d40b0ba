#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair standing in for a board on a serial port: the program opens the
// port by name, the test reads and writes the other end.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // The port's name, such as /dev/pts/3.
    QString portName() const { return m_portName; }
    // What the board sends.
    void send(const QByteArray &bytes);
    // Everything the program has written so far, waiting up to `timeoutMs` for at least
    // `atLeast` bytes while the event loop runs.
    QByteArray received(int atLeast, int timeoutMs = 5000);
    // The board is unplugged: the port's other end goes away.
    void unplug();

private:
    int m_board = -1;
    int m_port = -1;
    QString m_portName;
    QByteArray m_received;
};
