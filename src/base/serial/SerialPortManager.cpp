#include "SerialPortManager.h"

#include "PortOpenFailure.h"
#include "base/core/Dialogs.h"

#include <QDebug>

SerialPortManager::SerialPortManager(QObject *parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        emit readDataComplete(m_port->readAll());
    });
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialPortManager::handleError);
}

SerialPortManager::~SerialPortManager()
{
    closePort();
}

bool SerialPortManager::openPort(const QString &portName)
{
    m_portName = portName;
    m_port->setPortName(portName);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        const PortOpenFailure failure(portName, *m_port);
        qDebug() << "port " << portName << " not opened: " << m_port->errorString();
        Dialogs::instance().message(
                {PortOpenFailure::title(), failure.text(), Dialogs::Icon::Warning});
        return false;
    }
    qDebug() << "port " << portName << " opened!";
    return true;
}

void SerialPortManager::closePort()
{
    if (!m_port->isOpen())
        return;
    m_port->close();
    qDebug() << "port " << m_portName << " closed!";
}

void SerialPortManager::writeData(const QByteArray &data)
{
    m_port->write(data);
}

bool SerialPortManager::isOpen() const
{
    return m_port->isOpen();
}

// Failures to open are reported by openPort. A port that fails while open reports the
// same read error again at once, without end, until it is closed.
void SerialPortManager::handleError(QSerialPort::SerialPortError error)
{
    const bool lost = error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
    if (!lost || !m_port->isOpen())
        return;
    // The system's error text is of little use here: it names whatever call failed last.
    qDebug() << "port " << m_portName << " failed: " << m_port->errorString();
    closePort();
    m_port->clearError();
    emit portLost();
}
