#include "base/core/PageSplit.h"

#include <QtTest>

#include <vector>

using Spans = std::vector<PageSplit::Span>;
using Tops = std::vector<int>;

Q_DECLARE_METATYPE(Spans)
Q_DECLARE_METATYPE(Tops)

namespace {

// A stack of `count` blocks 30 high from `top`, each with a tab reaching 7 into the next.
Spans stack(int top, int count)
{
    Spans blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back({top + 30 * i, top + 30 * i + 37});
    return blocks;
}

Spans operator+(Spans a, const Spans &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class TestPageSplit : public QObject
{
    Q_OBJECT

private slots:
    void pagesHoldWholeItems_data();
    void pagesHoldWholeItems();
};

void TestPageSplit::pagesHoldWholeItems_data()
{
    QTest::addColumn<Spans>("items");
    QTest::addColumn<int>("pageHeight");
    QTest::addColumn<Tops>("tops");
    QTest::newRow("nothing") << Spans() << 100 << Tops{0};
    QTest::newRow("all on one page") << stack(10, 3) << 110 << Tops{0};
    // The third block would reach 107, beyond the first page: the next page begins with it.
    QTest::newRow("a page ends before the block that does not fit")
            << stack(10, 6) << 100 << Tops{0, 70, 160};
    QTest::newRow("in any order") << stack(100, 3) + stack(10, 3) << 100 << Tops{0, 70, 160};
    // A block of the other stack, beside the second, would reach beyond the first page:
    // the second page begins with it, and the blocks beside and below it follow.
    QTest::newRow("stacks side by side, out of step")
            << stack(10, 4) + Spans{{55, 105}} << 100 << Tops{0, 55};
    QTest::newRow("blocks that begin on one line go to one page")
            << Spans{{10, 40}, {50, 95}, {50, 120}} << 100 << Tops{0, 50};
    QTest::newRow("a block taller than a page has one of its own")
            << Spans{{10, 40}, {40, 300}, {300, 330}} << 100 << Tops{0, 40, 300};
    QTest::newRow("a page exactly full")
            << Spans{{0, 50}, {50, 100}, {100, 150}} << 100 << Tops{0, 100};
}

void TestPageSplit::pagesHoldWholeItems()
{
    QFETCH(Spans, items);
    QFETCH(int, pageHeight);
    QFETCH(Tops, tops);
    const PageSplit split(items, pageHeight);
    QCOMPARE(split.tops(), tops);
    QCOMPARE(split.pageCount(), int(tops.size()));
    for (const PageSplit::Span &item : items) {
        // The page an item is on is the last that begins at or above it.
        const int page = *std::prev(std::upper_bound(tops.begin(), tops.end(), item.top));
        if (item.bottom - item.top <= pageHeight)
            QVERIFY(item.bottom - page <= pageHeight);
    }
}

QTEST_APPLESS_MAIN(TestPageSplit)
#include "tst_page_split.moc"
