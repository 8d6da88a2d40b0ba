#include "base/blocks/Block.h"
#include "base/blocks/LineMap.h"

#include <QtTest>

// The map from a sketch's lines to the statements that wrote them: what a compiler's line
// number, a debug build's line or an error finds, and what it no longer finds once the
// block left the program.
class TestLineMap : public QObject
{
    Q_OBJECT

private slots:
    void lineFindsItsStatement_data();
    void lineFindsItsStatement();
    void forgottenBlocksAnswerForNoLine();
};

namespace {

StackPtr statement()
{
    return StackPtr(new Block(Block::Call, 0, 0, "void:x", "x()", Qt::red));
}

} // namespace

void TestLineMap::lineFindsItsStatement_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("found"); // index into the statements, -1 for none
    QTest::newRow("first line") << 1 << 0;
    QTest::newRow("a line written twice: the last") << 5 << 2;
    QTest::newRow("a line between, written by none") << 3 << -1;
    QTest::newRow("past the last line") << 6 << -1;
    QTest::newRow("line 0, which sketches have not") << 0 << -1;
    QTest::newRow("a negative line") << -4 << -1;
}

void TestLineMap::lineFindsItsStatement()
{
    QFETCH(int, line);
    QFETCH(int, found);
    const StackPtr first = statement();
    const StackPtr overwritten = statement();
    const StackPtr last = statement();
    const LineMap map{{5, overwritten.get()}, {1, first.get()}, {5, last.get()}};
    const Block *statements[] = {first.get(), overwritten.get(), last.get()};
    QCOMPARE(map.statementAt(line), found < 0 ? nullptr : statements[found]);
}

void TestLineMap::forgottenBlocksAnswerForNoLine()
{
    const StackPtr kept = statement();
    const StackPtr gone = statement();
    LineMap map{{2, gone.get()}, {4, kept.get()}};
    map.forget({gone.get()});
    QCOMPARE(map.statementAt(2), nullptr);
    QList<int> lines;
    map.forEach([&lines](int line, Block *) { lines << line; });
    QCOMPARE(lines, QList<int>{4});
}

QTEST_GUILESS_MAIN(TestLineMap)
#include "tst_line_map.moc"
