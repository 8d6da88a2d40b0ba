/*
 * Paints small stacks of blocks into an in-memory image and checks where each block lands, how
 * large it gets and which pixels change. Blocks come from the helpers in TestPrograms, are joined
 * with hang() and plug(), and are then laid out or painted; the tests read position and size back
 * from the blocks, since painting stores them there. Expected heights and offsets are reckoned
 * from BlockMetrics::current(), so they follow the row height in use. One painter serves the whole
 * class, so a viewport set on it has to be taken off again. The tests at the end use a long loop
 * to check which rows a vertical band selects and paints.
 */
#include "base/blocks/ChainRows.h"
#include "gui/blocks/BlockLayout.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/blocks/BlockPainter.h"
#include "support/TestPrograms.h"

#include <QPainter>
#include <QtTest>

#include <optional>

using namespace TestPrograms;

namespace {

// The picture starts out black, so a pixel that nothing painted reads back as black. The image is
// declared before the painter because members are destroyed in reverse order, and a painter has to
// be gone before the image it draws on.
struct Canvas
{
    Canvas()
        : image(600, 400, QImage::Format_ARGB32)
    {
        image.fill(Qt::black);
        painter.begin(&image);
    }
    QImage image;
    QPainter painter;
};

} // namespace

// Test tables keep their cells by meta-type, so addColumn() and QFETCH need this type declared;
// the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<Problem::Kind>)

class TestBlockPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void widthOfABlockWithArguments_data();
    void widthOfABlockWithArguments();
    void stackedBlocksAreOneGapApart();
    void bodiesAreIndented();
    void elseBarIsShiftedLeft();
    void connectors();
    void outlineColours_data();
    void outlineColours();
    void slotPictures();
    void rowsBetweenHoldEveryRowThatReachesIn_data();
    void rowsBetweenHoldEveryRowThatReachesIn();
    void aSpineThatCrossesTheViewIsPaintedAndRowsOutOfItAreNot();

private:
    // A loop holding twenty statements; the last block is its end bar.
    static StackPtr longLoop();

    BlockPainter m_painter;
    // Zero until initTestCase() has run. Qt Test calls that before the data functions, so a table
    // may multiply by H.
    int H = 0;
};

void TestBlockPainter::initTestCase()
{
    H = BlockMetrics::current().rowHeight;
}

void TestBlockPainter::sizes_data()
{
    QTest::addColumn<int>("objectType");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("plugged"); // signature of a value plugged into slot 0, or empty
    QTest::addColumn<int>("minimumWidth");
    QTest::addColumn<int>(
            "extraHeight"); // 0: H; -1: grown around a value; -2: header; -3: bool slot
    QTest::newRow("empty label") << 8 << "void:"
                                 << "" << 30 << 0;
    QTest::newRow("bool slot") << 1 << "void:Если %bool то:"
                               << "" << 30 << -3;
    QTest::newRow("a plugged value grows it") << 8 << "void:Напечатать %a"
                                              << "int:x" << 30 << -1;
    QTest::newRow("function header") << 16 << "void:f"
                                     << "" << 50 << -2;
}

// Compares the painted height with the rule that the table row names. If H were 30 and notchDepth
// 3, a plugged value would make the expected height 30 + 2 * 3 = 36.
void TestBlockPainter::sizes()
{
    QFETCH(int, objectType);
    QFETCH(QString, signature);
    QFETCH(QString, plugged);
    QFETCH(int, minimumWidth);
    QFETCH(int, extraHeight);
    // Qt Test fails a test whose ignored message never comes, so this also demands that the header
    // prints it. It is set up before the block is even made, which covers every later step.
    if (objectType == Block::FunctionHeader)
        QTest::ignoreMessage(QtDebugMsg, "end bottomSlotVisible false");
    StackPtr block = make(objectType, signature);
    if (!plugged.isEmpty()) {
        // The value gets its own size before the block around it is first painted.
        Block *value = plug(block.get(), 0, variable(plugged));
        computeSize(value);
    }
    Canvas canvas;
    m_painter.paintStack(block.get(), 10, 10, canvas.painter);
    // Sizes of arguments reach their block one paint later.
    m_painter.paintStack(block.get(), 10, 10, canvas.painter);

    const BlockMetrics &metrics = BlockMetrics::current();
    int height = H;
    if (extraHeight == -1)
        height = H + 2 * metrics.notchDepth;
    else if (extraHeight == -2)
        height = metrics.headHeight;
    else if (extraHeight == -3) // a bool slot is a bar high, plus the padding around arguments
        height = std::max(H, metrics.barHeight + 2 * metrics.notchDepth);
    QCOMPARE(block->height, height);
    QVERIFY(block->width >= minimumWidth);
    // With neither labels nor arguments there is nothing to widen the block, so the lower bound
    // becomes an exact width.
    if (block->labels.isEmpty() && !block->hasArgs())
        QCOMPARE(block->width, minimumWidth);
    // An end bar takes the width of the block it closes but has a height of its own. Blocks
    // without one skip this check.
    if (block->next && block->next->objectType == Block::EndBar) {
        QCOMPARE(block->next->height, metrics.barHeight);
        QCOMPARE(block->next->width, block->width);
    }
}

