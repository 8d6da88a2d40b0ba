#pragma once

#include <QString>

class QSerialPort;

// Why a port could not be opened, told so that the user knows what to do about it.
class PortOpenFailure
{
public:
    enum class Kind { NoAccess, Busy, Missing, Other };

    // The failure of the port's last attempt to open, the port named as the user chose it.
    PortOpenFailure(const QString &portName, const QSerialPort &port);

    static QString title();
    QString text() const;

private:
    QString noAccessText() const;

    QString m_portName;
    QString m_device;
    QString m_systemText;
    Kind m_kind;
};
