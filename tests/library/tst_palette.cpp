/*
 * Draws the palette on a pixmap in memory and checks it by sampling pixels, asking for geometry
 * and passing pointer events as plain calls. A hover marks an entry and shows its delete cross, a
 * release on that cross removes the entry from the library, and the wheel follows the last hover
 * position. Entries added directly to the library get their places at the next drawing, so tests
 * redraw or switch category before reading coordinates. Scale and block metrics are global and are
 * put back after each test.
 */
#include "base/core/ScaleFactors.h"
#include "base/library/BlocksLibrary.h"
#include "gui/blocks/BlockCanvas.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/library/Palette.h"
#include "support/ScriptedDialogs.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

namespace {

// One flat grey, so an untouched or erased pixel can be compared exactly.
const QColor background(57, 57, 57);

// The palette as the window shows it: a library drawn on a pixmap of the palette's
// size, with its forms on a host widget.
struct Fixture
{
    // The host is 400 wider than the palette. The library gets its blocks before the palette is
    // shown and drawn, so the first drawing already has entries to place.
    explicit Fixture(const QSize &size)
        : canvas(size)
        , painter(&canvas)
    {
        host.resize(size + QSize(400, 0));
        library.init();
        strip.show(painter, &host, background);
        strip.redraw();
    }

    Palette &palette() { return strip; }
    // Copies the whole canvas on each call, so it sees everything painted so far, but long scans
    // are slow.
    QColor pixel(int x, int y) const { return canvas.toImage().pixelColor(x, y); }
    // The index counts within the current category, so choose the category first. The reference
    // dies with the block: a test that deletes the entry has to copy its coordinates beforehand.
    const Block &entry(int index) const
    {
        return *library.category(strip.currentCategory()).blocks.at(size_t(index));
    }
    // Goes through a real press on the tab. Pressing the current tab draws nothing, so this does
    // not refresh entries added to the category already shown; call redraw() for that.
    void choose(int category)
    {
        const QPoint centre = palette().tabRect(category).center();
        palette().pressAt(centre.x(), centre.y());
    }
    // Names run from f0 upwards, so a second call on the same fixture would meet known functions
    // and fail. A failing QVERIFY leaves just this helper, not the calling test.
    void addFunctions(int count)
    {
        for (int i = 0; i < count; ++i)
            QVERIFY(library.restoreFunction(
                    "void:f" + QString::number(i), "f" + QString::number(i) + "()", Qt::red, {}));
        palette().redraw();
    }

    // The order of these members matters. The painter is opened on the canvas and must be
    // destroyed before it, and the palette is built from the library, so it has to come after it.
    QPixmap canvas;
    QPainter painter;
    QWidget host;
    BlocksLibrary library;
    Palette strip{library};
};

// Keeps the pieces of a block's picture.
class PieceRecorder : public BlockCanvas
{
public:
    std::vector<Piece> pieces;

protected:
    // Stores pieces in the order addBlock() hands them over, on which the left to right check in
    // faultOf() relies.
    void add(const Piece &piece) override { pieces.push_back(piece); }
};

// Where a block, a chain block of a palette entry, is not drawn whole: what reaches
// beyond the palette's edge or its own shape, covers another of its pieces or the dent of
// its top notch.
QString faultOf(const Block &block, int paletteRight)
{
    // Returns the first fault found as text for the failure message, or an empty string when the
    // block is drawn whole.
    const BlockMetrics &metrics = BlockMetrics::current();
    // The limit is the first column not allowed, so a block may end exactly at it.
    if (block.x + block.width > paletteRight)
        return "reaches beyond the palette";
    PieceRecorder recorder;
    recorder.addBlock(&block);
    const int n = metrics.notchDepth;
    // A QRect made from two points includes both. With a depth of 3 and the top point at x 70, the
    // dent spans columns 64 to 76 and four rows from the block's top.
    const QRect dent(QPoint(block.view.topPoint.x() - 2 * n, block.y),
                     QPoint(block.view.topPoint.x() + 2 * n, block.y + n));
    // The first column still free. Pieces must come from left to right, each starting at or after
    // it.
    int contentsRight = block.x;
    for (size_t i = 1; i < recorder.pieces.size(); ++i) {
        const BlockCanvas::Piece &piece = recorder.pieces[i];
        // The pieces of the values in its slots are checked with those values.
        if (piece.kind == BlockCanvas::Piece::Shape || piece.kind == BlockCanvas::Piece::Slot) {
            if (!QRect(block.x, block.y, block.width, block.height).contains(piece.area))
                return "a slot reaches out of the block";
            // Matters just for blocks that have a top notch. A slot that passes goes on to the
            // overlap check below like other pieces.
            if (block.topSlotVisible && piece.area.intersects(dent))
                return "a slot covers the top notch";
        }
        if (piece.area.top() < block.y || piece.area.bottom() > block.y + block.height)
            continue; // a piece of a value's own value
        // right() is the last column covered. A piece starting at 70 with width 20 ends at 89, so
        // the next may start at 90 but not at 89.
        const QRect &cover = piece.area;
        if (cover.left() < contentsRight)
            return "\"" + piece.text + "\" covers the piece before it";
        if (cover.right() >= block.x + block.width)
            return "\"" + piece.text + "\" reaches out of the block";
        contentsRight = cover.right() + 1;
    }
    return QString();
}

// A margin instead of an exact colour tolerates smoothed edges. The grey background fails, since
// 57 is not above 107, and so does the blue of the test variables.
bool isCrossRed(const QColor &colour)
{
    return colour.red() > colour.green() + 50;
}

} // namespace

