/*
 * Holds a non-blocking descriptor on the serial device and gathers what arrives in a buffer that
 * lasts across reads until it is forgotten.
 */
#include "SerialReader.h"

#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

SerialReader::SerialReader(const QString &device)
    : m_device(device)
    , m_fd(-1)
{
    takeBack();
}

SerialReader::~SerialReader()
{
    lend();
}

void SerialReader::lend()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // The -1 marks the port as released, so a second lend, or the destructor after one, closes
    // nothing.
    m_fd = -1;
}

void SerialReader::takeBack()
{
    if (m_fd < 0)
        m_fd = ::open(m_device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
}

bool SerialReader::send(const QByteArray &bytes)
{
    return ::write(m_fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
}

QByteArray SerialReader::readUntil(const QByteArray &wanted, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_received.contains(wanted) && timer.elapsed() < timeoutMs) {
        char buffer[256];
        ssize_t count;
        // With nothing waiting, the non-blocking read returns at once and ends this loop; qWait
        // then keeps Qt's events running between tries.
        while ((count = ::read(m_fd, buffer, sizeof buffer)) > 0)
            m_received.append(buffer, int(count));
        QTest::qWait(10);
    }
    return m_received;
}
