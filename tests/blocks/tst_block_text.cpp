/*
 * Checks the one-line text that shownText() makes from a block's signature and the contents of its
 * slots. A table covers text typed into slots, and a nested program covers values plugged into
 * values. What stands before the first colon of a signature is not shown, and a slot left empty
 * appears as a box.
 */
#include "base/blocks/BlockText.h"
#include "support/TestPrograms.h"

#include <QtTest>

using namespace TestPrograms;

// The text of a block as it shows it, which lists of problems name it by.
class TestBlockText : public QObject
{
    Q_OBJECT

private slots:
    void slotsAreWrittenIn_data();
    void slotsAreWrittenIn();
    void valuesShowTheirOwnText();
};

void TestBlockText::slotsAreWrittenIn_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("shown");
    QTest::newRow("typed pin") << "void:Подать напряжение на пин %int" << QStringList{"13"}
                               << "Подать напряжение на пин 13";
    QTest::newRow("empty slot shows a box") << "void:Подать напряжение на пин %int"
                                            << QStringList{""} << "Подать напряжение на пин □";
    QTest::newRow("slots between words")
            << "void:Серво %Servo на угол %n" << QStringList{"zzz", "90"} << "Серво zzz на угол 90";
    QTest::newRow("slots side by side")
            << "DC_Motor:Настроить мотор %DC_Motor на пины %int %int" << QStringList{"m", "5", "6"}
            << "Настроить мотор m на пины 5 6";
    QTest::newRow("blanks folded") << "bool:  %a < %a  " << QStringList{"x", "10"} << "x < 10";
    QTest::newRow("no slots") << "void: Старт      " << QStringList() << "Старт";
    QTest::newRow("slot first") << "n:%n в степени %n" << QStringList{"2", ""} << "2 в степени □";
}

// The texts fill the slots in order from slot 0. An empty one is typed in like the others and must
// still come out as a box.
void TestBlockText::slotsAreWrittenIn()
{
    QFETCH(QString, signature);
    QFETCH(QStringList, texts);
    QFETCH(QString, shown);
    StackPtr block = make(Block::Call, signature);
    for (int i = 0; i < texts.size(); ++i)
        type(block.get(), i, texts.at(i));
    QCOMPARE(shownText(*block), shown);
}

void TestBlockText::valuesShowTheirOwnText()
{
    StackPtr branch = make(Block::If, "void:Если %bool то:", "if(%b) {");
    Block *less = plug(branch.get(), 0, make(Block::Comparison, "bool:  %a < %a  ", "%a < %a"));
    plug(less, 0, variable("int:счёт"));
    // Read from the inside out: the variable gives счёт and the slot beside it a box, so the
    // comparison reads "счёт < □" and takes the place of %bool. The colon after то belongs to the
    // label and stays.
    QCOMPARE(shownText(*branch), QString("Если счёт < □ то:"));
}

QTEST_MAIN(TestBlockText)
#include "tst_block_text.moc"
