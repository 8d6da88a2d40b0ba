/*
 * Turns a failed attempt to open a serial port into a message for the user. The constructor copies
 * the error text and sorts the error code into a kind, so the port is not needed afterwards;
 * text() then picks the advice for that kind. Construct it before another operation on the port
 * replaces its error.
 */
#include "PortOpenFailure.h"

#include "base/core/PortAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QSerialPort>

namespace {

// Qt calls a port that another program holds a permission error too; a port that the user
// may read and write can only be held.
PortOpenFailure::Kind kindOf(QSerialPort::SerialPortError error, const QString &device)
{
    // The device path is already set here: the header declares m_device before m_kind, and members
    // are initialised in that order.
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return PortOpenFailure::Kind::Missing;
    case QSerialPort::PermissionError:
        return PortAccess::mayReadAndWrite(device) ? PortOpenFailure::Kind::Busy
                                                   : PortOpenFailure::Kind::NoAccess;
    default:
        return PortOpenFailure::Kind::Other;
    }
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
    // Translations are looked up by context and source text together, so changing either one loses
    // the translated title.
    return QCoreApplication::translate("SaveLoadPanel", "Порт не открыт");
}

QString PortOpenFailure::text() const
{
    switch (m_kind) {
    case Kind::NoAccess:
        return noAccessText();
    case Kind::Busy:
        return QCoreApplication::translate(
                       "SaveLoadPanel",
                       "Порт %1 занят другой программой: другим монитором порта или загрузкой "
                       "прошивки.\n\nЗакройте её, затем закройте и снова откройте вкладку "
                       "терминала.")
                .arg(m_portName);
    case Kind::Missing:
        return QCoreApplication::translate(
                       "SaveLoadPanel",
                       "Порт %1 не найден: плата отключена или выбран не тот порт.\n\nПодключите "
                       "плату, выберите её порт во вкладке запуска, затем закройте и снова "
                       "откройте вкладку терминала.")
                .arg(m_portName);
    case Kind::Other:
        break;
    }
    // Both values go into one arg() call, so a "%1" inside the port name or the system's text is
    // not replaced in turn.
    return QCoreApplication::translate(
                   "SaveLoadPanel",
                   "Не удается открыть порт %1 (%2).\n\nОтключите плату и подключите её снова, "
                   "затем закройте и снова откройте вкладку терминала.")
            .arg(m_portName, m_systemText);
}

QString PortOpenFailure::noAccessText() const
{
    return PortAccess::noAccessText(m_portName, m_device);
}
