/*
 * Drives one UI_Manager inside a plain host widget and checks what a user would see: where the
 * surfaces lie, how the side tabs open, resize and close panels, and which pixels the canvases
 * hold. A test builds its manager through makeManager, then feeds it synthetic mouse events or
 * direct calls in window coordinates, and reads back geometry, panel state, generated text or
 * canvas images. The manager draws into children of the host, so the host is created before it and
 * normally destroyed after it. Points taken from the strip go stale once a panel opens or closes,
 * because the strip moves with its width.
 */
#include "base/app/Preferences.h"
#include "base/blocks/TypeNames.h"
#include "base/core/ScaleFactors.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/BlockPainter.h"
#include "gui/core/Surface.h"
#include "gui/core/UI_Panel.h"
#include "gui/firmware/RunPanel.h"
#include "gui/library/Palette.h"
#include "gui/sketch/CodeBrowserPanel.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/PanelTabs.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestPrograms.h"

#include <QComboBox>
#include <QPushButton>
#include <QTextEdit>
#include <QToolTip>
#include <QtTest>

namespace {

// The values index UI_Manager::panels(), and the tooltip test lists its names in the same order,
// so reordering one means reordering the others.
enum Panel { CodeBrowser, SaveLoad, Run, Terminal };

// The rectangle is relative to the parent; the surfaces are direct children of the host, so it can
// be compared with window coordinates.
QRect geometryOf(const QWidget &widget)
{
    return widget.geometry();
}

// The widgets of the window itself: the surfaces and the panels' widgets, not those
// inside the palette's forms.
template<typename W>
QList<W *> directChildren(const QWidget &host)
{
    return host.findChildren<W *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// QTest runs the private slots in declaration order, calling init before and cleanup after every
// data row. A slot ending in _data fills the table for the test of the same name and is not a test
// itself.
class TestUiManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void surfacesFollowScreenAndWindow_data();
    void surfacesFollowScreenAndWindow();
    void surfacesAreStackedInOrder();
    void tabHitTest_data();
    void tabHitTest();
    void tabsOpenSwitchAndClose();
    void tabsAreNamedInTheirTooltips();
    void draggingTheOpenTabResizes_data();
    void draggingTheOpenTabResizes();
    void panelWidthIsClamped();
    void pressOnAClosedTabDoesNotResize();
    void narrowWindowDoesNotCrash();
    void hostMayDeleteSurfacesAndPanelWidgetsFirst();
    void managerTakesSurfacesAndPanelWidgetsAlong();
    void codeBrowserFollowsTheProgramAndTheBoard();
    void workspaceIsDrawnAsTheProgramReports();
    void codeBrowserLayout();
    void draggedStackIsDrawnOnTheOverlayOnly();
    void tabsStayDrawnAfterTheWindowIsLaidOut();
    void wheelMovesTheStacks_data();
    void wheelMovesTheStacks();
    void clicksOnTabsAndPanelsKeepTheSelection();

private:
    // The screen width is separate from the window size because the scale factors are derived from
    // the screen given to the manager, not from the real display.
    void makeManager(const QSize &window, int screenWidth = 1920);
    QPoint tabCentre(int panel) const;
    void press(const QPoint &position);
    void release(const QPoint &position);
    void clickTab(int panel);

    // Members are destroyed in reverse order, so manager, then host, then home go away if anything
    // is still alive at the end.
    std::unique_ptr<TestEnvironment> m_home;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<UI_Manager> m_manager;
};

void TestUiManager::init()
{
    m_home.reset(); // the previous home restores HOME before the next one sets it
    m_home = std::make_unique<TestEnvironment>();
    ScriptedDialogs::install();
    // Preferences are shared by the whole process, so defaults are put back here; otherwise a
    // value changed in one test would leak into the next, for example into the background colour
    // the pixel tests compare with.
    preferences() = Preferences();
}

void TestUiManager::cleanup()
{
    // The manager goes first because it works on widgets whose parent is the host. This slot also
    // runs when a check has failed and returned early, so tests need no teardown of their own.
    m_manager.reset();
    m_host.reset();
}

void TestUiManager::makeManager(const QSize &window, int screenWidth)
{
    // A manager left from an earlier call must be gone before the assignment below destroys the
    // host it was built on.
    m_manager.reset();
    m_host = std::make_unique<QWidget>();
    m_host->resize(window);
    m_manager = std::make_unique<UI_Manager>(
            window, m_host.get(), QString(), nullptr, QRect(0, 0, screenWidth, 1080));
}

// Gives the centre of a tab in window coordinates: tabTop counts from the top of the strip, so the
// strip's position is added. For the first tab, with T = 50 and tabTop = 20, the point is (25, 45)
// within the strip. Ask again after a panel opens, closes or is resized, since the strip then has
// another x.
QPoint TestUiManager::tabCentre(int panel) const
{
    const Surface &strip = m_manager->surface(UI_Manager::PanelSurface);
    const int t = ScaleFactors::current().T;
    return strip.pos() + QPoint(t / 2, m_manager->panels()[size_t(panel)]->tabTop() + t / 2);
}

// Hands the event straight to the manager instead of sending it through Qt, so the host need not
// be shown and the position is taken as window coordinates.
void TestUiManager::press(const QPoint &position)
{
    QMouseEvent event(
            QEvent::MouseButtonPress, position, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    m_manager->mousePressed(&event);
}

void TestUiManager::release(const QPoint &position)
{
    // A release names the left button as the cause but reports no buttons held, which is how Qt
    // describes the state after the last button goes up.
    QMouseEvent event(
            QEvent::MouseButtonRelease, position, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    m_manager->mouseReleased(&event);
}

void TestUiManager::clickTab(int panel)
{
    // The centre is taken once, before the press, so press and release hit the same point and no
    // drag distance arises.
    const QPoint centre = tabCentre(panel);
    press(centre);
    release(centre);
}

// Each row gives a screen width, a window size and the P and T expected from them. T stays 50 in
// all three rows while P changes with the screen.
void TestUiManager::surfacesFollowScreenAndWindow_data()
{
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("P");
    QTest::addColumn<int>("T");
    QTest::newRow("full hd") << 1920 << QSize(1021, 640) << 360 << 50;
    QTest::newRow("4k") << 3840 << QSize(1600, 900) << 548 << 50;
    QTest::newRow("large window") << 2560 << QSize(2000, 1200) << 365 << 50;
}

void TestUiManager::surfacesFollowScreenAndWindow()
{
    QFETCH(int, screenWidth);
    QFETCH(QSize, window);
    QFETCH(int, P);
    QFETCH(int, T);
    makeManager(window, screenWidth);
    const int w = window.width();
    const int h = window.height();
    QCOMPARE(ScaleFactors::current().P, P);
    QCOMPARE(m_manager->stripWidth(), T);
    // P at least, and more where the library's widest block needs it.
    const int palette = m_manager->palette().fittingWidth(P);
    QVERIFY(palette >= P);
    // The palette takes the left edge and the closed strip the right one. The workspace starts
    // where the palette ends and runs on beneath the strip: its width is w - palette, with no T
    // taken off. In a 1021 wide window the strip begins at 971, yet the workspace still reaches
    // 1021.
    QCOMPARE(geometryOf(m_manager->surface(UI_Manager::PaletteSurface)), QRect(0, 0, palette, h));
    QCOMPARE(geometryOf(m_manager->surface(UI_Manager::PanelSurface)), QRect(w - T, 0, T, h));
    QCOMPARE(geometryOf(m_manager->surface(UI_Manager::WorkspaceSurface)),
             QRect(palette, 0, w - palette, h));
    QCOMPARE(geometryOf(m_manager->surface(UI_Manager::OverlaySurface)), QRect(0, 0, w, h));
    // The gesture's origin is the workspace's top left corner in the window; adding it to a canvas
    // point gives a window point, which later tests rely on.
    QCOMPARE(m_manager->workspaceView().gesture().origin(), QPoint(palette, 0));
    // Without tracking, Qt reports moves only while a button is held, and the overlay covers the
    // whole window.
    QVERIFY(m_manager->surface(UI_Manager::OverlaySurface).hasMouseTracking());
}

// Qt paints sibling widgets in the order of the parent's child list, later ones on top, so
// comparing indexes checks the stacking without showing anything. The text area has to come after
// the strip's surface, or the strip would cover it.
void TestUiManager::surfacesAreStackedInOrder()
{
    makeManager(QSize(1021, 640));
    const QObjectList children = m_host->children();
    const auto position = [&](UI_Manager::SurfaceIndex index) {
        return children.indexOf(&m_manager->surface(index));
    };
    QVERIFY(position(UI_Manager::WorkspaceSurface) < position(UI_Manager::PaletteSurface));
    QVERIFY(position(UI_Manager::PaletteSurface) < position(UI_Manager::OverlaySurface));
    QVERIFY(position(UI_Manager::OverlaySurface) < position(UI_Manager::PanelSurface));
    QVERIFY(position(UI_Manager::PanelSurface)
            < children.indexOf(&m_manager->codeBrowser().textArea()));
}

// The points are relative to the strip, not to the window. The rows go in pairs around each
// border: 49 is inside and 50 is outside, so a change from strict to inclusive comparison fails
// here.
void TestUiManager::tabHitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("inside");
    // The first tab: x from 0 to 50, y from 20 to 70, borders excluded.
    QTest::newRow("inside") << QPoint(25, 45) << true;
    QTest::newRow("near the corner") << QPoint(1, 21) << true;
    QTest::newRow("far corner") << QPoint(49, 69) << true;
    QTest::newRow("left border") << QPoint(0, 45) << false;
    QTest::newRow("top border") << QPoint(25, 20) << false;
    QTest::newRow("right border") << QPoint(50, 45) << false;
    QTest::newRow("bottom border") << QPoint(25, 70) << false;
    QTest::newRow("between tabs") << QPoint(25, 75) << false;
}

void TestUiManager::tabHitTest()
{
    QFETCH(QPoint, point);
    QFETCH(bool, inside);
    makeManager(QSize(1021, 640));
    // Pins the offset the table is built on; if the tab moved, this fails first and explains the
    // rows that would follow.
    QCOMPARE(m_manager->panels()[CodeBrowser]->tabTop(), 20);
    QCOMPARE(m_manager->panels()[CodeBrowser]->tabContains(point), inside);
}

void TestUiManager::tabsAreNamedInTheirTooltips()
{
    makeManager(QSize(1021, 640));
    // Unlike most tests this one needs a visible window, since a tooltip is a real widget placed
    // at a global position.
    m_host->show();
    Surface &strip = m_manager->surface(UI_Manager::PanelSurface);
    const QStringList names{"Код программы", "Файлы проекта", "Запуск на плате", "Терминал"};
    for (int panel = 0; panel < names.size(); ++panel) {
        // The event goes to the strip itself, so the window coordinates of tabCentre are turned
        // back into the strip's own.
        const QPoint at = tabCentre(panel) - strip.pos();
        QHelpEvent event(QEvent::ToolTip, at, strip.mapToGlobal(at));
        QApplication::sendEvent(&strip, &event);
        QTRY_COMPARE(QToolTip::text(), names.at(panel));
    }
    // Between the tabs there is nothing to name.
    const QPoint below = tabCentre(3) - strip.pos() + QPoint(0, 200);
    QHelpEvent event(QEvent::ToolTip, below, strip.mapToGlobal(below));
    QApplication::sendEvent(&strip, &event);
    // Qt hides a tooltip after a short delay, so the check polls until the text is gone instead of
    // looking once.
    QTRY_VERIFY(QToolTip::text().isEmpty());
}

void TestUiManager::tabsOpenSwitchAndClose()
{
    makeManager(QSize(1021, 640));
    const int w = 1021;
    // The cast drops the fraction, and the expected width must be cut the same way to match the
    // strip exactly.
    const int saveWidth = int(220 * ScaleFactors::current().S);

    clickTab(SaveLoad);
    QCOMPARE(m_manager->openPanelIndex(), int(SaveLoad));
    QVERIFY(m_manager->panels()[SaveLoad]->isOpen());
    QCOMPARE(m_manager->stripWidth(), saveWidth);
    QCOMPARE(m_manager->surface(UI_Manager::PanelSurface).x(), w - saveWidth);
    // The workspace already lies under the 50 pixels of the closed strip, so opening a panel takes
    // only the excess from it. A panel 220 wide would cost the workspace 170 pixels.
    const int palette = m_manager->surface(UI_Manager::PaletteSurface).width();
    QCOMPARE(m_manager->surface(UI_Manager::WorkspaceSurface).width(),
             w - palette - (saveWidth - 50));

    // Clicking another tab switches in one step: the first panel closes and the second opens, so
    // at most one is open.
    clickTab(Run);
    QCOMPARE(m_manager->openPanelIndex(), int(Run));
    QVERIFY(!m_manager->panels()[SaveLoad]->isOpen());
    QVERIFY(m_manager->panels()[Run]->isOpen());

    clickTab(Run);
    // An index of -1 means that no panel is open.
    QCOMPARE(m_manager->openPanelIndex(), -1);
    QCOMPARE(m_manager->stripWidth(), 50);
    QCOMPARE(m_manager->surface(UI_Manager::PanelSurface).x(), w - 50);

    clickTab(CodeBrowser);
    // The host is never shown here, so isVisible would be false either way; isVisibleTo tells
    // whether the area would appear if the host did.
    QVERIFY(m_manager->codeBrowser().textArea().isVisibleTo(m_host.get()));
    clickTab(CodeBrowser);
    QVERIFY(!m_manager->codeBrowser().textArea().isVisibleTo(m_host.get()));
}

// Both distances resize the panel; they differ in whether the release still counts as a click,
// which closes it. The limit lies somewhere between 8 and 15 pixels.
void TestUiManager::draggingTheOpenTabResizes_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("15 pixels: a drag") << 15 << true;
    QTest::newRow("8 pixels: also a click") << 8 << false;
}

void TestUiManager::draggingTheOpenTabResizes()
{
    QFETCH(int, distance);
    QFETCH(bool, stillOpen);
    makeManager(QSize(1021, 640));
    clickTab(SaveLoad);
    const int before = m_manager->panels()[SaveLoad]->width();
    const QPoint start = tabCentre(SaveLoad);

    press(start);
    // The panel is anchored at the right edge, so moving left widens it: from a width of 220, a
    // move by 15 gives 235, at once and before the release.
    m_manager->mouseMoved(start.x() - distance, start.y());
    QCOMPARE(m_manager->panels()[SaveLoad]->width(), before + distance);
    QCOMPARE(m_manager->stripWidth(), before + distance);
    release(start - QPoint(distance, 0));
    QCOMPARE(m_manager->panels()[SaveLoad]->isOpen(), stillOpen);
    // The new width is kept even where the release closed the panel, so it can reopen at that
    // size.
    QCOMPARE(m_manager->panels()[SaveLoad]->width(), before + distance);
}

void TestUiManager::panelWidthIsClamped()
{
    makeManager(QSize(1021, 640));
    clickTab(SaveLoad);
    const QPoint start = tabCentre(SaveLoad);
    press(start);
    // Far to the right the width stops at 90, the tab strip's 50 plus 40, and far to the left at
    // the window's 1021. Both moves belong to one press, so reaching the lower limit must not stop
    // the panel from growing again.
    m_manager->mouseMoved(start.x() + 500, start.y());
    QCOMPARE(m_manager->panels()[SaveLoad]->width(), 50 + 40);
    m_manager->mouseMoved(start.x() - 5000, start.y());
    QCOMPARE(m_manager->panels()[SaveLoad]->width(), 1021);
    release(start);
}

void TestUiManager::pressOnAClosedTabDoesNotResize()
{
    makeManager(QSize(1021, 640));
    // A closed panel keeps its own width, apart from the strip's 50, and that is what must not
    // change.
    const int before = m_manager->panels()[Run]->width();
    const QPoint start = tabCentre(Run);
    press(start);
    m_manager->mouseMoved(start.x() - 30, start.y());
    QCOMPARE(m_manager->panels()[Run]->width(), before);
    // The release comes back to the pressed point, so it is a click despite the 30 pixel excursion
    // and opens the panel.
    release(start);
    QVERIFY(m_manager->panels()[Run]->isOpen());
}

void TestUiManager::narrowWindowDoesNotCrash()
{
    makeManager(QSize(1021, 640));
    clickTab(CodeBrowser);
    m_manager->workspace().addStartHead();
    // 200 pixels is less than the palette alone needs, as P is at least 360 in the rows above, so
    // nothing is left for the workspace. It must still be at least 1 wide, even after a layout of
    // 0 by 0, with a panel open and a block to draw.
    m_manager->relayout(200, 100);
    m_manager->relayout(0, 0);
    m_manager->mouseMoved(10, 10);
    QVERIFY(m_manager->surface(UI_Manager::WorkspaceSurface).width() >= 1);
}

// The host widget owns what it shows; deleting it first, as the window does with its
// central widget, must leave the manager nothing to delete twice.
void TestUiManager::hostMayDeleteSurfacesAndPanelWidgetsFirst()
{
    makeManager(QSize(1021, 640));
    delete &m_manager->surface(UI_Manager::PanelSurface);
    delete &m_manager->surface(UI_Manager::OverlaySurface);
    delete &m_manager->codeBrowser().textArea();
    delete directChildren<QPushButton>(*m_host).constFirst();
    // Has a panel reach for its widgets after the deletions; a pointer kept to a deleted one would
    // be used here.
    m_manager->panels()[SaveLoad]->setWidgetsVisible(true);
    // Two of the four surfaces are left at this point, and the manager has to remove those and
    // only those.
    m_manager.reset();
    QVERIFY(directChildren<Surface>(*m_host).isEmpty());
}

// The opposite order to the test above: the host outlives the manager and must be left without its
// widgets. The counts are checked beforehand, so the empty lists at the end cannot pass merely
// because nothing was ever created.
void TestUiManager::managerTakesSurfacesAndPanelWidgetsAlong()
{
    makeManager(QSize(1021, 640));
    QCOMPARE(directChildren<Surface>(*m_host).size(), 4);
    QVERIFY(!directChildren<QTextEdit>(*m_host).isEmpty());
    QVERIFY(!directChildren<QPushButton>(*m_host).isEmpty());
    m_manager.reset();
    QVERIFY(directChildren<Surface>(*m_host).isEmpty());
    QVERIFY(directChildren<QTextEdit>(*m_host).isEmpty());
    QVERIFY(directChildren<QPushButton>(*m_host).isEmpty());
}

void TestUiManager::codeBrowserFollowsTheProgramAndTheBoard()
{
    makeManager(QSize(1021, 640));
    Workspace &workspace = m_manager->workspace();
    workspace.addStartHead();
    QTextEdit &text = m_manager->codeBrowser().textArea();
    // A closed panel is not kept up to date; it catches up as it opens.
    QVERIFY(text.toPlainText().isEmpty());
    // From here the panel is open, and each change below has to reach the text with no explicit
    // refresh.
    clickPanelTab(*m_manager, CodeBrowserTab);
    QVERIFY(text.toPlainText().startsWith("#define ARDUINO_UNO 1\n"));
    QVERIFY(text.toPlainText().endsWith("void loop () { }"));

    // Text put in by hand does not survive: the next change of the program replaces the whole
    // contents.
    text.insertPlainText("typed by the user");
    workspace.appendHead(TestPrograms::make(0, "ждать %n", "delay(%n);"));
    QVERIFY(text.toPlainText().startsWith("#define ARDUINO_UNO 1\n"));
    QVERIFY(!text.toPlainText().contains("typed by the user"));

    // Choosing a board is not a change to the blocks, yet it must rewrite the first line of the
    // code.
    m_manager->runPanel().boardSelector().setCurrentText("NodeMCU v3");
    QVERIFY(text.toPlainText().startsWith("#define NODEMCU_V3 1\n"));

    m_manager->workspace().library().createVariable("speed", TypeNames::Int, Qt::red);
    QVERIFY(text.toPlainText().contains("\nint speed;\n"));
}

void TestUiManager::codeBrowserLayout()
{
    makeManager(QSize(1021, 640));
    clickTab(CodeBrowser);
    const QTextEdit &text = m_manager->codeBrowser().textArea();
    QCOMPARE(text.font().family(), QString("Courier"));
    QVERIFY(text.font().fixedPitch());
    QCOMPARE(text.font().pointSize(), 10);
    const int width = int(420 * ScaleFactors::current().S);
    QCOMPARE(m_manager->stripWidth(), width);
    const QPoint strip = m_manager->surface(UI_Manager::PanelSurface).pos();
    // The text area is a child of the host, so the strip's position is part of its rectangle. It
    // begins after the 50 pixel tab column with a margin of 2 on every side: a panel 420 wide
    // leaves 420 - 50 - 4 = 366, and the height is 636.
    QCOMPARE(text.geometry(), QRect(strip.x() + 50 + 2, strip.y() + 2, width - 50 - 4, 640 - 4));
}

// No operation asks for the window to be drawn: what changes the program, from anywhere,
// is on the canvas as soon as the operation ends.
void TestUiManager::workspaceIsDrawnAsTheProgramReports()
{
    makeManager(QSize(1021, 640));
    Workspace &workspace = m_manager->workspace();
    const QColor orange(232, 144, 70);
    // Copies the canvas on every call, so each check sees the latest drawing. Positions are canvas
    // coordinates, without the palette's width.
    const auto pixel = [this](const QPoint &at) {
        return m_manager->surface(UI_Manager::WorkspaceSurface).canvas().toImage().pixelColor(at);
    };
    // A function header: it runs, so it is drawn in its full colour.
    StackPtr wait = TestPrograms::make(Block::FunctionHeader, "void:ждать", "wait()");
    wait->x = 100;
    wait->y = 100;
    // The workspace takes over the stack here; the returned pointer is only borrowed and stays
    // usable while the workspace holds the block.
    Block *block = workspace.appendHead(std::move(wait));
    // Fixed before the move, so the same point can show first the block and then the bare
    // background. It lies 5 pixels in from the left edge, clear of the outline that is checked at
    // block->x itself.
    const QPoint inside(block->x + 5, block->y + block->height / 2);
    QCOMPARE(pixel(inside), orange);

    workspace.moveHeads(QPoint(0, 200));
    QCOMPARE(pixel(inside), preferences().backgroundColor);
    QCOMPARE(pixel(inside + QPoint(0, 200)), orange);

    // The outline point is worked out anew from the block, whose y has grown by 200 since the
    // first check.
    workspace.markProblems({Problem{block, Problem::Kind::Error, "wrong"}});
    QCOMPARE(pixel(QPoint(block->x, block->y + block->height / 2)), BlockPainter::errorOutline);
}

void TestUiManager::draggedStackIsDrawnOnTheOverlayOnly()
{
    makeManager(QSize(1021, 640));
    Workspace &workspace = m_manager->workspace();
    workspace.addStartHead();
    Block *start = workspace.findStartHead();
    // Both points below are stored by value, so they stay put when the drag changes the block's
    // position.
    m_manager->workspaceView().paintWorkspace();
    // A point inside the Start block, on the canvas and on the overlay.
    const QPoint onCanvas(start->x + 5, start->y + start->height / 2);
    const QPoint onOverlay = onCanvas + m_manager->workspaceView().gesture().origin();
    const QColor background = preferences().backgroundColor;
    const auto canvasPixel = [&] {
        return m_manager->surface(UI_Manager::WorkspaceSurface)
                .canvas()
                .toImage()
                .pixelColor(onCanvas);
    };
    const auto overlayPixel = [&] {
        return m_manager->surface(UI_Manager::OverlaySurface)
                .canvas()
                .toImage()
                .pixelColor(onOverlay);
    };
    QCOMPARE(canvasPixel(), QColor(216, 121, 93));
    // The overlay lies above the workspace, so where nothing is carried it must be fully
    // transparent.
    QCOMPARE(overlayPixel().alpha(), 0);

    // Carried, the block is drawn on the overlay only.
    QMouseEvent press(QEvent::MouseButtonPress, onOverlay, Qt::LeftButton, Qt::LeftButton, {});
    m_manager->mousePressed(&press);
    // One pixel is enough to lift the block, and small enough that the point, 5 pixels inside the
    // edge, still falls within it at its new place.
    m_manager->mouseMoved(onOverlay.x() + 1, onOverlay.y());
    QCOMPARE(canvasPixel(), background);
    QCOMPARE(overlayPixel(), QColor(216, 121, 93));
}

void TestUiManager::tabsStayDrawnAfterTheWindowIsLaidOut()
{
    // The strip is shown at the label's next paint, which comes after the layout: what
    // the layout draws must still be on the canvas then.
    makeManager(QSize(1021, 640));
    // A size different from the first forces a new layout, and no paint event is processed before
    // the canvas is read.
    m_manager->relayout(1100, 700);
    Surface &strip = m_manager->surface(UI_Manager::PanelSurface);
    // One copy serves all tabs. An alpha above 0 at a tab's centre shows that something was drawn
    // there, whatever its colour.
    const QImage shown = strip.canvas().toImage();
    for (int panel = 0; panel < int(m_manager->panels().size()); ++panel)
        QVERIFY(shown.pixelColor(tabCentre(panel) - strip.pos()).alpha() > 0);
}

// Two notches give 45 and not 2 * 22 = 44, so the fraction must be dropped after multiplying, not
// per notch. The values fit 22.5 pixels a notch cut toward zero: 1 gives 22, -1 gives -22.
void TestUiManager::wheelMovesTheStacks_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("moved");
    QTest::newRow("one notch away") << 1 << 22;
    QTest::newRow("two notches") << 2 << 45;
    QTest::newRow("one notch back") << -1 << -22;
    QTest::newRow("less than a notch") << 0 << 0;
}