void TestBlockPainter::widthOfABlockWithArguments_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("plugged"); // signature of a value plugged into slot 0, or empty
    QTest::newRow("one slot") << "void:Подождать %n секунд"
                              << "";
    QTest::newRow("two slots") << "void:Серво %Servo на угол %n"
                               << "";
    QTest::newRow("two slots, a value in the first") << "void:Серво %Servo на угол %n"
                                                     << "Servo:servo1";
    QTest::newRow("slots side by side") << "void:%n%n"
                                        << "";
}

// The labels, the padding, and each argument followed by the gap between arguments: the
// block is exactly as wide as what is placed in it plus its right margin.
void TestBlockPainter::widthOfABlockWithArguments()
{
    QFETCH(QString, signature);
    QFETCH(QString, plugged);
    StackPtr block = make(Block::Call, signature);
    if (!plugged.isEmpty())
        computeSize(plug(block.get(), 0, variable(plugged, Block::ObjectVariable)));
    Canvas canvas;
    m_painter.paintStack(block.get(), 10, 10, canvas.painter);
    // Sizes of arguments reach their block one paint later.
    m_painter.paintStack(block.get(), 10, 10, canvas.painter);

    const BlockMetrics &metrics = BlockMetrics::current();
    // Each argument brings a gap after itself, the last one too: widths of 40 and 24 with a gap of
    // 3 add up to 43 + 27 = 70.
    int arguments = 0;
    for (int i = 0; i < block->argCount(); ++i)
        arguments += block->getArg(i)->width + metrics.notchDepth;
    QCOMPARE(block->width, block->view.labelsWidth + metrics.sidePadding + arguments);

    // From here x is where the next label or argument should begin, walking from left to right. An
    // empty entry in labels marks a slot, so i counts entries while k counts arguments.
    int x = block->x + metrics.textLeft;
    int k = 0;
    for (int i = 0; i < block->labels.size(); ++i) {
        if (!block->labels[i].isEmpty()) {
            x += block->view.labelWidths[i];
            continue;
        }
        QCOMPARE(block->getArg(k)->x, x);
        x += block->getArg(k)->width + metrics.notchDepth;
        ++k;
    }
    QCOMPARE(k, block->argCount());
    // x now stands behind the last piece. The walk already spent textLeft at its start, so only
    // the rest of the side padding remains: with sidePadding 14 and textLeft 8 that is 6 pixels.
    QCOMPARE(block->x + block->width - x, metrics.sidePadding - metrics.textLeft);
}

void TestBlockPainter::stackedBlocksAreOneGapApart()
{
    StackPtr first = make(8, "void:Включить вывод на экран");
    hang(first.get(), make(8, "void:Включить Wi-Fi"));
    Canvas canvas;
    const QSize advance = m_painter.paintStack(first.get(), 20, 30, canvas.painter);
    // The gap is an integer division: with H = 30 it is 2, so the second block starts at 30 + 30 +
    // 2 = 62.
    QCOMPARE(first->next->y, 30 + first->height + H / 15);
    QCOMPARE(first->next->x, 20);
    // The advance is a displacement, not a position: no step sideways, and both rows with a gap
    // after each, which is 2 * (30 + 2) = 64 for H = 30.
    QCOMPARE(advance, QSize(0, 2 * (H + H / 15)));
}

void TestBlockPainter::bodiesAreIndented()
{
    const int indent = BlockMetrics::current().indent;
    StackPtr outer = make(1, "void:Если %bool то:");
    StackPtr inner = make(1, "void:Если %bool то:");
    // Taken before the move below, after which inner must not be used; the block itself lives on
    // in the outer stack.
    Block *innerIf = inner.get();
    hang(outer.get(), std::move(inner));
    hang(innerIf, make(8, "void:break"));
    // Behind the inner block come its one statement and then its end bar. Hanging the loop on that
    // bar puts it beside the inner block, not inside it.
    Block *emptyIf = hang(innerIf->next->next, make(0, "void:while %bool"))->prev;
    Canvas canvas;
    m_painter.paintStack(outer.get(), 100, 0, canvas.painter);

    // Each open body adds one indent. If indent were 12, the inner block would be at 112, its
    // statement at 124 and its end bar back at 112.
    QCOMPARE(innerIf->x, 100 + indent);
    QCOMPARE(innerIf->next->x, 100 + 2 * indent);
    QCOMPARE(innerIf->next->next->x, 100 + indent);
    QCOMPARE(emptyIf->x, 100 + indent);
    QCOMPARE(emptyIf->next->x, emptyIf->x);
    // The chain ends with the bar that closes the outer block, so it returns to the left edge and
    // names that block as its owner.
    QCOMPARE(outer->lastInChain()->x, 100);
    QCOMPARE(outer->lastInChain()->owner, outer.get());
}

