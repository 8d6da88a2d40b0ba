/*
 * Drives the whole window through WindowDriver and checks that dragging, selecting, breakpoints,
 * slot editing and saving work alike at any tested zoom, and that the zoom itself moves by fixed
 * steps between its limits. Positions given to place(), dragAt() and clickAt() are in workspace
 * units; onWindow() turns them into window points where a test needs those. Every test begins at
 * 100 % in a new session with a new window, made by init() in that order. The data functions
 * supply the zooms and steps.
 */
#include "base/app/Preferences.h"
#include "base/debugger/BlockDebugger.h"
#include "base/project/SketchWriter.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/blocks/ArgLineEdit.h"
#include "gui/blocks/BlockMetrics.h"
#include "gui/core/Surface.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/TestPrograms.h"
#include "support/WindowDriver.h"
#include "support/WindowTestSession.h"

#include <QtTest>

using namespace TestPrograms;

namespace {

StackPtr statement()
{
    return make(Block::Call, "void:Включить вывод на экран", "Serial.begin(9600)");
}

// The %n in the label gives this block one argument, the slot that the editor test clicks.
StackPtr wait()
{
    return make(Block::Call, "void:Подождать %n секунд", "delay(%n * 1000)");
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dropLandsWhereItWouldUnzoomed_data();
    void dropLandsWhereItWouldUnzoomed();
    void rubberBandSelectsAtTheZoom();
    void clickBesideABlockSetsItsBreakpointAtTheZoom_data();
    void clickBesideABlockSetsItsBreakpointAtTheZoom();
    void slotEditorCoversItsSlotAtTheZoom_data();
    void slotEditorCoversItsSlotAtTheZoom();
    void wheelKeepsTheSpotUnderThePointer_data();
    void wheelKeepsTheSpotUnderThePointer();
    void zoomStaysWithinItsLimits();
    void zoomGoesByTheKnownSteps_data();
    void zoomGoesByTheKnownSteps();
    void keysGoThroughEveryStep();
    void touchpadZoomsBetweenTheSteps();
    void projectFileDoesNotDependOnTheZoom();
    void zoomIsRemembered();

private:
    WorkspaceView &view() const { return m_window->manager().workspaceView(); }
    void zoomTo(double zoom) { view().zoomTo(zoom, m_window->gesture().origin()); }
    QPoint onOverlay(const QPoint &window) const
    {
        // toWorkspace() takes points relative to the overlay surface, so the surface's position in
        // the window is subtracted first.
        return window - m_window->manager().surface(UI_Manager::OverlaySurface).pos();
    }

    std::unique_ptr<WindowTestSession> m_session;
    // Declared after m_session and therefore destroyed before it, just as cleanup() drops the
    // window while the session is still there.
    std::unique_ptr<WindowDriver> m_window;
};

void TestZoom::init()
{
    // Assigning the result of make_unique alone would build the new session before the old one is
    // destroyed, so the reset has to be a step of its own.
    m_session.reset(); // the previous home restores HOME before the next one sets it
    m_session = std::make_unique<WindowTestSession>();
    m_window = std::make_unique<WindowDriver>();
}

void TestZoom::cleanup()
{
    m_window.reset();
}

void TestZoom::dropLandsWhereItWouldUnzoomed_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("distance");
    QTest::addColumn<bool>("snaps");
    // The distances are in workspace units, not pixels: 18 joins and 22 does not, whether the
    // stacks are drawn at half or at double size.
    for (const double zoom : {0.5, 1.0, 2.0}) {
        const QByteArray percent = QByteArray::number(int(zoom * 100)) + " %, ";
        QTest::newRow(percent + "18 units below") << zoom << 18 << true;
        QTest::newRow(percent + "22 units below") << zoom << 22 << false;
    }
}

void TestZoom::dropLandsWhereItWouldUnzoomed()
{
    QFETCH(double, zoom);
    QFETCH(int, distance);
    QFETCH(bool, snaps);
    zoomTo(zoom);
    Block *target = m_window->place(statement(), QPoint(100, 100));
    Block *moving = m_window->place(statement(), QPoint(400, 400));
    // Grips and goals on whole pixels at every zoom: at 50 % a pixel is two units.
    const QPoint grip(4, 6);
    const int bottom = target->y + target->height;
    // Rounds an odd sum up to the next even unit. With the bottom at 125 and a distance of 18, the
    // sum 143 becomes 144, so a distance grows by 1 at most and stays on its side of the snapping
    // limit.
    const QPoint goal(target->x, bottom + distance + (bottom + distance) % 2);
    // The same grip is added to both ends, so the block moves by exactly goal minus (400, 400).
    m_window->dragAt(QPoint(400, 400) + grip, goal + grip);

    QCOMPARE(target->next == moving, snaps);
    // A joined block is no longer a head of its own, which leaves one head instead of two.
    QCOMPARE(m_window->workspace().heads().size(), size_t(snaps ? 1 : 2));
    if (!snaps)
        QCOMPARE(QPoint(moving->x, moving->y), goal);
}

