/*
 * Opens a pseudo-terminal pair and plays the board on one end. That end is non-blocking, so
 * received() can drain it and return to the event loop between reads. The port end stays open
 * until the destructor, even after unplug().
 */
#include "PseudoTerminal.h"

#include <QElapsedTimer>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    if (::openpty(&m_board, &m_port, name, nullptr, nullptr) != 0)
        return;
    m_portName = QString::fromLocal8Bit(name);
    ::fcntl(m_board, F_SETFL, ::fcntl(m_board, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal()
{
    unplug();
    if (m_port >= 0)
        ::close(m_port);
}

void PseudoTerminal::send(const QByteArray &bytes)
{
    if (::write(m_board, bytes.constData(), size_t(bytes.size())) != bytes.size())
        qWarning("the pseudo-terminal took less than was sent");
}

QByteArray PseudoTerminal::received(int atLeast, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The bytes add up over all calls, so `atLeast` counts from construction, not from this call.
    do {
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_board, buffer, sizeof buffer)) > 0;)
            m_received.append(buffer, int(n));
        if (m_received.size() >= atLeast)
            break;
        QTest::qWait(10);
    } while (timer.elapsed() < timeoutMs);
    return m_received;
}

void PseudoTerminal::unplug()
{
    if (m_board >= 0)
        ::close(m_board);
    // Makes a second unplug(), such as the destructor's, do nothing.
    m_board = -1;
}