void TestBlockPainter::elseBarIsShiftedLeft()
{
    const BlockMetrics &metrics = BlockMetrics::current();
    StackPtr branch = make(2, "void:Если %bool то:");
    Canvas canvas;
    m_painter.paintStack(branch.get(), 100, 0, canvas.painter);
    Block *otherwise = branch->next;
    // The bar starts one spine width left of the body, yet its connector is reckoned from the
    // body's edge. With indent 12 and spineWidth 4 the bar is at 108 and the connector at 112 +
    // topX.
    QCOMPARE(otherwise->x, 100 + metrics.indent - metrics.spineWidth);
    QCOMPARE(otherwise->view.topPoint.x(), 100 + metrics.indent + otherwise->view.topX);
    QCOMPARE(otherwise->next->x, 100);
}

void TestBlockPainter::connectors()
{
    StackPtr statement = make(8, "void:Напечатать %a");
    Block *comparison = plug(statement.get(), 0, make(9, "bool:  %a < %a  "));
    Canvas canvas;
    m_painter.paintStack(statement.get(), 10, 20, canvas.painter);
    QCOMPARE(statement->view.topPoint, QPoint(10 + statement->view.topX, 20));
    QCOMPARE(statement->view.bottomPoint,
             QPoint(10 + statement->view.bottomX, 20 + statement->height));
    // A plugged value has its first connector half way down its height, unlike a statement, and
    // its second one stays a default QPoint.
    QCOMPARE(comparison->view.topPoint.y(), comparison->y + comparison->height / 2);
    QCOMPARE(comparison->view.bottomPoint, QPoint());
}

// The rows that combine states fix their order: an error or a warning outdoes the selection, and a
// compiler error outdoes a warning.
void TestBlockPainter::outlineColours_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("error");
    // What the checks before a compile found: none, or a problem of that kind.
    QTest::addColumn<std::optional<Problem::Kind>>("problem");
    QTest::addColumn<QColor>("outline");
    QTest::addColumn<int>("penWidth");
    const std::optional<Problem::Kind> none;
    const std::optional<Problem::Kind> warning = Problem::Kind::Warning;
    const std::optional<Problem::Kind> problem = Problem::Kind::Error;
    const QColor red(255, 20, 20);
    const QColor yellow(255, 230, 40);
    QTest::newRow("selected") << true << false << none << QColor(200, 200, 200) << 1;
    QTest::newRow("error") << false << true << none << red << 3;
    QTest::newRow("selected with an error") << true << true << none << red << 3;
    QTest::newRow("problem of the checks") << false << false << problem << red << 3;
    QTest::newRow("warning of the checks") << false << false << warning << yellow << 3;
    QTest::newRow("selected with a warning") << true << false << warning << yellow << 3;
    QTest::newRow("compiler error and a warning") << false << true << warning << red << 3;
}

void TestBlockPainter::outlineColours()
{
    QFETCH(bool, selected);
    QFETCH(bool, error);
    QFETCH(std::optional<Problem::Kind>, problem);
    QFETCH(QColor, outline);
    QFETCH(int, penWidth);
    // Ties the painter's constant to the yellow written out in the table, so that changing one
    // without the other shows here.
    QCOMPARE(BlockPainter::warningOutline, QColor(255, 230, 40));
    StackPtr block = make(8, "void:Включить вывод на экран");
    block->selected = selected;
    if (error)
        block->setError(SourceCodeError{"sketch.ino", 1, 1, "", "x"});
    if (problem)
        block->setProblem({block.get(), *problem, "x"});
    Canvas canvas;
    m_painter.paintStack(block.get(), 100, 100, canvas.painter);
    canvas.painter.end();
    // The right edge, half way down: the outline pen is centred on it.
    const int x = block->x + block->width;
    const int y = block->y + block->height / 2;
    QCOMPARE(canvas.image.pixelColor(x, y), outline);
    // A pen 3 wide covers x - 1 to x + 1, a pen 1 wide only x. Comparing the two conditions checks
    // both ways: a thin outline must leave x + 1 in another colour.
    QCOMPARE(canvas.image.pixelColor(x + 1, y) == outline, penWidth == 3);
}

