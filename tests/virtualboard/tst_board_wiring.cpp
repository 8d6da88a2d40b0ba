/*
 * Feeds small sketches to BoardWiring::fromSketch and checks which devices it finds. Each data row
 * pairs a sketch, wrapped by one helper into a complete program, with the expected devices, and
 * the test flattens every found device to a short string so that a row compares as a plain list. A
 * separate test looks at the order and the ordinals of devices of one kind.
 */
#include "base/virtualboard/BoardWiring.h"

#include <QtTest>

namespace {

// Both parts go in as they are, so each must end its own lines. The text closes after loop(),
// which lets a row append a further function to the result.
QString sketch(const QString &declarations, const QString &setup)
{
    return "#define ARDUINO_UNO 1\n#include <Servo.h> \n" + declarations + "void setup() {\n"
           + setup + "}\n\nvoid loop () { }";
}

} // namespace

Q_DECLARE_METATYPE(Device::Kind)

// What is wired to the virtual board, read from sketches as the program writes them.
class TestBoardWiring : public QObject
{
    Q_OBJECT

private slots:
    void devicesOfTheSketch_data();
    void devicesOfTheSketch();
    void devicesOfAKindKeepTheirOrder();
};

void TestBoardWiring::devicesOfTheSketch_data()
{
    QTest::addColumn<QString>("text");
    // One device a line: kind, name, pins.
    QTest::addColumn<QStringList>("devices");
    QTest::newRow("nothing wired") << sketch("int x;\n", "    x = 0;\n") << QStringList();
    // The leading number is the value of Device::Kind, so reordering that enumeration breaks these
    // rows. The stepper is set up with InitPins, the others with attach or initPins.
    QTest::newRow("every kind")
            << sketch("Servo arm;\nDC_Motor wheel;\nStepperMotor left;\nUltrasonic sonar;\n",
                      "    arm.attach(9);\n    wheel.initPins(5, 6);\n"
                      "    left.InitPins(2, 3, 4, 7);\n    sonar.initPins(14, 15);\n")
            << QStringList{"0 arm 9", "1 wheel 5,6", "2 left 2,3,4,7", "3 sonar 14,15"};
    QTest::newRow("declared, never set up") << sketch("Servo arm;\n", "") << QStringList();
    // One plain number is not enough: wheel is left out although its second pin is 6.
    QTest::newRow("pins that are no plain numbers")
            << sketch("Servo arm;\nint p;\nDC_Motor wheel;\n",
                      "    arm.attach(p);\n    wheel.initPins((1 + 2), 6);\n")
            << QStringList();
    QTest::newRow("the first set-up counts")
            << sketch("Servo arm;\n", "    arm.attach(9);\n    arm.attach(10);\n")
            << QStringList{"0 arm 9"};
    QTest::newRow("set up in a function, blanks around the pins")
            << sketch("Ultrasonic sonar;\n", "")
                       + "\nvoid prepare() {\n    sonar.initPins( 7 ,8 );\n}\n"
            << QStringList{"3 sonar 7,8"};
    // Only the first argument is a pin; 500 and 2500 must not show up in the list.
    QTest::newRow("a servo with its own pulse range")
            << sketch("Servo arm;\n", "    arm.attach(3, 500, 2500);\n") << QStringList{"0 arm 3"};
    // Class and call must both fit: text has a set-up call but is a String, and arm is a Servo but
    // is only written to.
    QTest::newRow("other classes and calls are not devices")
            << sketch("String text;\nServo arm;\n", "    text.attach(4);\n    arm.write(9);\n")
            << QStringList();
    // A stepper takes four pins; with two it is dropped whole, not listed with the pins it has.
    QTest::newRow("too few pins") << sketch("StepperMotor left;\n", "    left.InitPins(2, 3);\n")
                                  << QStringList();
}

void TestBoardWiring::devicesOfTheSketch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, devices);
    QStringList found;
    const BoardWiring wiring = BoardWiring::fromSketch(text);
    for (const Device &device : wiring.devices()) {
        QStringList pins;
        for (const int pin : device.pins)
            pins.append(QString::number(pin));
        // The kind fills %1, then name and pins fill %2 and %3 in one call, which gives for
        // example "2 left 2,3,4,7".
        found.append(QStringLiteral("%1 %2 %3").arg(device.kind).arg(device.name, pins.join(',')));
    }
    QCOMPARE(found, devices);
}

// The sketch declares right before left but sets up left first, so the expected order can only
// come from the declarations. Ordinals count within a kind: arm, declared between the two
// steppers, is servo 0 and does not push left beyond 1.
void TestBoardWiring::devicesOfAKindKeepTheirOrder()
{
    const BoardWiring wiring = BoardWiring::fromSketch(
            sketch("StepperMotor right;\nServo arm;\nStepperMotor left;\n",
                   "    left.InitPins(2, 3, 4, 5);\n    arm.attach(9);\n"
                   "    right.InitPins(6, 7, 8, 10);\n"));
    const QVector<Device> steppers = wiring.devices(Device::Stepper);
    QCOMPARE(steppers.size(), 2);
    QCOMPARE(steppers.at(0).name, QStringLiteral("right"));
    QCOMPARE(steppers.at(0).ordinal, 0);
    QCOMPARE(steppers.at(1).name, QStringLiteral("left"));
    QCOMPARE(steppers.at(1).ordinal, 1);
    QCOMPARE(wiring.devices(Device::Servo).constFirst().ordinal, 0);
}

QTEST_MAIN(TestBoardWiring)
#include "tst_board_wiring.moc"
