/*
 * Pins down the board and programmer tables: their order, the define made from each board name and
 * the programmer recommended for each index. The order matters because other code addresses boards
 * by index, as recommendedProgrammer() does here, so a new entry in the middle shifts the ones
 * after it and fails these rows.
 */
#include "base/firmware/Boards.h"

#include <QtTest>

class TestBoards : public QObject
{
    Q_OBJECT

private slots:
    void boardsInOrder_data();
    void boardsInOrder();
    void programmersInOrder();
    void unknownBoardGetsArduino();
};

void TestBoards::boardsInOrder_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("define");
    QTest::addColumn<QString>("programmer");
    QTest::newRow("uno") << 0 << "Arduino Uno"
                         << "ARDUINO_UNO"
                         << "Arduino";
    QTest::newRow("nano 168") << 1 << "Arduino Nano 168"
                              << "ARDUINO_NANO_168"
                              << "Arduino";
    QTest::newRow("nano 328") << 2 << "Arduino Nano 328"
                              << "ARDUINO_NANO_328"
                              << "Arduino";
    QTest::newRow("nodemcu") << 3 << "NodeMCU v3"
                             << "NODEMCU_V3"
                             << "Arduino";
    QTest::newRow("mini 328p") << 4 << "Arduino Mini 328P"
                               << "ARDUINO_MINI_328P"
                               << "Arduino";
    QTest::newRow("mini 168") << 5 << "Arduino Mini 168"
                              << "ARDUINO_MINI_168"
                              << "Arduino";
    // Micro and Leonardo get AVR109 and the Mega 2560 gets Wiring; the other seven boards get
    // Arduino.
    QTest::newRow("micro") << 6 << "Arduino Micro"
                           << "ARDUINO_MICRO"
                           << "AVR109";
    QTest::newRow("mega 1280") << 7 << "Arduino Mega 1280"
                               << "ARDUINO_MEGA_1280"
                               << "Arduino";
    QTest::newRow("mega 2560") << 8 << "Arduino Mega 2560"
                               << "ARDUINO_MEGA_2560"
                               << "Wiring";
    QTest::newRow("leonardo") << 9 << "Arduino Leonardo"
                              << "ARDUINO_LEONARDO"
                              << "AVR109";
}

void TestBoards::boardsInOrder()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, define);
    QFETCH(QString, programmer);
    // Checked before at(): a failed QCOMPARE leaves the test, so index 9 is not read from a
    // shorter list.
    QCOMPARE(boardNames().size(), 10);
    QCOMPARE(boardNames().at(index), name);
    QCOMPARE(boardDefine(name), define);
    QCOMPARE(recommendedProgrammer(index), programmer);
    // A recommendation must be a name that the programmer table really holds, or it could not be
    // selected there.
    QVERIFY(programmerNames().contains(programmer));
}

void TestBoards::programmersInOrder()
{
    QCOMPARE(programmerNames(),
             QStringList({"Arduino",
                          "AVR ISP",
                          "USB ASP",
                          "AVR109",
                          "Wiring",
                          "Arduino FT232R",
                          "STK500 V2"}));
    // The define comes from the name itself, so a name outside the table works too: letters become
    // upper case, and the hyphen and the space each become an underscore.
    QCOMPARE(boardDefine("My-board 2"), QString("MY_BOARD_2"));
}

void TestBoards::unknownBoardGetsArduino()
{
    // The expected message must be announced before the call that prints it. Each announcement
    // covers one message, and one that never comes fails the test, so both calls need their own.
    QTest::ignoreMessage(QtDebugMsg, "Board is not support yet!");
    // Index 10 is one past the last board and -1 lies before the first, so both ends of the range
    // are covered.
    QCOMPARE(recommendedProgrammer(10), QString("Arduino"));
    QTest::ignoreMessage(QtDebugMsg, "Board is not support yet!");
    QCOMPARE(recommendedProgrammer(-1), QString("Arduino"));
}

QTEST_MAIN(TestBoards)
#include "tst_boards.moc"