class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tabsStandInOneColumnFromTheTop();
    void drawingShowsMarkerShadowAndSeparators();
    void entriesStandInOneColumnWithGaps();
    void blockScrollingIsClamped_data();
    void blockScrollingIsClamped();
    void formsTakeTheirHeightFromTheirCategories();
    void eachCategoryKeepsItsScroll();
    void tabStripScrollsOnlyWhenTooLong();
    void wheelScrollsWhatLiesUnderThePointer();
    void pressingTheCurrentTabDoesNotRedraw();
    void pressOutsideTheTabsChangesNothing();
    void hoverMovesTheCrossFromOneVariableToTheNext();
    void objectVariablesAndBuiltInBlocksShowNoCross();
    void releaseOnTheCrossDeletesTheVariable_data();
    void releaseOnTheCrossDeletesTheVariable();
    void releaseOnTheCrossDeletesTheFunction();
    void redrawRemovesTheCross();
    void blocksAreDrawnWholeAtEveryScale_data();
    void blocksAreDrawnWholeAtEveryScale();

private:
    ScriptedDialogs *m_dialogs = nullptr;
};

void TestPalette::init()
{
    m_dialogs = ScriptedDialogs::install();
}

// Runs even when a test stopped at a failed check, so an enlarged scale cannot leak into tests
// whose pixel numbers assume a scale of 1.
void TestPalette::cleanup()
{
    ScaleFactors::set(ScaleFactors(1.0, 0));
    BlockMetrics::compute(1.0);
}

// Names are written upwards, so the text's width sets the tab's height: a name 60 wide gives a tab
// 90 high. Each tab starts where the sum of the heights above it ends.
void TestPalette::tabsStandInOneColumnFromTheTop()
{
    Fixture fixture(QSize(360, 800));
    const Palette &palette = fixture.palette();
    const QFontMetrics metrics(palette.font());
    QCOMPARE(palette.font().pointSize(), 12);
    int top = 0;
    for (int i = 0; i < BlocksLibrary::categoryCount; ++i) {
        const QRect tab = palette.tabRect(i);
        QCOMPARE(tab.top(), top);
        QCOMPARE(tab.x(), 0);
        QCOMPARE(tab.width(), 30);
        QCOMPARE(tab.height(), metrics.horizontalAdvance(fixture.library.category(i).name) + 30);
        top += tab.height();
    }
}

