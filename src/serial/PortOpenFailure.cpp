#include "PortOpenFailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSerialPort>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

QString translate(const char *text)
{
    return QCoreApplication::translate("SaveLoadPanel", text);
}

// By the rights this process has now, not those it started with.
bool mayReadAndWrite(const QString &device)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(device).constData(), R_OK | W_OK, AT_EACCESS)
           == 0;
#else
    Q_UNUSED(device)
    return true;
#endif
}

// Qt calls a port that another program holds a permission error too; a port that the user
// may read and write can only be held.
PortOpenFailure::Kind kindOf(QSerialPort::SerialPortError error, const QString &device)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return PortOpenFailure::Kind::Missing;
    case QSerialPort::PermissionError:
        return mayReadAndWrite(device) ? PortOpenFailure::Kind::Busy
                                       : PortOpenFailure::Kind::NoAccess;
    default:
        return PortOpenFailure::Kind::Other;
    }
}

QString userName()
{
#ifdef Q_OS_UNIX
    if (const passwd *account = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
#endif
    return qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

// Serial ports belong to the group dialout on Debian and most other systems.
QString owningGroup(const QString &device)
{
    const QString group = QFileInfo(device).group();
    return group.isEmpty() ? QStringLiteral("dialout") : group;
}

} // namespace

// A port named without a folder is a device of /dev, as Qt takes it.
PortOpenFailure::PortOpenFailure(const QString &portName, const QSerialPort &port)
    : m_portName(portName)
    , m_device(QDir(QStringLiteral("/dev")).filePath(portName))
    , m_systemText(port.errorString())
    , m_kind(kindOf(port.error(), m_device))
{}

QString PortOpenFailure::title()
{
    return translate("Порт не открыт");
}

QString PortOpenFailure::text() const
{
    switch (m_kind) {
    case Kind::NoAccess:
        return noAccessText();
    case Kind::Busy:
        return translate("Порт %1 занят другой программой: другим монитором порта или загрузкой "
                         "прошивки.\n\nЗакройте её, затем закройте и снова откройте вкладку "
                         "терминала.")
                .arg(m_portName);
    case Kind::Missing:
        return translate("Порт %1 не найден: плата отключена или выбран не тот порт.\n\nПодключите "
                         "плату, выберите её порт во вкладке запуска, затем закройте и снова "
                         "откройте вкладку терминала.")
                .arg(m_portName);
    case Kind::Other:
        // Other carries on to the general message below, which adds the system's own error text.
        break;
    }
    // Both values go into one arg call: a "%2" inside the port name is then left as it is, where
    // chained calls would replace it.
    return translate("Не удается открыть порт %1 (%2).\n\nОтключите плату и подключите её снова, "
                     "затем закройте и снова откройте вкладку терминала.")
            .arg(m_portName, m_systemText);
}

// Membership of a group counts from the next login on.
QString PortOpenFailure::noAccessText() const
{
    return translate("Нет доступа к порту %1: порт принадлежит группе %2, а пользователь %3 не "
                     "входит в неё.\n\nЧтобы войти в группу, выполните в терминале команду\nsudo "
                     "usermod -aG %2 %3\nа затем выйдите из системы и войдите снова.")
            .arg(m_portName, owningGroup(m_device), userName());
}