void TestZoom::rubberBandSelectsAtTheZoom()
{
    zoomTo(2);
    Block *inside = m_window->place(statement(), QPoint(100, 100));
    Block *outside = m_window->place(statement(), QPoint(100, 300));
    // The band covers y from 90 to 200: the block at 100 falls inside, the one at 300 stays out.
    m_window->dragAt(QPoint(90, 90), QPoint(400, 200));
    QVERIFY(inside->selected);
    QVERIFY(!outside->selected);
}

void TestZoom::clickBesideABlockSetsItsBreakpointAtTheZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("50 %") << 0.5;
    QTest::newRow("200 %") << 2.0;
}

void TestZoom::clickBesideABlockSetsItsBreakpointAtTheZoom()
{
    QFETCH(double, zoom);
    zoomTo(zoom);
    Block *block = m_window->place(statement(), QPoint(100, 100));
    // Six units to the left of the block, so the click lands beside it and not on it.
    m_window->clickAt(QPoint(block->x - 6, block->y + 6));
    QCOMPARE(m_window->manager().debugger().breakpoints(), QSet<const Block *>{block});
}

void TestZoom::slotEditorCoversItsSlotAtTheZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("editorScale");
    QTest::newRow("200 %") << 2.0 << 2.0;
    QTest::newRow("130 %") << 1.3 << 1.3;
    // Below 100 % a field has no room for its text: it stays at 100 %.
    QTest::newRow("50 %") << 0.5 << 1.0;
}

void TestZoom::slotEditorCoversItsSlotAtTheZoom()
{
    QFETCH(double, zoom);
    QFETCH(double, editorScale);
    // A widget reports isVisible() only when its window is shown, so the check on the editor below
    // needs this.
    m_window->host().show();
    zoomTo(zoom);
    Block *block = m_window->place(wait(), QPoint(100, 100));
    const Block *slot = block->getArg(0);
    m_window->clickAt(QPoint(slot->x + 2, slot->y + 2));
    ArgLineEdit &editor = *view().slotEditor();
    QVERIFY(editor.isVisible());
    // The corner follows the real zoom, while size and font follow editorScale. The two differ at
    // 50 %, where the editor keeps its full size.
    const QPoint corner = m_window->onWindow(QPoint(slot->x, slot->y));
    const QSize size = BlockMetrics::scaled(QSize(slot->width, slot->height), editorScale);
    QCOMPARE(editor.geometry(), QRect(corner, size));
    QCOMPARE(editor.font().pointSizeF(),
             BlockMetrics::current().editFont.pointSizeF() * editorScale);

    QTest::keyClicks(&editor, "1234");
    // The slot takes over the text while it is being typed, without Enter or a loss of focus, and
    // the editor is resized to fit it.
    QCOMPARE(slot->lineEditText, QString("1234"));
    QCOMPARE(editor.size(),
             BlockMetrics::scaled(BlockMetrics::current().slotSizeFor("1234"), editorScale));
    // Scrolling carries the editor with its slot.
    view().scrollBy(3);
    m_window->paint();
    QCOMPARE(editor.pos(), m_window->onWindow(QPoint(slot->x, slot->y)));
}

void TestZoom::wheelKeepsTheSpotUnderThePointer_data()
{
    QTest::addColumn<double>("steps");
    QTest::newRow("in") << 1.0;
    QTest::newRow("out") << -1.0;
    QTest::newRow("a touchpad's fraction") << 0.3;
    // Five steps lead from 100 % through 110, 125, 150 and 175 to 200 %, so the five steps back
    // end at exactly 100 % again.
    QTest::newRow("to the largest") << 5.0;
}

void TestZoom::wheelKeepsTheSpotUnderThePointer()
{
    QFETCH(double, steps);
    Block *head = m_window->place(statement(), QPoint(300, 200));
    const QPoint pointer = m_window->onWindow(QPoint(310, 205));
    m_window->move(pointer);
    // The spot of the block under the pointer.
    const auto spot
            = [&] { return view().toWorkspace(onOverlay(pointer)) - QPoint(head->x, head->y); };
    // Measured from the head, the spot starts near (10, 5). This way the test holds whether
    // zooming shifts the view or the stacks.
    const QPoint before = spot();
    m_window->manager().zoomAt(steps, pointer);
    QVERIFY(view().zoom() != 1);
    const QPoint after = spot();
    // Workspace points are whole numbers, so rounding may shift the spot a little; up to 2 units
    // in x and y together are allowed.
    QVERIFY2((after - before).manhattanLength() <= 2,
             qPrintable(QString("%1,%2 became %3,%4")
                                .arg(before.x())
                                .arg(before.y())
                                .arg(after.x())
                                .arg(after.y())));
    // Zooming back comes back to where the stacks stood.
    m_window->manager().zoomAt(-steps, pointer);
    QCOMPARE(view().zoom(), 1.0);
    QCOMPARE(QPoint(head->x, head->y), QPoint(300, 200));
}