void TestPalette::drawingShowsMarkerShadowAndSeparators()
{
    Fixture fixture(QSize(360, 800));
    // Motion is the category a new palette shows, so its tab carries the marker and the Sensors
    // tab must not.
    const QRect motion = fixture.palette().tabRect(BlocksLibrary::Motion);
    const QRect sensors = fixture.palette().tabRect(BlocksLibrary::Sensors);
    const QColor motionColour = fixture.library.category(BlocksLibrary::Motion).colour;

    // The current tab's marker, 5 wide, 15 below the tab's top and 15 above its bottom.
    QCOMPARE(fixture.pixel(2, motion.top() + 16), motionColour);
    // One row above the marker; the next check takes column 5, the first one beyond its columns 0
    // to 4.
    QCOMPARE(fixture.pixel(2, motion.top() + 14), background);
    QCOMPARE(fixture.pixel(5, motion.top() + 16), background);
    QCOMPARE(fixture.pixel(2, sensors.center().y()), background);
    // Separator: the tab's last two rows, darker than the background.
    QVERIFY(fixture.pixel(1, motion.bottom()).red() < background.red());
    QVERIFY(fixture.pixel(1, motion.bottom() - 1).red() < background.red());
    // The third row from the bottom, just above the separator.
    QCOMPARE(fixture.pixel(1, motion.bottom() - 2), background);
    // The right-edge shadow, 5 wide.
    QVERIFY(fixture.pixel(356, 700).red() < background.red());
    // On a palette 360 wide the shadow fills columns 355 to 359, so 354 must be clear.
    QCOMPARE(fixture.pixel(354, 700), background);
    // The name is written in the category colour, upwards inside the tab.
    bool nameShown = false;
    // Starts at column 6 to stay clear of the marker and stops at the first hit. A blue value
    // above 150 cannot come from the background, whose blue is 57.
    for (int y = motion.top(); y < motion.bottom() && !nameShown; ++y) {
        for (int x = 6; x < 30 && !nameShown; ++x)
            nameShown = fixture.pixel(x, y).blue() > 150;
    }
    QVERIFY(nameShown);
}

void TestPalette::entriesStandInOneColumnWithGaps()
{
    Fixture fixture(QSize(360, 800));
    const int gap = 20;
    const int stackGap = BlockMetrics::current().stackGap;
    const BlockList &blocks = fixture.library.category(BlocksLibrary::Motion).blocks;
    // Follows the layout independently. The first entry stands at 20; with a height of 40 and a
    // stackGap of 4 the next would stand at 84.
    int y = 20;
    for (const StackPtr &block : blocks) {
        QCOMPARE(QPoint(block->x, block->y), QPoint(60, y));
        y += block->height + stackGap + gap;
    }
    // The content height leaves out the 20 above the first entry but includes the gap after the
    // last one.
    QCOMPARE(fixture.palette().contentHeight(BlocksLibrary::Motion), y - 20);
    // The first block is painted where it stands.
    const Block &first = *blocks.front();
    QCOMPARE(fixture.pixel(first.x + first.width / 2, first.y + 2), first.view.mainColor);

    // An if-else entry takes its else and end bars along before the next entry.
    fixture.choose(BlocksLibrary::Conditions);
    const Block &ifElse = fixture.entry(2);
    const Block &whileLoop = fixture.entry(3);
    QCOMPARE(ifElse.x, 60);
    // The parts of the entry are separate blocks joined by next, so the following entry is placed
    // by the bottom of the last part, not of the first.
    QVERIFY(ifElse.next->y > ifElse.y);
    QCOMPARE(whileLoop.y, ifElse.lastInChain()->y + ifElse.lastInChain()->height + stackGap + gap);
}

// A form at the bottom takes its height from the entries: the one under Math takes 45, so 400
// leaves 355 and 200 leaves 155. Categories 0 and 3 have the full height.
void TestPalette::blockScrollingIsClamped_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("visible");
    QTest::newRow("short category does not move") << 0 << 800 << 800;
    QTest::newRow("long category") << 3 << 400 << 400;
    QTest::newRow("math above its form") << 4 << 400 << 355;
    QTest::newRow("long math in a short palette") << 4 << 200 << 155;
}

void TestPalette::blockScrollingIsClamped()
{
    QFETCH(int, category);
    QFETCH(int, height);
    QFETCH(int, visible);
    Fixture fixture(QSize(360, height));
    fixture.choose(category);
    Palette &palette = fixture.palette();
    QCOMPARE(palette.visibleHeight(category), visible);
    const int content = palette.contentHeight(category);

    // Far more than the content, so the result is the limit itself and not the requested distance.
    palette.scrollBlocks(-100000);
    // With a content of 500 and 355 visible this is 20 - 165 = -145, and -145 + 500 ends exactly
    // at 355. Content that fits gives 20, so it does not move.
    const int lowest = 20 - std::max(0, content - visible + 20);
    QCOMPARE(palette.origin(category).y(), lowest);
    if (content + 20 > visible) // the last entry and its gap end at the visible bottom
        QCOMPARE(palette.origin(category).y() + content, visible);
    palette.scrollBlocks(100000);
    QCOMPARE(palette.origin(category).y(), 20);
    palette.scrollBlocks(-7);
    // A small step from the top gives 13, unless the limit is higher, as in a category that fits
    // and stays at 20.
    QCOMPARE(palette.origin(category).y(), std::max(lowest, 13));
}

