/*
 * Checks the chosen board, programmer and port through the setters and getters of BoardChoice,
 * with a fresh object for each row. The rows apply one or more values in turn and compare the
 * state after the last one, which shows both what a setter accepts and what it leaves alone. The
 * last test counts the changed signal instead, since listeners should hear only of real changes.
 */
#include "base/firmware/BoardChoice.h"
#include "base/firmware/Boards.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Used as text to compare with; no test here opens it.
const QString virtualBoardDevice = QStringLiteral("/dev/pts/7");

using Setter = std::function<void(BoardChoice &, const QString &)>;

// Lets a data row name the setter it needs. An unknown name gives an empty function, and calling
// that throws std::bad_function_call, so the names in the rows must match these keys.
Setter setter(const QString &field)
{
    const QHash<QString, Setter> setters{{"board", &BoardChoice::setBoard},
                                         {"programmer", &BoardChoice::setProgrammer},
                                         {"port", &BoardChoice::setPort},
                                         {"virtual board", &BoardChoice::setVirtualBoardDevice}};
    return setters.value(field);
}

} // namespace

// What is chosen for building and uploading, apart from the run panel that shows it.
class TestBoardChoice : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in this order and feeds each test from the slot of the same
    // name with _data at its end.
    void startsWithTheFirstEntriesAndNoPort();
    void board_data();
    void board();
    void programmer_data();
    void programmer();
    void portDevice_data();
    void portDevice();
    void changedOncePerRealChange_data();
    void changedOncePerRealChange();
};

void TestBoardChoice::startsWithTheFirstEntriesAndNoPort()
{
    const BoardChoice choice;
    QCOMPARE(choice.board(), QStringLiteral("Arduino Uno"));
    QCOMPARE(choice.boardIndex(), 0);
    QCOMPARE(choice.boardDefine(), QStringLiteral("ARDUINO_UNO"));
    QCOMPARE(choice.programmer(), QStringLiteral("Arduino"));
    QCOMPARE(choice.programmerIndex(), 0);
    QVERIFY(choice.port().isEmpty());
    QVERIFY(choice.portDevice().isEmpty());
}

// Names not in the table leave the board that was chosen.
void TestBoardChoice::board_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("define");
    QTest::newRow("NodeMCU") << QStringList{"NodeMCU v3"} << "NodeMCU v3" << 3 << "NODEMCU_V3";
    QTest::newRow("Mini 328P") << QStringList{"Arduino Mini 328P"} << "Arduino Mini 328P" << 4
                               << "ARDUINO_MINI_328P";
    QTest::newRow("Leonardo") << QStringList{"Arduino Leonardo"} << "Arduino Leonardo" << 9
                              << "ARDUINO_LEONARDO";
    // Two steps: the Mega moves the choice away from the default, then the unknown Due must leave
    // it at index 8. With the Due alone, a fall back to the first board would look the same as no
    // change in the other rows.
    QTest::newRow("not in the table") << QStringList{"Arduino Mega 2560", "Arduino Due"}
                                      << "Arduino Mega 2560" << 8 << "ARDUINO_MEGA_2560";
    // Names match by exact case, so "arduino micro" is unknown and the fresh choice stays at index
    // 0.
    QTest::newRow("another case") << QStringList{"arduino micro"} << "Arduino Uno" << 0
                                  << "ARDUINO_UNO";
    QTest::newRow("empty") << QStringList{"Arduino Micro", ""} << "Arduino Micro" << 6
                           << "ARDUINO_MICRO";
}

void TestBoardChoice::board()
{
    QFETCH(QStringList, names);
    BoardChoice choice;
    for (const QString &name : names)
        choice.setBoard(name);
    QTEST(choice.board(), "board");
    QTEST(choice.boardIndex(), "index");
    QTEST(choice.boardDefine(), "define");
}