void TestUiManager::wheelMovesTheStacks()
{
    QFETCH(int, steps);
    QFETCH(int, moved);
    makeManager(QSize(1021, 640));
    m_manager->workspace().addStartHead();
    Block *start = m_manager->workspace().findStartHead();

    // The manager judges what the wheel is over by the last reported mouse position. Before any
    // move there is none over the workspace, so the first turn leaves the block at 100; after the
    // move to (600, 300) the same turn shifts it.
    m_manager->wheelTurned(steps);
    QCOMPARE(start->y, 100);
    m_manager->mouseMoved(600, 300);
    m_manager->wheelTurned(steps);
    QCOMPARE(start->y, 100 + moved);
}

void TestUiManager::clicksOnTabsAndPanelsKeepTheSelection()
{
    makeManager(QSize(1021, 640));
    Workspace &workspace = m_manager->workspace();
    StackPtr wait = TestPrograms::make(Block::Call, "void:ждать", "delay(1);");
    wait->x = 100;
    wait->y = 100;
    Block *block = workspace.appendHead(std::move(wait));
    m_manager->workspaceView().paintWorkspace();
    // A frame drawn around the block selects it.
    const QPoint origin = m_manager->workspaceView().gesture().origin();
    // The press must land on empty workspace, or it would pick up a block. The frame runs from
    // (80, 80) to (300, 200) on the canvas and so surrounds the block placed at (100, 100).
    press(origin + QPoint(80, 80));
    m_manager->mouseMoved(origin.x() + 300, origin.y() + 200);
    release(origin + QPoint(300, 200));
    QCOMPARE(workspace.selectedBlocks(), QList<Block *>{block});

    clickTab(SaveLoad);
    QVERIFY(m_manager->panels()[SaveLoad]->isOpen());
    // Opening a panel is a press and release outside the block; it must not be taken for a click
    // on empty workspace, which clears the selection.
    QCOMPARE(workspace.selectedBlocks(), QList<Block *>{block});
    // The open panel's body, where it has no widget.
    const Surface &strip = m_manager->surface(UI_Manager::PanelSurface);
    const QPoint body = strip.pos() + QPoint(ScaleFactors::current().T + 10, strip.height() - 10);
    // The point is to the right of the tab column and 10 pixels above the strip's bottom, measured
    // while the panel is open.
    press(body);
    release(body);
    QCOMPARE(workspace.selectedBlocks(), QList<Block *>{block});
    clickTab(SaveLoad);
    QVERIFY(!m_manager->panels()[SaveLoad]->isOpen());
    QCOMPARE(workspace.selectedBlocks(), QList<Block *>{block});

    // A click on the empty workspace beside the strip still ends the selection.
    const QPoint beside = strip.pos() - QPoint(10, -300);
    // Subtracting (10, -300) goes left and down. The strip is closed again and starts at 971, so
    // the click lands at (961, 300), on the workspace.
    press(beside);
    release(beside);
    QVERIFY(workspace.selectedBlocks().isEmpty());
}

// Creates the QApplication that widgets need before running the slots. The moc output is included
// afterwards because a Q_OBJECT class defined in a source file has its meta-object code compiled
// with that file.
QTEST_MAIN(TestUiManager)
#include "tst_ui_manager.moc"
