/*
 * Reads and writes a serial device through a non-blocking descriptor; what arrives gathers in one
 * buffer, which later calls search again until it is forgotten.
 */
#include "SerialReader.h"

#include <QElapsedTimer>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

SerialReader::SerialReader(const QString &device)
    : m_fd(::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
{}

SerialReader::~SerialReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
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
        // Takes all that is there now; with nothing to read the call returns -1 at once, and the
        // wait below lets the event loop run.
        while ((count = ::read(m_fd, buffer, sizeof buffer)) > 0)
            m_received.append(buffer, int(count));
        QTest::qWait(10);
    }
    return m_received;
}