void TestZoom::zoomStaysWithinItsLimits()
{
    // Far more steps than needed: five reach the largest zoom from 100 %, and nine lead from there
    // to the smallest. The rest must change nothing.
    for (int i = 0; i < 30; ++i)
        m_window->manager().zoomBy(1);
    QCOMPARE(view().zoom(), WorkspaceView::maxZoom);
    for (int i = 0; i < 30; ++i)
        m_window->manager().zoomBy(-1);
    QCOMPARE(view().zoom(), WorkspaceView::minZoom);
    m_window->manager().resetZoom();
    QCOMPARE(view().zoom(), 1.0);
}

void TestZoom::zoomGoesByTheKnownSteps_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("steps");
    QTest::addColumn<double>("to");
    QTest::newRow("in from 100 %") << 1.0 << 1.0 << 1.1;
    QTest::newRow("three in from 100 %") << 1.0 << 3.0 << 1.5;
    QTest::newRow("out from 100 %") << 1.0 << -1.0 << 0.9;
    // Goes through 90 and 75 to 67 %.
    QTest::newRow("three out from 100 %") << 1.0 << -3.0 << 0.67;
    QTest::newRow("in from 67 %") << 0.67 << 1.0 << 0.75;
    // A zoom of the former steps of a tenth, or one a touchpad left.
    QTest::newRow("in from between two steps") << 1.21 << 1.0 << 1.25;
    QTest::newRow("out from between two steps") << 1.21 << -1.0 << 1.1;
    // 1.496 is close enough to 1.5 to count as standing on that step, so the next one in is 1.75
    // and not a barely visible move to 1.5.
    QTest::newRow("in from just below a step") << 1.496 << 1.0 << 1.75;
    QTest::newRow("in at the largest") << 2.0 << 1.0 << 2.0;
    QTest::newRow("out at the smallest") << 0.5 << -1.0 << 0.5;
    // Steps beyond the end of the list stop at the smallest zoom.
    QTest::newRow("far out") << 1.75 << -20.0 << 0.5;
}

void TestZoom::zoomGoesByTheKnownSteps()
{
    QFETCH(double, from);
    QFETCH(double, steps);
    QFETCH(double, to);
    zoomTo(from);
    m_window->manager().zoomBy(steps);
    QCOMPARE(view().zoom(), to);
    // The wheel's whole turns go by the same steps.
    zoomTo(from);
    // zoomBy() and zoomAt() have to agree on whole steps, so the same row is run through both from
    // the same start.
    m_window->manager().zoomAt(steps, m_window->onWindow(QPoint(200, 200)));
    QCOMPARE(view().zoom(), to);
}

void TestZoom::keysGoThroughEveryStep()
{
    zoomTo(WorkspaceView::minZoom);
    // Rounded, not cut off, because a product such as 0.67 * 100 need not be exactly whole.
    QList<int> percents{qRound(view().zoom() * 100)};
    for (int i = 0; i < 10; ++i) {
        m_window->manager().zoomBy(1);
        percents.append(qRound(view().zoom() * 100));
    }
    // Eleven values from ten steps: nine reach 200 %, and the last one stays there.
    QCOMPARE(percents, (QList<int>{50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 200}));
}

void TestZoom::touchpadZoomsBetweenTheSteps()
{
    const QPoint pointer = m_window->onWindow(QPoint(200, 200));
    m_window->manager().zoomAt(0.5, pointer);
    const double between = view().zoom();
    // Half a step from 100 % has to land strictly between that step and the next at 110 %.
    QVERIFY(between > 1.02 && between < 1.1);
    m_window->manager().zoomAt(0.5, pointer);
    QVERIFY(view().zoom() > between && view().zoom() < 1.25);
    // From there the keys go on to the next step in their direction.
    m_window->manager().zoomBy(1);
    QCOMPARE(view().zoom(), 1.25);
    // A quarter step back from 125 % stops above 110 %, so the whole step out that follows ends on
    // 110 %.
    m_window->manager().zoomAt(-0.25, pointer);
    m_window->manager().zoomBy(-1);
    QCOMPARE(view().zoom(), 1.1);
}

void TestZoom::projectFileDoesNotDependOnTheZoom()
{
    Block *head = m_window->place(statement(), QPoint(120, 80));
    hang(head, wait());
    // Painted before each of the two texts is taken, so the zoom is the only thing that differs
    // between them.
    m_window->paint();
    const QByteArray unzoomed = SketchWriter::projectText(m_window->workspace());
    zoomTo(2);
    m_window->paint();
    QCOMPARE(SketchWriter::projectText(m_window->workspace()), unzoomed);
}

void TestZoom::zoomIsRemembered()
{
    m_window->manager().zoomBy(2);
    const double zoom = view().zoom();
    // Two steps in from 100 % give 125 %. The check makes sure the rest is not passed by a zoom
    // that never changed.
    QVERIFY(zoom > 1.2);
    QCOMPARE(preferences().workspaceZoom, zoom);
    // The old window has to go before the new one is built, while the session stays, so the second
    // window starts from the preferences the first one left.
    m_window.reset();
    m_window = std::make_unique<WindowDriver>();
    QCOMPARE(view().zoom(), zoom);
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