void TestPalette::formsTakeTheirHeightFromTheirCategories()
{
    Fixture fixture(QSize(360, 500));
    // Enough entries to exceed the visible height, without which the scroll to the end would not
    // move anything.
    fixture.addFunctions(30);
    fixture.choose(BlocksLibrary::MyBlocks);
    Palette &palette = fixture.palette();
    QCOMPARE(palette.visibleHeight(BlocksLibrary::MyBlocks), 340);
    palette.scrollBlocks(-100000);
    QCOMPARE(palette.origin(BlocksLibrary::MyBlocks).y()
                     + palette.contentHeight(BlocksLibrary::MyBlocks),
             340);
    // The height is asked for by category, so Math and Motion can be checked without choosing
    // them. The form under My Blocks takes 160, the one under Math 45.
    QCOMPARE(palette.visibleHeight(BlocksLibrary::Math), 455);
    QCOMPARE(palette.visibleHeight(BlocksLibrary::Motion), 500);
}

void TestPalette::eachCategoryKeepsItsScroll()
{
    Fixture fixture(QSize(360, 300));
    fixture.choose(BlocksLibrary::Controls);
    // From the starting 20 this leads to -30. The low palette makes the category long enough to
    // scroll that far without reaching its limit.
    fixture.palette().scrollBlocks(-50);
    fixture.choose(BlocksLibrary::Conditions);
    QCOMPARE(fixture.palette().origin(BlocksLibrary::Conditions).y(), 20);
    fixture.choose(BlocksLibrary::Controls);
    QCOMPARE(fixture.palette().origin(BlocksLibrary::Controls).y(), -30);
}

void TestPalette::tabStripScrollsOnlyWhenTooLong()
{
    // All tabs fit into 2000, so the strip refuses to move.
    Fixture tall(QSize(360, 2000));
    tall.palette().scrollTabs(-50);
    QCOMPARE(tall.palette().tabsTop(), 0);

    Fixture small(QSize(360, 200));
    Palette &palette = small.palette();
    palette.scrollTabs(-100000);
    // bottom() is the tab's last row, so one more is the first row below it: the last tab ends
    // flush with the palette.
    QCOMPARE(palette.tabRect(BlocksLibrary::MyBlocks).bottom() + 1, 200);
    QVERIFY(palette.tabsTop() < 0);
    palette.scrollTabs(100000);
    QCOMPARE(palette.tabsTop(), 0);
    QCOMPARE(palette.tabRect(0).top(), 0);

    // A taller palette clamps the strip again at its next layout.
    palette.scrollTabs(-100000);
    QPixmap larger(360, 2000);
    QPainter painter(&larger);
    palette.resize(painter);
    QCOMPARE(palette.tabsTop(), 0);
}

void TestPalette::wheelScrollsWhatLiesUnderThePointer()
{
    Fixture fixture(QSize(360, 200));
    fixture.choose(BlocksLibrary::Controls);
    Palette &palette = fixture.palette();
    // Before the pointer has moved it counts as over the tab strip.
    palette.wheel(-10);
    QCOMPARE(palette.tabsTop(), -10);
    QCOMPARE(palette.origin(BlocksLibrary::Controls).y(), 20);

    // Column 100 is right of the tabs, which are 30 wide, so the next turn moves the entries and
    // leaves the strip at -10.
    palette.hoverAt(100, 100);
    palette.wheel(-10);
    QCOMPARE(palette.tabsTop(), -10);
    QCOMPARE(palette.origin(BlocksLibrary::Controls).y(), 10);
}

void TestPalette::pressingTheCurrentTabDoesNotRedraw()
{
    Fixture fixture(QSize(360, 800));
    // The red patch reveals a redraw, which would paint the background over it; it survives as
    // long as nothing is drawn again.
    fixture.painter.fillRect(300, 700, 10, 10, Qt::red);
    fixture.choose(BlocksLibrary::Motion);
    QCOMPARE(fixture.pixel(305, 705), QColor(Qt::red));
    fixture.choose(BlocksLibrary::Sensors);
    QCOMPARE(fixture.palette().currentCategory(), int(BlocksLibrary::Sensors));
    QCOMPARE(fixture.pixel(305, 705), background);
}

