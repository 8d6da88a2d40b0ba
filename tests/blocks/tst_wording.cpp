/*
 * Checks how a block's label text with numbered slots such as %1 is split into label pieces and an
 * order of slots. Wording::parse gets the text and the number of slots the block has. One test
 * compares the pieces of texts it accepts; the other expects no result when a slot is missing,
 * repeated or out of range.
 */
#include "base/blocks/Wording.h"

#include <QtTest>

class TestWording : public QObject
{
    Q_OBJECT

private slots:
    void labelTextIsTakenApart_data();
    void labelTextIsTakenApart();
    void textThatDoesNotShowEverySlotOnceIsRefused_data();
    void textThatDoesNotShowEverySlotOnceIsRefused();
};

void TestWording::labelTextIsTakenApart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QVector<int>>("order");
    // As a signature's label, the blank after a slot belongs to neither side.
    QTest::newRow("slots in order") << "Серво %1 на угол %2" << 2
                                    << QStringList{"Серво ", "", "на угол ", ""} << QVector<int>{};
    // Slots count from 1 in the text and from 0 in the order: %2 comes first, so the order is {1,
    // 0}. Slots already in order give an empty list.
    QTest::newRow("slots moved") << "угол %2 для серво %1" << 2
                                 << QStringList{"угол ", "", "для серво ", ""}
                                 << QVector<int>{1, 0};
    QTest::newRow("slot first, blanks kept")
            << "  %1 < %2  " << 2 << QStringList{"  ", "", "< ", "", " "} << QVector<int>{};
    QTest::newRow("adjacent slots")
            << "Шаговики %1 %2 повернуть" << 2 << QStringList{"Шаговики ", "", "", "повернуть"}
            << QVector<int>{};
    QTest::newRow("no slot, trailing blanks")
            << " Старт      " << 0 << QStringList{" Старт      "} << QVector<int>{};
    QTest::newRow("percent sign of its own")
            << "на 50 % больше %1" << 1 << QStringList{"на 50 % больше ", ""} << QVector<int>{};
    // %10 must be read as slot ten, not as %1 followed by a 0. The blanks between the slots
    // vanish, which leaves ten slot entries and no text.
    QTest::newRow("ten slots") << "%10 %9 %8 %7 %6 %5 %4 %3 %2 %1" << 10
                               << QStringList(QVector<QString>(10).toList())
                               << QVector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    // An empty text is accepted for a block without slots.
    QTest::newRow("nothing") << "" << 0 << QStringList{} << QVector<int>{};
}

void TestWording::labelTextIsTakenApart()
{
    QFETCH(QString, text);
    QFETCH(int, slotCount);
    QFETCH(QStringList, labels);
    QFETCH(QVector<int>, order);
    const std::optional<Wording> wording = Wording::parse(text, slotCount);
    // This has to hold before the result is dereferenced below.
    QVERIFY(wording);
    QCOMPARE(wording->labels, labels);
    QCOMPARE(wording->slotOrder, order);
}

void TestWording::textThatDoesNotShowEverySlotOnceIsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("slotCount");
    QTest::newRow("slot dropped") << "Мотор %1" << 2;
    QTest::newRow("slot added") << "Мотор %1 %2 %3" << 2;
    QTest::newRow("slot twice") << "%1 в степени %1" << 2;
    // Zero is no slot number, so this text also lacks %2.
    QTest::newRow("slot zero") << "%0 и %1" << 2;
    QTest::newRow("no slot") << "Пи" << 1;
}

void TestWording::textThatDoesNotShowEverySlotOnceIsRefused()
{
    QFETCH(QString, text);
    QFETCH(int, slotCount);
    QVERIFY(!Wording::parse(text, slotCount));
}

QTEST_MAIN(TestWording)
#include "tst_wording.moc"
