/*
 * Checks how the text of a block's signature becomes typed slots and labels, and the type rules
 * that those slots rest on. The first tests look up type names, colours and which value a slot
 * accepts, all by the type's index, where -1 stands for an unknown type. The later ones build a
 * Block from a signature and read back its return type, labels and slots. The data rows write
 * types as bare numbers, so they depend on the order of names that the first test fixes.
 */
#include "base/blocks/Block.h"
#include "base/blocks/TypeNames.h"

#include <QtTest>

// A slot marker in the expected label lists.
static const QString slotMark;

// Qt Test calls the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for its namesake, which then runs once per row.
class TestSignatures : public QObject
{
    Q_OBJECT

private slots:
    void typeIndexFindsExactNamesOnly_data();
    void typeIndexFindsExactNamesOnly();
    void unknownTypeNameWritesDebugLine();
    void typeColoursFollowTheTable_data();
    void typeColoursFollowTheTable();
    void pluggingRule_data();
    void pluggingRule();
    void numericTypes();
    void parsesSignature_data();
    void parsesSignature();
    void slotsAreArgumentPlaceholders();
};

void TestSignatures::typeIndexFindsExactNamesOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    // The place in this list is the expected index, from void at 0 to char at 11. The numbers in
    // the other tables follow it: 7 is Servo, 9 is StepperMotor.
    const QStringList names = {"void",
                               "int",
                               "float",
                               "n",
                               "bool",
                               "String",
                               "a",
                               "Servo",
                               "DC_Motor",
                               "StepperMotor",
                               "Ultrasonic",
                               "char"};
    for (int i = 0; i < names.size(); ++i) {
        QTest::addRow("%s", qPrintable(names[i])) << names[i] << i;
    }
    // The lookup heeds case: String is 5, but string is not found.
    QTest::newRow("wrong case") << "string" << -1;
    QTest::newRow("upper Int") << "Int" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestSignatures::typeIndexFindsExactNamesOnly()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    // The expectation has to be set before the call that writes the message. It also works as a
    // check, since Qt Test fails the row if no such message comes.
    if (index < 0)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^EXCEPTION: Type name"));
    QCOMPARE(typeIndex(name), index);
    // A name that was found must also survive the way back from index to name; for -1 there is no
    // name to compare.
    if (index >= 0)
        QCOMPARE(typeName(index), name);
}

void TestSignatures::unknownTypeNameWritesDebugLine()
{
    // A plain string must match the whole message, including the two blanks before "not found",
    // while the pattern in the test above matches only its beginning.
    QTest::ignoreMessage(
            QtDebugMsg,
            "EXCEPTION: Type name \"Motor\"  not found! Check your library definitions");
    QCOMPARE(typeIndex("Motor"), -1);
}

void TestSignatures::typeColoursFollowTheTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QColor>("colour");
    // float and n share one colour; int, char and the unknown type -1 share another, the last
    // three rows.
    QTest::newRow("float") << 2 << QColor(130, 120, 120);
    QTest::newRow("n") << 3 << QColor(130, 120, 120);
    QTest::newRow("bool") << 4 << QColor(22, 97, 58);
    QTest::newRow("String") << 5 << QColor(188, 141, 10);
    QTest::newRow("int") << 1 << QColor(98, 178, 175);
    QTest::newRow("char") << 11 << QColor(98, 178, 175);
    QTest::newRow("none") << -1 << QColor(98, 178, 175);
}

void TestSignatures::typeColoursFollowTheTable()
{
    QFETCH(int, type);
    QFETCH(QColor, colour);
    QCOMPARE(typeColour(type), colour);
}

void TestSignatures::pluggingRule_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("accepted");
    using namespace TypeNames;
    QTest::newRow("equal") << int(Servo) << int(Servo) << true;
    QTest::newRow("any value") << int(Bool) << int(Any) << true;
    QTest::newRow("any slot") << int(Any) << int(String) << true;
    // n is a bridge between the number types: it takes int and float and goes into both. The rule
    // does not carry over, so int into float is still refused, as is float into int.
    QTest::newRow("int into n") << int(Number) << int(Int) << true;
    QTest::newRow("float into n") << int(Number) << int(Float) << true;
    QTest::newRow("n into int") << int(Int) << int(Number) << true;
    QTest::newRow("n into float") << int(Float) << int(Number) << true;
    QTest::newRow("int into float") << int(Float) << int(Int) << false;
    QTest::newRow("float into int") << int(Int) << int(Float) << false;
    QTest::newRow("int into bool") << int(Bool) << int(Int) << false;
    QTest::newRow("motor into servo") << int(Servo) << int(DcMotor) << false;
    QTest::newRow("void label slot") << int(Void) << int(Void) << true;
    // Two unknown types count as equal and fit, but a known value does not fit an unknown slot.
    QTest::newRow("unknown slot, unknown value") << -1 << -1 << true;
    QTest::newRow("unknown slot, int value") << -1 << int(Int) << false;
}

void TestSignatures::pluggingRule()
{
    QFETCH(int, slot);
    QFETCH(int, value);
    QFETCH(bool, accepted);
    QCOMPARE(accepts(slot, value), accepted);
}

void TestSignatures::numericTypes()
{
    QList<int> numeric;
    // The loop starts at -1 so that the unknown type is asked about too. The result must be int,
    // float and n alone.
    for (int i = -1; i < TypeNames::count; ++i) {
        if (isNumericType(i))
            numeric.append(i);
    }
    QCOMPARE(numeric, QList<int>({1, 2, 3}));
}