void TestPalette::pressOutsideTheTabsChangesNothing()
{
    Fixture fixture(QSize(360, 800));
    fixture.painter.fillRect(300, 700, 10, 10, Qt::red);
    const QRect sensors = fixture.palette().tabRect(BlocksLibrary::Sensors);
    const int belowTheTabs = fixture.palette().tabRect(BlocksLibrary::MyBlocks).bottom() + 3;
    // Makes sure the second press still falls inside the palette, so it tests the empty space
    // below the tabs.
    QVERIFY(belowTheTabs < 800);
    fixture.palette().pressAt(sensors.right() + 2, sensors.center().y());
    fixture.palette().pressAt(5, belowTheTabs);
    QCOMPARE(fixture.palette().currentCategory(), int(BlocksLibrary::Motion));
    QCOMPARE(fixture.pixel(305, 705), QColor(Qt::red));
}

// Moving on must erase the old cross as well as draw the new one, and leaving both variables must
// clear the last.
void TestPalette::hoverMovesTheCrossFromOneVariableToTheNext()
{
    // High enough to show the entries after the 16 built-in Math blocks without scrolling.
    Fixture fixture(QSize(360, 2000));
    QVERIFY(fixture.library.createVariable("a", 1, Qt::blue));
    QVERIFY(fixture.library.createVariable("b", 1, Qt::blue));
    fixture.choose(BlocksLibrary::Math);
    Palette &palette = fixture.palette();
    const Block &a = fixture.entry(16);
    const Block &b = fixture.entry(17);
    // The cross is a square of 16 that starts 30 left of the palette's right edge at the block's
    // top, so this point lies near its middle.
    const QPoint crossOfA(360 - 22, a.y + 7);
    const QPoint crossOfB(360 - 22, b.y + 7);

    palette.hoverAt(100, a.y + a.height / 2);
    QCOMPARE(palette.hoveredIndex(), 16);
    QVERIFY(isCrossRed(fixture.pixel(crossOfA.x(), crossOfA.y())));

    palette.hoverAt(100, b.y + b.height / 2);
    QCOMPARE(palette.hoveredIndex(), 17);
    QCOMPARE(fixture.pixel(crossOfA.x(), crossOfA.y()), background);
    QVERIFY(isCrossRed(fixture.pixel(crossOfB.x(), crossOfB.y())));

    palette.hoverAt(100, b.y + b.height + 5); // into the gap below the last variable
    QCOMPARE(palette.hoveredIndex(), -1);
    QCOMPARE(fixture.pixel(crossOfB.x(), crossOfB.y()), background);
}

void TestPalette::objectVariablesAndBuiltInBlocksShowNoCross()
{
    Fixture fixture(QSize(360, 2000));
    QVERIFY(fixture.library.createVariable("servo", 7, Qt::blue));
    // Motion is already current, so pressing its tab would not lay out the new entry.
    fixture.palette().redraw();
    const Block &servo = fixture.entry(4);
    fixture.palette().hoverAt(100, servo.y + servo.height / 2);
    QCOMPARE(fixture.palette().hoveredIndex(), -1);

    fixture.choose(BlocksLibrary::Math);
    const Block &plus = fixture.entry(0);
    fixture.palette().hoverAt(100, plus.y + plus.height / 2);
    QCOMPARE(fixture.palette().hoveredIndex(), -1);
    // A release where a cross would stand must do nothing while no entry is marked.
    QVERIFY(!fixture.palette().releaseAt(360 - 22, plus.y + 7));
    QCOMPARE(fixture.library.category(BlocksLibrary::Math).blocks.size(), size_t(16));
}

// The cross covers offsets 0 to 15 both ways; the refused rows lie one pixel outside, at -1 and
// 16.
void TestPalette::releaseOnTheCrossDeletesTheVariable_data()
{
    QTest::addColumn<QPoint>("offset"); // from the cross's top left corner
    QTest::addColumn<bool>("deleted");
    QTest::newRow("top left corner") << QPoint(0, 0) << true;
    QTest::newRow("middle") << QPoint(7, 7) << true;
    QTest::newRow("bottom right corner") << QPoint(15, 15) << true;
    QTest::newRow("left of it") << QPoint(-1, 7) << false;
    QTest::newRow("right of it") << QPoint(16, 7) << false;
    QTest::newRow("below it") << QPoint(7, 16) << false;
}

