#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

// The serial port to the board: 9600 baud, 8 data bits, no parity, one stop bit, no flow
// control. It reports what arrives, and a port that fails while open (the board unplugged)
// is closed at once and reported once.
class SerialPortManager : public QObject
{
    Q_OBJECT

public:
    explicit SerialPortManager(QObject *parent = nullptr);
    ~SerialPortManager() override;

    // A port that cannot be opened is shown to the user, with what to do about it.
    bool openPort(const QString &portName);
    void closePort();
    void writeData(const QByteArray &data);
    bool isOpen() const;
    // The name the port was last opened by.
    QString portName() const { return m_portName; }

signals:
    void readDataComplete(QByteArray data);
    // The open port failed and has been closed.
    void portLost();

private:
    void handleError(QSerialPort::SerialPortError error);

    QSerialPort *m_port;
    QString m_portName;
};