void TestBoardChoice::programmer_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("programmer");
    QTest::addColumn<int>("index");
    QTest::newRow("USB ASP") << QStringList{"USB ASP"} << "USB ASP" << 2;
    QTest::newRow("STK500 V2") << QStringList{"STK500 V2"} << "STK500 V2" << 6;
    // The lower-case "arduino" is not the entry "Arduino", so Wiring at index 4 stays.
    QTest::newRow("not in the table") << QStringList{"Wiring", "arduino"} << "Wiring" << 4;
}

void TestBoardChoice::programmer()
{
    QFETCH(QStringList, names);
    BoardChoice choice;
    for (const QString &name : names)
        choice.setProgrammer(name);
    // QTEST compares with the named column of the current row, so the expected values need no
    // QFETCH.
    QTEST(choice.programmer(), "programmer");
    QTEST(choice.programmerIndex(), "index");
}

// What the terminal opens: the port itself, or the virtual board's serial line for its entry.
void TestBoardChoice::portDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("opened");
    QTest::newRow("a port of the computer") << ""
                                            << "ttyACM0"
                                            << "ttyACM0";
    QTest::newRow("a port beside the virtual board") << virtualBoardDevice << "ttyUSB1"
                                                     << "ttyUSB1";
    QTest::newRow("the virtual board")
            << virtualBoardDevice << virtualBoardPort() << virtualBoardDevice;
    // The chosen entry stays in port() although there is nothing to open, so portDevice() must be
    // empty rather than return the entry's name.
    QTest::newRow("a remembered virtual board that is not there") << "" << virtualBoardPort() << "";
    // A virtual board that is present must not be opened unless its entry is the chosen port.
    QTest::newRow("no port") << virtualBoardDevice << ""
                             << "";
}

void TestBoardChoice::portDevice()
{
    QFETCH(QString, device);
    QFETCH(QString, port);
    BoardChoice choice;
    choice.setVirtualBoardDevice(device);
    choice.setPort(port);
    // port() keeps the entry as it was set, also for the virtual board; only portDevice()
    // translates it.
    QCOMPARE(choice.port(), port);
    QTEST(choice.portDevice(), "opened");
}

// Each row sets one part of a fresh choice to the values in turn.
void TestBoardChoice::changedOncePerRealChange_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("changes");
    QTest::newRow("the board it has") << "board" << QStringList{"Arduino Uno"} << 0;
    // From the default Uno, the first Micro is a change and the second is not, which makes 1.
    QTest::newRow("another board twice")
            << "board" << QStringList{"Arduino Micro", "Arduino Micro"} << 1;
    QTest::newRow("a board not in the table") << "board" << QStringList{"Arduino Due"} << 0;
    QTest::newRow("the programmer it has") << "programmer" << QStringList{"Arduino"} << 0;
    QTest::newRow("two other programmers") << "programmer" << QStringList{"AVR109", "Wiring"} << 2;
    QTest::newRow("no port again") << "port" << QStringList{""} << 0;
    // Starting from no port, ttyACM0 counts once, its repeat does not, and going back to no port
    // counts again: 2.
    QTest::newRow("a port and back") << "port" << QStringList{"ttyACM0", "ttyACM0", ""} << 2;
    QTest::newRow("the virtual board appears")
            << "virtual board" << QStringList{virtualBoardDevice, virtualBoardDevice} << 1;
}

void TestBoardChoice::changedOncePerRealChange()
{
    QFETCH(QString, field);
    QFETCH(QStringList, values);
    BoardChoice choice;
    // Connected before the first setter call, so that no signal of the row is missed.
    QSignalSpy changed(&choice, &BoardChoice::changed);
    for (const QString &value : values)
        setter(field)(choice, value);
    // The cast matches the column's type; QTEST needs both sides to be of the same type, and
    // count() is not an int in every Qt version.
    QTEST(int(changed.count()), "changes");
}

// QTEST_MAIN supplies main(). The class with Q_OBJECT is defined in this source file, so its moc
// output has to be included after it.
QTEST_MAIN(TestBoardChoice)
#include "tst_board_choice.moc"
