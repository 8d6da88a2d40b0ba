/*
 * Runs SerialPortManager against a PseudoTerminal, so that opening, sending, receiving, refusal
 * and unplugging are tried on a terminal device without a board. A test opens the port by the
 * pseudo-terminal's name, acts on one end and looks at the other. Outcomes show as return values,
 * as the signals readDataComplete and portLost, and as the message boxes that ScriptedDialogs
 * records. Data and signals need a running event loop, which the waiting calls provide.
 */
#include "PseudoTerminal.h"

#include "base/serial/SerialPortManager.h"
#include "support/ScriptedDialogs.h"
#include "support/UnprivilegedUser.h"
#include "support/UserAccount.h"

#include <QtTest>

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

const QString notOpenTitle = QStringLiteral("Порт не открыт");

} // namespace

// The serial port to the board, over a pseudo-terminal.
class TestSerialPortManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensWithTheBoardsSettings();
    void writesTheBytesAsTheyAre();
    void reportsWhatArrives();
    void failedOpeningSaysWhatToDo_data();
    void failedOpeningSaysWhatToDo();
    void otherFailureGivesTheSystemsReason();
    void closingTwiceIsHarmless();
    void unpluggedPortIsClosedAndReportedOnce();

private:
    ScriptedDialogs *m_dialogs = nullptr;
};

// Qt Test calls this before each test and each data row. The tests that expect exactly one box, or
// none, rely on the list starting empty.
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

    // Line settings belong to the terminal and not to a descriptor, so a second opening sees what
    // the manager has set. O_NOCTTY keeps the port from becoming the test's controlling terminal.
    const int port = ::open(board.portName().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY);
    QVERIFY(port >= 0);
    termios settings{};
    QCOMPARE(::tcgetattr(port, &settings), 0);
    ::close(port);
    QCOMPARE(cfgetispeed(&settings), speed_t(B9600));
    QCOMPARE(cfgetospeed(&settings), speed_t(B9600));
    // Eight data bits, no parity, one stop bit and no flow control, by wires or by characters.
    // With IXON or IXOFF set, two byte values would mean pause and resume instead of passing as
    // data.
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
    // received() runs the event loop until at least as many bytes have come as were sent. A
    // carriage return added before the line feed, as a terminal's output processing may do, would
    // make the comparison fail.
    QCOMPARE(board.received(bytes.size()), bytes);
}

void TestSerialPortManager::reportsWhatArrives()
{
    PseudoTerminal board;
    SerialPortManager manager;
    // Listens before the port is opened, so that no arrival can be missed.
    QSignalSpy arrived(&manager, &SerialPortManager::readDataComplete);
    QVERIFY(manager.openPort(board.portName()));
    board.send("t=1\n");
    QVERIFY(arrived.wait(5000));
    QCOMPARE(arrived.constFirst().constFirst().toByteArray(), QByteArray("t=1\n"));
}

void TestSerialPortManager::failedOpeningSaysWhatToDo_data()
{
    // Names the setup that the test prepares: a port that does not exist, one that is already
    // held, or one without access rights.
    QTest::addColumn<QString>("situation");
    // %1 the port, %2 the group that owns it, %3 the user.
    QTest::addColumn<QString>("text");
    QTest::newRow("missing")
            << "missing"
            << "Порт %1 не найден: плата отключена или выбран не тот порт.\n\nПодключите плату, "
               "выберите её порт во вкладке запуска, затем закройте и снова откройте вкладку "
               "терминала.";
    QTest::newRow("held by another program")
            << "busy"
            << "Порт %1 занят другой программой: другим монитором порта или загрузкой "
               "прошивки.\n\nЗакройте её, затем закройте и снова откройте вкладку терминала.";
    QTest::newRow("no rights to it")
            << "no access"
            << "Нет доступа к порту %1: порт принадлежит группе %2, а пользователь %3 не входит "
               "в неё.\n\nЧтобы войти в группу, выполните в терминале команду\nsudo usermod "
               "-aG %2 %3\nа затем выйдите из системы и войдите снова.";
}

void TestSerialPortManager::failedOpeningSaysWhatToDo()
{
    QFETCH(QString, situation);
    QFETCH(QString, text);
    PseudoTerminal board;
    QString port = board.portName();
    SerialPortManager holder;
    // Optional, so that only one row gives up its privileges. It is declared after the board and
    // the holder, so on an early return it ends before they do.
    std::optional<UnprivilegedUser> user;
    if (situation == "missing") {
        port = QStringLiteral("/nonexistent/ttyUSB9");
    } else if (situation == "busy") {
        // The holder lives until the end of the test, so the port is still taken when the second
        // manager tries it.
        QVERIFY(holder.openPort(port));
    } else {
        // Not even its owner may use it, and the test gives up root, which may use anything.
        QCOMPARE(::chmod(port.toLocal8Bit().constData(), 0), 0);
        // This must follow the chmod, which needs the rights of the port's owner or of root.
        user.emplace();
        if (!user->active())
            QSKIP("root could not give up its privileges");
    }
    // replace() fits better than arg() here, which would warn about the texts without %2 and %3.
    // The names are looked up while the unprivileged user is still in force, as it is during
    // openPort() below.
    const QString expected = text.replace("%1", port)
                                     .replace("%2", QFileInfo(port).group())
                                     .replace("%3", UserAccount::name());
    SerialPortManager manager;
    QVERIFY(!manager.openPort(port));
    user.reset();
    QVERIFY(!manager.isOpen());
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, notOpenTitle);
    QCOMPARE(m_dialogs->boxes.constFirst().text, expected);
}

// What is not one of the usual failures is told with the system's own words.
void TestSerialPortManager::otherFailureGivesTheSystemsReason()
{
    SerialPortManager manager;
    // /dev/null exists and can be opened, but it is no terminal, so none of the three special
    // texts applies.
    QVERIFY(!manager.openPort(QStringLiteral("/dev/null")));
    QCOMPARE(m_dialogs->boxes.size(), 1);
    QCOMPARE(m_dialogs->boxes.constFirst().title, notOpenTitle);
    const QString text = m_dialogs->boxes.constFirst().text;
    const QString start = QStringLiteral("Не удается открыть порт /dev/null (");
    const QString end = QStringLiteral(").\n\nОтключите плату и подключите её снова, затем "
                                       "закройте и снова откройте вкладку терминала.");
    // The reason between the brackets comes from the system and can vary with it, so only the
    // words around it are compared.
    QVERIFY2(text.startsWith(start) && text.endsWith(end), qPrintable(text));
    // Being longer than both parts together means that the reason is not empty.
    QVERIFY(text.size() > start.size() + end.size());
}

void TestSerialPortManager::closingTwiceIsHarmless()
{
    PseudoTerminal board;
    SerialPortManager manager;
    // Closing must also do no harm before a port has been opened at all.
    manager.closePort();
    QVERIFY(manager.openPort(board.portName()));
    manager.closePort();
    manager.closePort();
    QVERIFY(!manager.isOpen());
    // Sending to a closed port goes nowhere and tells nobody.
    manager.writeData("lost");
    // Nothing should come, so this waits its full 200 ms.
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
    // Keeps the event loop running, so that any repeated report would reach the spy before the
    // count is checked.
    QTest::qWait(300);
    QCOMPARE(lost.count(), 1);
    // The loss is told by the signal alone; unlike a failed opening, it brings up no box.
    QVERIFY(m_dialogs->boxes.isEmpty());
}

// The tests need an event loop but no windows, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestSerialPortManager)
#include "tst_serial_port_manager.moc"