void TestSignatures::parsesSignature_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<int>("returnType");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("slotTypes");

    // The text before the colon gives type 0. Then come the label "Серво ", a slot of type 7, the
    // label "на угол " and a slot of type 3; the one blank after %Servo is dropped.
    QTest::newRow("servo") << "void:Серво %Servo на угол %n" << 0
                           << QStringList{"Серво ", slotMark, "на угол ", slotMark}
                           << QList<int>{7, 3};
    QTest::newRow("two steppers") << "void:Шаговики %StepperMotor %StepperMotor повернуть на %int "
                                     "%int со скоростью %int %int"
                                  << 0
                                  << QStringList{"Шаговики ",
                                                 slotMark,
                                                 slotMark,
                                                 "повернуть на ",
                                                 slotMark,
                                                 slotMark,
                                                 "со скоростью ",
                                                 slotMark,
                                                 slotMark}
                                  << QList<int>{9, 9, 1, 1, 1, 1};
    // Only one blank after a slot is dropped and the rest are kept, so in the next row "%n  +  %n"
    // leaves " +  " as the label.
    QTest::newRow("comparison") << "bool:  %a < %a" << 4
                                << QStringList{"  ", slotMark, "< ", slotMark} << QList<int>{6, 6};
    QTest::newRow("slot first") << "n:%n  +  %n" << 3 << QStringList{slotMark, " +  ", slotMark}
                                << QList<int>{3, 3};
    QTest::newRow("label slot") << "void:Метка %void" << 0 << QStringList{"Метка ", slotMark}
                                << QList<int>{0};
    // Only the first colon ends the return type; later ones belong to the label.
    QTest::newRow("colon in label")
            << "void:Если %bool то:" << 0 << QStringList{"Если ", slotMark, "то:"} << QList<int>{4};
    QTest::newRow("no slots") << "int:Правый стик: X" << 1 << QStringList{"Правый стик: X"}
                              << QList<int>{};
    QTest::newRow("end bar") << "void:" << 0 << QStringList{} << QList<int>{};
    QTest::newRow("empty") << "" << -1 << QStringList{} << QList<int>{};
    // Without a colon the whole text is given up: no return type and no label, unlike "void:",
    // which has a type and nothing after it.
    QTest::newRow("no colon") << "Старт" << -1 << QStringList{} << QList<int>{};
    QTest::newRow("ends in placeholder")
            << "void:Напечатать %a" << 0 << QStringList{"Напечатать ", slotMark} << QList<int>{6};
    QTest::newRow("blanks kept") << "void: Старт      " << 0 << QStringList{" Старт      "}
                                 << QList<int>{};
    // The second percent sign ends %int and is used up by it, so "float y" is left as plain text
    // and there is one slot, not two.
    QTest::newRow("placeholders without blank")
            << "void:x %int%float y" << 0 << QStringList{"x ", slotMark, "float y"}
            << QList<int>{1};
    QTest::newRow("object return type")
            << "Servo:Настроить серво %Servo на пин %int" << 7
            << QStringList{"Настроить серво ", slotMark, "на пин ", slotMark} << QList<int>{7, 1};
    // An unknown type does not stop the parsing: the slot is still made, with type -1, and in the
    // row after next the label survives an unknown return type.
    QTest::newRow("unknown slot type")
            << "void:Go %Motor" << 0 << QStringList{"Go ", slotMark} << QList<int>{-1};
    QTest::newRow("unknown return type") << "Motor:Go" << -1 << QStringList{"Go"} << QList<int>{};
}

void TestSignatures::parsesSignature()
{
    QFETCH(QString, signature);
    QFETCH(int, returnType);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, slotTypes);

    // The row's name decides whether a message is expected, so a new row with an unknown type
    // needs a name that starts with "unknown".
    if (QString(QTest::currentDataTag()).startsWith("unknown"))
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^EXCEPTION: Type name \"Motor\""));

    StackPtr block(new Block(Block::Call, 0, 0, signature, QString(), Qt::red));
    QCOMPARE(block->signature, signature);
    QCOMPARE(block->returnType, returnType);
    QCOMPARE(block->labels, labels);
    // A wrong count ends the test here, before the loop asks for slots by index.
    QCOMPARE(block->argCount(), slotTypes.size());
    QCOMPARE(block->hasArgs(), !slotTypes.isEmpty());
    for (int i = 0; i < slotTypes.size(); ++i)
        QCOMPARE(block->getArg(i)->returnType, slotTypes[i]);
}

void TestSignatures::slotsAreArgumentPlaceholders()
{
    StackPtr block(
            new Block(Block::Call, 0, 0, "void:Серво %Servo на угол %n", "%s.write(%d)", Qt::red));
    // Each slot is a Block of its own that knows its parent and its place in it.
    for (int i = 0; i < block->argCount(); ++i) {
        Block *slot = block->getArg(i);
        QCOMPARE(slot, block->slot(i));
        QCOMPARE(slot->objectType, int(Block::SlotPlaceholder));
        QCOMPARE(slot->parent, block.get());
        QCOMPARE(slot->argIndex, i);
        QVERIFY(slot->inSlot);
        QVERIFY(!slot->topSlotVisible);
        QVERIFY(!slot->bottomSlotVisible);
        QCOMPARE(slot->signature, QString());
        QCOMPARE(slot->view.mainColor, QColor(100, 142, 228));
    }
}

QTEST_MAIN(TestSignatures)
#include "tst_signatures.moc"
