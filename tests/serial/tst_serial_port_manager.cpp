#include "PseudoTerminal.h"

#include "serial/SerialPortManager.h"
#include "support/ScriptedDialogs.h"

#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// The serial port to the board, over a pseudo-terminal.
class TestSerialPortManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensWithTheBoardsSettings();
    void writesTheBytesAsTheyAre();
    void reportsWhatArrives();
    void portThatCannotBeOpenedIsShown();
    void closingTwiceIsHarmless();
    void unpluggedPortIsClosedAndReportedOnce();

private:
    ScriptedDialogs *m_dialogs = nullptr;
};

void TestSerialPortManager::init()
{
    m_dialogs = ScriptedDialogs::install();
}

void TestSerialPortManager::opensWithTheBoardsSettings()
{
    PseudoTerminal board;
    SerialPortManager manager;
    QVERIFY(manager.openPort(board.portName()));
    QVERIFY(manager.isOpen());

    const int port = ::open(board.portName().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY);
    QVERIFY(port >= 0);
    termios settings{};
    QCOMPARE(::tcgetattr(port, &settings), 0);
    ::close(port);
    QCOMPARE(cfgetispeed(&settings), speed_t(B9600));
    QCOMPARE(cfgetospeed(&settings), speed_t(B9600));
    QCOMPARE(settings.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(settings.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
    QCOMPARE(settings.c_iflag & (IXON | IXOFF), tcflag_t(0));
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestSerialPortManager::writesTheBytesAsTheyAre()
{
    PseudoTerminal board;
    SerialPortManager manager;
    QVERIFY(manager.openPort(board.portName()));
    const QByteArray bytes = "Go\r\n\xd0\x96\x00\xff";
    manager.writeData(bytes);
    QCOMPARE(board.received(bytes.size()), bytes);
}

void TestSerialPortManager::reportsWhatArrives()
{
    PseudoTerminal board;
    SerialPortManager manager;
    QSignalSpy arrived(&manager, &SerialPortManager::readDataComplete);
    QVERIFY(manager.openPort(board.portName()));
    board.send("t=1\n");
    QVERIFY(arrived.wait(5000));
    QCOMPARE(arrived.constFirst().constFirst().toByteArray(), QByteArray("t=1\n"));
}

void TestSerialPortManager::portThatCannotBeOpenedIsShown()
{
    SerialPortManager manager;
    QVERIFY(!manager.openPort(QStringLiteral("/nonexistent/ttyUSB9")));
    QVERIFY(!manager.isOpen());
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QVERIFY2(m_dialogs->boxes.constFirst().text.startsWith("Error [COM not open]: "),
             qPrintable(m_dialogs->boxes.constFirst().text));
    QVERIFY(m_dialogs->boxes.constFirst().text.size() > QString("Error [COM not open]: ").size());
}

void TestSerialPortManager::closingTwiceIsHarmless()
{
    PseudoTerminal board;
    SerialPortManager manager;
    manager.closePort();
    QVERIFY(manager.openPort(board.portName()));
    manager.closePort();
    manager.closePort();
    QVERIFY(!manager.isOpen());
    // Sending to a closed port goes nowhere and tells nobody.
    manager.writeData("lost");
    QVERIFY(board.received(1, 200).isEmpty());
    QVERIFY(m_dialogs->boxes.isEmpty());
}

// Qt reports the failed read again and again at once until the port is closed.
void TestSerialPortManager::unpluggedPortIsClosedAndReportedOnce()
{
    PseudoTerminal board;
    SerialPortManager manager;
    QSignalSpy lost(&manager, &SerialPortManager::portLost);
    QVERIFY(manager.openPort(board.portName()));
    board.unplug();
    QVERIFY(lost.wait(5000));
    QVERIFY(!manager.isOpen());
    QTest::qWait(300);
    QCOMPARE(lost.count(), 1);
    QVERIFY(m_dialogs->boxes.isEmpty());
}

QTEST_GUILESS_MAIN(TestSerialPortManager)
#include "tst_serial_port_manager.moc"
