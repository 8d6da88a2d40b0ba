/*
 * Checks two placement calculations on plain rectangles, with no window or blocks: laying stacks
 * out in rows, and finding a free spot for a pasted stack. Both tests are tables of input and
 * exact expected corners. The paste test also checks the clearance to each taken area, whatever
 * corner the table gives.
 */
#include "base/workspace/StackPlacement.h"

#include <QtTest>

using Sizes = QList<QSize>;
using Corners = QList<QPoint>;
using Areas = QList<QRect>;

class TestStackPlacement : public QObject
{
    Q_OBJECT

private slots:
    void arrangedStacksStandInRows_data();
    void arrangedStacksStandInRows();
    void pasteGoesJustClearOfTheOthers_data();
    void pasteGoesJustClearOfTheOthers();
};

// The expected corners start at (50, 50) and fit a step of width plus 50, but at least 200. A
// stack 100 wide is followed 200 further on, one 400 wide 450 further on.
void TestStackPlacement::arrangedStacksStandInRows_data()
{
    QTest::addColumn<Sizes>("sizes");
    QTest::addColumn<int>("rowRight");
    QTest::addColumn<Corners>("corners");
    QTest::newRow("three narrow stacks") << Sizes{{100, 50}, {100, 50}, {150, 50}} << 2000
                                         << Corners{{50, 50}, {250, 50}, {450, 50}};
    QTest::newRow("never laid out")
            << Sizes{{1, 1}, {1, 1}, {1, 1}} << 2000 << Corners{{50, 50}, {250, 50}, {450, 50}};
    // Each of the countdown example's stacks is some 350 units wide.
    QTest::newRow("wide stacks keep a gap") << Sizes{{350, 400}, {350, 400}, {350, 400}} << 2000
                                            << Corners{{50, 50}, {450, 50}, {850, 50}};
    QTest::newRow("wide and narrow") << Sizes{{400, 100}, {120, 80}, {300, 40}} << 2000
                                     << Corners{{50, 50}, {500, 50}, {700, 50}};
    // A third stack at x = 750 would end at 1050, past 800, so it starts a new row. That row lies
    // 50 under the tallest stack of the first: 50 + 200 + 50 = 300.
    QTest::newRow("a row ends before the edge") << Sizes{{300, 100}, {300, 200}, {300, 50}} << 800
                                                << Corners{{50, 50}, {400, 50}, {50, 300}};
    // 400 + 300 = 700 equals the row's right edge, and that still counts as fitting.
    QTest::newRow("a stack just fits")
            << Sizes{{300, 100}, {300, 100}} << 700 << Corners{{50, 50}, {400, 50}};
    QTest::newRow("a stack wider than the row stands alone")
            << Sizes{{1000, 60}, {100, 40}, {100, 40}} << 600
            << Corners{{50, 50}, {50, 160}, {250, 160}};
}

void TestStackPlacement::arrangedStacksStandInRows()
{
    QFETCH(Sizes, sizes);
    QFETCH(int, rowRight);
    QFETCH(Corners, corners);
    QCOMPARE(StackPlacement::rows(sizes, rowRight), corners);
}

// The expected corners fit a clearance of 30 and the nearest free side, without negative
// coordinates.
void TestStackPlacement::pasteGoesJustClearOfTheOthers_data()
{
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<Areas>("taken");
    QTest::addColumn<QPoint>("corner");
    const QRect stack(100, 100, 100, 40);
    QTest::newRow("nothing there") << stack << Areas{} << QPoint(100, 100);
    QTest::newRow("room at the pointer") << stack << Areas{{400, 400, 50, 50}} << QPoint(100, 100);
    // The gap is 160 - 140 = 20. Moving up to 90 makes it 160 - 130 = 30.
    QTest::newRow("just too near") << stack << Areas{{100, 160, 100, 40}} << QPoint(100, 90);
    QTest::newRow("on a stack: below it") << stack << Areas{{90, 80, 120, 60}} << QPoint(100, 170);
    QTest::newRow("on the top of a stack: above it")
            << stack << Areas{{90, 120, 120, 200}} << QPoint(100, 50);
    QTest::newRow("on the left of a tall stack: right of it")
            << QRect(100, 100, 40, 300) << Areas{{50, 50, 80, 400}} << QPoint(160, 100);
    QTest::newRow("below one stack lies another: above them")
            << stack << Areas{{90, 80, 120, 60}, {90, 200, 120, 60}} << QPoint(100, 10);
    QTest::newRow("not off the top edge")
            << QRect(100, 5, 100, 40) << Areas{{90, 0, 120, 60}} << QPoint(100, 90);
    // 150 is 30 under the area ending at 80 + 40 = 120. The one reaching down to 300 begins at x =
    // 240, 40 right of the pasted stack, so it is not in the way.
    QTest::newRow("boxed in: below everything")
            << QRect(100, 0, 100, 40)
            << Areas{{0, 0, 90, 100}, {70, 0, 200, 40}, {240, 0, 400, 300}, {0, 80, 300, 40}}
            << QPoint(100, 150);
}

void TestStackPlacement::pasteGoesJustClearOfTheOthers()
{
    QFETCH(QRect, wanted);
    QFETCH(Areas, taken);
    QFETCH(QPoint, corner);
    const QPoint found = StackPlacement::clearSpot(wanted, taken);
    QCOMPARE(found, corner);
    const QRect placed(found, wanted.size());
    const int clearance = StackPlacement::pasteClearance;
    // Each area is grown by the clearance on all sides. A gap of exactly that size passes, because
    // rectangles that merely touch do not intersect.
    for (const QRect &area : taken)
        QVERIFY(!area.adjusted(-clearance, -clearance, clearance, clearance).intersects(placed));
}

// No application object is created, since only geometry is computed.
QTEST_APPLESS_MAIN(TestStackPlacement)
#include "tst_stack_placement.moc"
