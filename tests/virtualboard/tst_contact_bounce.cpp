#include "base/virtualboard/ContactBounce.h"

#include <QtTest>

// The bounce of a push button's contacts: a few changes over a few milliseconds, each long
// enough to be seen, ending on the level the button goes to.
class TestContactBounce : public QObject
{
    Q_OBJECT

private slots:
    void bounceSettlesOnTheNewLevel_data();
    void bounceSettlesOnTheNewLevel();
    void bouncesDiffer();
};

void TestContactBounce::bounceSettlesOnTheNewLevel_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("high");
    for (const quint32 seed : {1u, 2u, 7u, 1234u, 99999u, 0xdeadbeefu}) {
        QTest::addRow("seed %u to high", seed) << seed << true;
        QTest::addRow("seed %u to low", seed) << seed << false;
    }
}

void TestContactBounce::bounceSettlesOnTheNewLevel()
{
    QFETCH(quint32, seed);
    QFETCH(bool, high);
    ContactBounce bounce(seed);
    // Many bounces of one generator, so that every count of changes comes up.
    QSet<int> counts;
    for (int press = 0; press < 200; ++press) {
        const QVector<ContactBounce::Change> changes = bounce.towards(high);
        counts.insert(changes.size());
        QVERIFY(changes.size() >= ContactBounce::fewestChanges);
        QVERIFY(changes.size() <= ContactBounce::mostChanges);
        QCOMPARE(changes.constFirst(), (ContactBounce::Change{0, high}));
        QCOMPARE(changes.constLast().high, high);
        QVERIFY(changes.constLast().afterUs >= ContactBounce::shortestUs);
        QVERIFY(changes.constLast().afterUs <= ContactBounce::longestUs);
        for (int i = 1; i < changes.size(); ++i) {
            QCOMPARE(changes.at(i).high, !changes.at(i - 1).high);
            QVERIFY2(changes.at(i).afterUs - changes.at(i - 1).afterUs >= ContactBounce::closestUs,
                     qPrintable(QString::number(i)));
        }
    }
    QCOMPARE(counts, (QSet<int>{3, 5, 7}));
}

void TestContactBounce::bouncesDiffer()
{
    ContactBounce bounce(5);
    const QVector<ContactBounce::Change> first = bounce.towards(true);
    bool differs = false;
    for (int press = 0; press < 10 && !differs; ++press)
        differs = bounce.towards(true) != first;
    QVERIFY(differs);
}

QTEST_MAIN(TestContactBounce)
#include "tst_contact_bounce.moc"