void TestPalette::releaseOnTheCrossDeletesTheVariable()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, deleted);
    Fixture fixture(QSize(360, 2000));
    QVERIFY(fixture.library.createVariable("a", 1, Qt::blue));
    QVERIFY(fixture.library.createVariable("b", 1, Qt::blue));
    // Three variables, so deleting the middle one shows that the one before it stays and the one
    // after it moves up.
    QVERIFY(fixture.library.createVariable("c", 1, Qt::blue));
    fixture.choose(BlocksLibrary::Math);
    const Block &b = fixture.entry(17);
    // Copied because b no longer exists once the release has deleted it.
    const int top = b.y;
    fixture.palette().hoverAt(100, top + b.height / 2);

    // Column 330 is the cross's left edge on a palette 360 wide.
    QCOMPARE(fixture.palette().releaseAt(360 - 30 + offset.x(), top + offset.y()), deleted);
    QStringList names;
    // Joins each name with its stored index, so one comparison covers both who is left and where.
    for (const Variable &variable : fixture.library.variables())
        names << variable.name + "@" + QString::number(variable.index);
    const QStringList left
            = deleted ? QStringList({"a@16", "c@17"}) : QStringList({"a@16", "b@17", "c@18"});
    QCOMPARE(names, left);
    // Deleting clears the mark, whereas a release beside the cross leaves the variable marked.
    QCOMPARE(fixture.palette().hoveredIndex(), deleted ? -1 : 17);
}

void TestPalette::releaseOnTheCrossDeletesTheFunction()
{
    Fixture fixture(QSize(360, 2000));
    fixture.addFunctions(3);
    fixture.choose(BlocksLibrary::MyBlocks);
    const Block &second = fixture.entry(1);
    // Copied before the release, which deletes this block.
    const int top = second.y;
    fixture.palette().hoverAt(100, top + 3);
    // The point lies at offset 10, 5 within the cross.
    QVERIFY(fixture.palette().releaseAt(360 - 20, top + 5));
    QStringList signatures;
    for (const StackPtr &block : fixture.library.category(BlocksLibrary::MyBlocks).blocks)
        signatures << block->signature;
    QCOMPARE(signatures, QStringList({"void:f0", "void:f2"}));
    // The function can be made again.
    QVERIFY(!fixture.library.functionSignatureExists("void:f1"));
}

void TestPalette::redrawRemovesTheCross()
{
    Fixture fixture(QSize(360, 2000));
    QVERIFY(fixture.library.createVariable("a", 1, Qt::blue));
    fixture.choose(BlocksLibrary::Math);
    const Block &a = fixture.entry(16);
    fixture.palette().hoverAt(100, a.y + 3);
    fixture.palette().wheel(0);
    fixture.palette().redraw();
    QCOMPARE(fixture.palette().hoveredIndex(), -1);
    QCOMPARE(fixture.pixel(360 - 22, a.y + 7), background);
    // Hovering over the same entry must bring the cross back, which works only if the redraw also
    // forgot the mark and did not just paint over it.
    fixture.palette().hoverAt(101, a.y + 3);
    QVERIFY(isCrossRed(fixture.pixel(360 - 22, a.y + 7)));
}

void TestPalette::blocksAreDrawnWholeAtEveryScale_data()
{
    // The interface scales the preferences take.
    QTest::addColumn<double>("scale");
    for (const double scale : {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0})
        QTest::newRow(QByteArray::number(scale * 100) + " %") << scale;
}

// Checks every block of every category, the limit being the palette's width less the shadow, whose
// 5 pixels grow with the scale and are rounded down: 3 at a scale of 0.75.
void TestPalette::blocksAreDrawnWholeAtEveryScale()
{
    QFETCH(double, scale);
    // Scale and metrics come first, so that the library and the palette are built and measured
    // with the new sizes.
    ScaleFactors::set(ScaleFactors(scale, 1920));
    BlockMetrics::compute(scale);
    BlocksLibrary library;
    library.init();
    Palette palette(library);
    const int width = palette.fittingWidth(ScaleFactors::current().P);
    QPixmap canvas(width, 800);
    QPainter painter(&canvas);
    QWidget host;
    palette.show(painter, &host, background);
    // Left of the shadow at the palette's edge.
    const int right = width - int(5 * scale);
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        const QPoint tab = palette.tabRect(category).center();
        palette.pressAt(tab.x(), tab.y());
        // The first category is already current, so its press draws nothing; the explicit redraw
        // places its entries too.
        palette.redraw();
        for (const StackPtr &entry : library.category(category).blocks) {
            // Follows the chain, so the later parts of an if-else entry are checked as well as its
            // first block.
            for (const Block *block = entry.get(); block; block = block->next) {
                const QString fault = faultOf(*block, right);
                QVERIFY2(fault.isEmpty(), qPrintable(block->signature + ": " + fault));
            }
        }
    }
}

// Supplies main() with the application object that the pixmaps and the host widget need.
QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