void TestBlockPainter::slotPictures()
{
    StackPtr block = make(8, "void:Подождать %n секунд");
    const BlockMetrics &metrics = BlockMetrics::current();
    // A slot can be pictured before its block was ever painted; with nothing typed it has the
    // default size.
    QCOMPARE(m_painter.slotPicture(block->getArg(0)).size(), metrics.defaultSlotSize);
    type(block.get(), 0, "12");
    const QImage picture = m_painter.slotPicture(block->getArg(0));
    QCOMPARE(picture.size(), metrics.slotSizeFor("12"));
    QCOMPARE(picture.pixelColor(picture.width() / 2, 2), QColor(Qt::white));

    Canvas canvas;
    m_painter.paintStack(block.get(), 0, 0, canvas.painter);
    // One paint is enough here, because the argument gets its own size in it; only the block
    // around it lags behind.
    QCOMPARE(QSize(block->getArg(0)->width, block->getArg(0)->height), metrics.slotSizeFor("12"));
}

StackPtr TestBlockPainter::longLoop()
{
    StackPtr loop = make(0, "void:Пока верно %bool выполнять:");
    // The spine is painted in this colour, which sets it apart from the black canvas when a pixel
    // is read.
    loop->view.mainColor = Qt::red;
    for (int i = 0; i < 20; ++i)
        hang(loop.get(), make(8, "void:Включить вывод на экран"));
    return loop;
}

// Rows follow each other at H + H / 15. Taking the head as H high and H as 30, the step is 32, and
// the band from 120 to 270 meets rows 3 (96 to 126) to 8 (256 to 286), six in all.
void TestBlockPainter::rowsBetweenHoldEveryRowThatReachesIn_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::newRow("above every row") << -500 << -400;
    QTest::newRow("the head only") << 0 << 1;
    QTest::newRow("inside a row") << 5 * H + 3 << 5 * H + 4;
    QTest::newRow("a band of the body") << 4 * H << 9 * H;
    QTest::newRow("the end bar") << 21 * H << 40 * H;
    QTest::newRow("below every row") << 100 * H << 101 * H;
}

void TestBlockPainter::rowsBetweenHoldEveryRowThatReachesIn()
{
    QFETCH(int, top);
    QFETCH(int, bottom);
    StackPtr loop = longLoop();
    layoutStack(loop.get(), 0, 0);
    const ChainRows rows(loop.get());
    // The head, twenty statements and the end bar, numbered 0 to 21.
    QCOMPARE(rows.size(), 22);
    const auto [first, end] = rows.rowsBetween(top, bottom);
    for (int row = 0; row < rows.size(); ++row) {
        const Block *block = rows.at(row);
        // Touching an edge of the band counts as reaching in, while the range found leaves out its
        // end. Extra rows in the range are no error here; a missing one is.
        if (block->y <= bottom && block->y + block->height >= top)
            QVERIFY2(row >= first && row < end, qPrintable(QString::number(row)));
    }
    // Halving finds a few rows, not every one.
    QVERIFY(end - first <= 8);
    // The head in row 0 is closed by row 21. A statement in the body has row 0 around it, but the
    // end bar counts as outside its own loop, hence -1.
    QCOMPARE(rows.endOf(0), 21);
    QCOMPARE(rows.enclosing(10), 0);
    QCOMPARE(rows.enclosing(21), -1);
}

void TestBlockPainter::aSpineThatCrossesTheViewIsPaintedAndRowsOutOfItAreNot()
{
    // Loop and end bar lie above and below the canvas; the view is a band in the body.
    StackPtr loop = longLoop();
    Canvas canvas;
    layoutStack(loop.get(), 100, -200);
    // Covers y from 100 to 159, as QRect::bottom() is the last row inside; the pixel read at 130
    // is in its middle.
    const QRect band(0, 100, 600, 60);
    m_painter.setViewport(band);
    m_painter.drawStack(ChainRows(loop.get()), canvas.painter);
    m_painter.setViewport(QRect());
    canvas.painter.end();
    // The head starts at -200, far above the band, so red here means the spine is drawn even
    // though its loop's head is out of view.
    QCOMPARE(canvas.image.pixelColor(loop->x + 1, 130), QColor(Qt::red));
    // Finds the first row that starts at 159 + 2 * H or lower. The distance keeps a row that
    // merely touches the band from being taken for one that must stay unpainted.
    const Block *below = loop->next;
    while (below->y < band.bottom() + 2 * H)
        below = below->next;
    QCOMPARE(canvas.image.pixelColor(below->x + below->width / 2, below->y + below->height / 2),
             QColor(Qt::black));
}

QTEST_MAIN(TestBlockPainter)
#include "tst_block_painter.moc"
