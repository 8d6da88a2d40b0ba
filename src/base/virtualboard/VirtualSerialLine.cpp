#include "VirtualSerialLine.h"

#include <QDebug>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_LINUX
// Until the terminal opens the port and sets it up, the line must pass bytes as they are:
// a new pseudo-terminal would echo the board's output back to it and turn its line feeds
// into two bytes.
void makeRaw(const QString &device)
{
    const int port = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (port < 0)
        return;
    termios settings{};
    if (::tcgetattr(port, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::cfsetspeed(&settings, B9600);
        ::tcsetattr(port, TCSANOW, &settings);
    }
    ::close(port);
}
#endif

} // namespace

VirtualSerialLine::VirtualSerialLine()
{
#ifdef Q_OS_LINUX
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0
        || ::ptsname_r(master, name, sizeof name) != 0) {
        qDebug() << "the virtual board has no serial line:" << strerror(errno);
        if (master >= 0)
            ::close(master);
        return;
    }
    m_boardSide = master;
    m_device = QString::fromLocal8Bit(name);
    makeRaw(m_device);
#endif
}

VirtualSerialLine::~VirtualSerialLine()
{
#ifdef Q_OS_LINUX
    if (m_boardSide >= 0)
        ::close(m_boardSide);
#endif
}
