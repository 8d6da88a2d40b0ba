/*
 * Carries blocks to points between two possible places and checks which one the drop takes, what
 * is painted on the way, and how loose stacks are shown and announced. `placeProgram` builds a
 * fixed program and records its blocks under names; the data tables use these names, and
 * `connectorOf` and `placeNamed` turn them into points and expected targets. Colours are read back
 * from the painted surfaces through `pixel`. The named blocks belong to the window's workspace, so
 * the names are dropped together with the window.
 */
#include "base/app/Preferences.h"
#include "base/workspace/Snapping.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "gui/core/Surface.h"
#include "gui/workspace/DropMarker.h"
#include "gui/workspace/WorkspaceView.h"
#include "support/TestPrograms.h"
#include "support/WindowDriver.h"
#include "support/WindowTestSession.h"

#include <QToolButton>
#include <QtTest>

using namespace TestPrograms;

namespace {

StackPtr statement()
{
    return make(Block::Call, "void:Включить вывод на экран", "Serial.begin(9600)");
}

// A point inside a block, clear of its slots.
QPoint grip(const Block *block)
{
    return QPoint(block->x + 4, block->y + block->height / 2);
}

// Allows a difference of up to 39 in red, green and blue separately. A red of 200 passes for 232,
// but 192 does not, being 40 away.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40
           && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

// Where a carried block goes when it is dropped between places that are all within reach,
// the marker that shows that place before the release, and what a stack that runs
// nowhere looks like and is told.
class TestDropPlaces : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void dropTakesTheNearestPlace_data();
    void dropTakesTheNearestPlace();
    void noMarkerWhereADropOnlyMovesTheStack_data();
    void noMarkerWhereADropOnlyMovesTheStack();
    void looseStatementsAreDrawnFaded_data();
    void looseStatementsAreDrawnFaded();
    void dropJustShortOfAStackIsToldOnce_data();
    void dropJustShortOfAStackIsToldOnce();

private:
    // Places the program the table names its blocks in.
    void placeProgram();
    // The connector of the place named `name`.
    QPoint connectorOf(const QString &name) const;
    // The place as the gesture reports it: a block together with a mode, which is either below the
    // block or one of its slots.
    Snapping::Target placeNamed(const QString &name) const;
    // The colour at a workspace point on one of the surfaces.
    QColor pixel(UI_Manager::SurfaceIndex surface, const QPointF &local) const;

    // Comes before the window, so that the window is destroyed first.
    std::unique_ptr<WindowTestSession> m_session;
    std::unique_ptr<WindowDriver> m_window;
    // Does not own the blocks; the pointers are good while the window of the current test exists.
    QHash<QString, Block *> m_blocks;
};

void TestDropPlaces::init()
{
    // Ends the previous session before the next one is constructed; assignment alone would let the
    // two overlap.
    m_session.reset();
    m_session = std::make_unique<WindowTestSession>();
    // Wide enough to show the whole program at 200 %.
    m_window = std::make_unique<WindowDriver>(QSize(1600, 1000));
}

void TestDropPlaces::cleanup()
{
    m_window.reset();
    // The pointers must not be carried over into the next test, whose window has its own blocks.
    m_blocks.clear();
}

void TestDropPlaces::placeProgram()
{
    // A statement over an if/else with a statement in each branch.
    StackPtr first = statement();
    StackPtr choice = make(Block::IfElse, "void:Если %bool то:", "if(%b) {");
    Block *ifElse = choice.get();
    // Taken before anything is hung into the first branch. Right after `make` the bar is the next
    // link, but afterwards the statement is.
    Block *elseBar = ifElse->next;
    // "then" names the statement in the first branch, while "else" names the bar itself, so a drop
    // below "else" goes to the start of the second branch.
    m_blocks["then"] = hang(ifElse, statement());
    m_blocks["else"] = elseBar;
    m_blocks["in else"] = hang(elseBar, statement());
    hang(first.get(), std::move(choice));
    m_window->place(std::move(first), QPoint(40, 40));

    // An if holding an inner if/else.
    StackPtr outer = make(Block::If, "void:Если %bool то:", "if(%b) {");
    StackPtr innerOwned = make(Block::IfElse, "void:Если %bool то:", "if(%b) {");
    Block *inner = innerOwned.get();
    Block *innerElse = inner->next;
    hang(inner, statement());
    m_blocks["inner else branch"] = hang(innerElse, statement());
    // The closing bar of the inner block. A drop below it stays inside the outer if but comes
    // after the inner if/else.
    m_blocks["inner end"] = inner->endOfCompound();
    hang(outer.get(), std::move(innerOwned));
    m_window->place(std::move(outer), QPoint(300, 40));

    // Two statements with a slot each, one under the other.
    StackPtr waits = make(Block::Call, "void:Подождать %n секунд", "delay(%n * 1000)");
    // `hang` returns the lower block, which is stored while `waits` still owns the stack; the
    // upper one is recorded when it is placed.
    m_blocks["wait 2"]
            = hang(waits.get(), make(Block::Call, "void:Подождать %n секунд", "delay(%n * 1000)"));
    m_blocks["wait 1"] = m_window->place(std::move(waits), QPoint(40, 300));
    m_blocks["statement"] = m_window->place(statement(), QPoint(300, 300));
    m_blocks["value"] = m_window->place(variable("int:x"), QPoint(300, 400));
}

QPoint TestDropPlaces::connectorOf(const QString &name) const
{
    // The prefix is 8 characters long, so "slot of wait 2" leaves "wait 2". A name that
    // `placeProgram` did not record gives a null pointer here, so the tables have to keep to its
    // names.
    if (name.startsWith("slot of "))
        return m_blocks[name.mid(8)]->getArg(0)->view.topPoint;
    return m_blocks[name]->view.bottomPoint;
}

Snapping::Target TestDropPlaces::placeNamed(const QString &name) const
{
    // Reads names by the same rule as `connectorOf`, so the point aimed at and the expected target
    // belong to the same place.
    if (name.startsWith("slot of "))
        return {m_blocks[name.mid(8)], Snapping::FirstSlot};
    return {m_blocks[name], Snapping::Below};
}

QColor TestDropPlaces::pixel(UI_Manager::SurfaceIndex surface, const QPointF &local) const
{
    const UI_Manager &manager = m_window->manager();
    Surface &shown = manager.surface(surface);
    // The gesture converts to overlay coordinates. The difference between the surfaces' positions
    // then leads to the surface asked for.
    const QPointF onOverlay = m_window->gesture().toSurface(local);
    const QPointF onSurface
            = onOverlay - QPointF(shown.pos() - manager.surface(UI_Manager::OverlaySurface).pos());
    // Rounding down finds the pixel that contains the point: (110.6, 50.2) is read at (110, 50).
    return shown.canvas().toImage().pixelColor(qFloor(onSurface.x()), qFloor(onSurface.y()));
}

void TestDropPlaces::dropTakesTheNearestPlace_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("carried");
    QTest::addColumn<QString>("aimedAt");
    QTest::addColumn<QString>("alsoInReach");
    // How far from the aimed place towards the other the carried connector comes.
    QTest::addColumn<double>("towardsTheOther");
    // The four cases are repeated at three zoom levels, which makes 12 rows.
    for (const double zoom : {0.5, 1.0, 2.0}) {
        const QByteArray percent = QByteArray::number(int(zoom * 100)) + " %: ";
        // The last column is a share of the way to the other place. It stays below 0.5 in these
        // rows, so the aimed place is the nearer one.
        QTest::newRow(percent + "3 units from the start of иначе") << zoom << "statement"
                                                                   << "else"
                                                                   << "then" << 0.15;
        QTest::newRow(percent + "nearer the end of то") << zoom << "statement"
                                                        << "then"
                                                        << "else" << 0.3;
        QTest::newRow(percent + "just under an inner if/else") << zoom << "statement"
                                                               << "inner end"
                                                               << "inner else branch" << 0.3;
        QTest::newRow(percent + "nearer the slot of the lower block") << zoom << "value"
                                                                      << "slot of wait 2"
                                                                      << "slot of wait 1" << 0.4;
    }
}

void TestDropPlaces::dropTakesTheNearestPlace()
{
    QFETCH(double, zoom);
    QFETCH(QString, carried);
    QFETCH(QString, aimedAt);
    QFETCH(QString, alsoInReach);
    QFETCH(double, towardsTheOther);
    m_window->manager().workspaceView().zoomTo(zoom, m_window->gesture().origin());
    placeProgram();
    Block *moving = m_blocks[carried];
    const QPoint aimed = connectorOf(aimedAt);
    const QPoint other = connectorOf(alsoInReach);
    // With connectors at y = 100 and y = 80 and a share of 0.3, the goal is y = 94: 6 from the
    // aimed place and 14 from the other.
    const QPoint goal = aimed + ((other - aimed) * towardsTheOther);
    // Both places are within reach, the aimed one by far the nearer, whatever the rounding
    // of the pointer to pixels.
    const double toTheOther = std::sqrt(double(Snapping::squaredLength(goal - other)));
    // The 2 pixels to spare cover rounding. If the other place were out of reach, there would be
    // no choice to test.
    QVERIFY2(toTheOther + 2 < m_window->gesture().snapRadius(),
             qPrintable(QString::number(toTheOther)));

    const QPoint from = grip(moving);
    // Moves the pointer by the distance from the block's top connector to the goal, so that the
    // connector ends there wherever the grip is.
    const QPoint to = from + goal - moving->view.topPoint;
    m_window->pressAt(from);
    // Four equal steps, the last of which is exactly `to`, so the place read next is the one for
    // the release point.
    for (int i = 1; i <= 4; ++i)
        m_window->moveAt(from + (to - from) * i / 4);
    // Before the release, the marker shows the place the drop will take.
    const Snapping::Target place = m_window->gesture().dropPlace();
    QCOMPARE(place.block, placeNamed(aimedAt).block);
    QCOMPARE(place.mode, placeNamed(aimedAt).mode);
    // A marker built from the same place and block tells where on the overlay the colour has to be
    // looked for.
    const DropMarker marker(place, moving);
    const QRect area = marker.area();
    // A frame is hollow, so its colour is read in the middle of its top edge, half a frame width
    // down. A filled marker is read at its centre.
    const QPointF onMarker = marker.isFrame() ? QPointF(area.center().x(),
                                                        area.top() + DropMarker::frameWidth / 2.0)
                                              : QRectF(area).center();
    // Over the carried block, which may hide the place.
    const QColor shown = pixel(UI_Manager::OverlaySurface, onMarker);
    QVERIFY2(near(shown, DropMarker::colour), qPrintable(shown.name()));

    m_window->releaseAt(to);
    // Modes from `FirstSlot` upwards stand for slots, and the difference is the slot's index;
    // otherwise the block has to hang below the target.
    if (place.mode >= Snapping::FirstSlot)
        QCOMPARE(place.block->getArg(place.mode - Snapping::FirstSlot), moving);
    else
        QCOMPARE(place.block->next, moving);
    // The place is forgotten after the release, so no marker is left behind.
    QVERIFY(!m_window->gesture().dropPlace());
}

void TestDropPlaces::noMarkerWhereADropOnlyMovesTheStack_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("carried in open space") << "statement" << QPoint(200, 120);
    // A move by (6, 6) is about 8 pixels long, too short to take the statement out of its stack.
    QTest::newRow("still in its stack") << "then" << QPoint(6, 6);
    QTest::newRow("beyond reach") << "statement" << QPoint(-240, -80);
}

void TestDropPlaces::noMarkerWhereADropOnlyMovesTheStack()
{
    QFETCH(QString, taken);
    QFETCH(QPoint, moved);
    placeProgram();
    const QPoint from = grip(m_blocks[taken]);
    m_window->pressAt(from);
    // Goes halfway first, then to the end. The check comes before the release, while a marker
    // could still be shown.
    m_window->moveAt(from + moved / 2);
    m_window->moveAt(from + moved);
    QVERIFY(!m_window->gesture().dropPlace());
    m_window->releaseAt(from + moved);
}

void TestDropPlaces::looseStatementsAreDrawnFaded_data()
{
    QTest::addColumn<int>("headType");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<bool>("faded");
    QTest::newRow("statements alone") << int(Block::Call) << "void:Включить вывод на экран" << true;
    QTest::newRow("under Start") << int(Block::StartHead) << "void: Старт      " << false;
    QTest::newRow("under a function") << int(Block::FunctionHeader) << "void:помахать" << false;
    QTest::newRow("a value alone") << int(Block::VariableBlock) << "int:x" << false;
}

void TestDropPlaces::looseStatementsAreDrawnFaded()
{
    QFETCH(int, headType);
    QFETCH(QString, signature);
    QFETCH(bool, faded);
    StackPtr head = make(headType, signature, "x");
    // A value has nothing hung below it; the other heads get a statement so that there is a stack
    // to judge.
    if (headType != Block::VariableBlock)
        hang(head->lastInChain(), statement());
    Block *placed = m_window->place(std::move(head), QPoint(100, 100));
    QCOMPARE(Workspace::isLooseStatements(placed), faded);
    // Beside the label, where the block shows its colour.
    const QColor colour = pixel(UI_Manager::WorkspaceSurface,
                                QPointF(placed->x + 3, placed->y + placed->height / 2));
    const QColor full(232, 144, 70);
    const QColor background = preferences().backgroundColor;
    // A faded block has to differ clearly from the full colour, not just slightly.
    QCOMPARE(near(colour, full), !faded);
    if (faded) {
        // The red lies strictly between block and background, which rules out both an unfaded
        // block and an invisible one.
        QVERIFY(colour.red() < full.red() && colour.red() > background.red());
        // The expected colour is 45 % block and 55 % background. With a background red of 40, red
        // comes to 0.45 * 232 + 0.55 * 40, about 126.
        QVERIFY2(near(colour,
                      QColor::fromRgbF(0.45 * full.redF() + 0.55 * background.redF(),
                                       0.45 * full.greenF() + 0.55 * background.greenF(),
                                       0.45 * full.blueF() + 0.55 * background.blueF())),
                 qPrintable(colour.name()));
    }
}

void TestDropPlaces::dropJustShortOfAStackIsToldOnce_data()
{
    QTest::addColumn<int>("below");
    QTest::addColumn<bool>("joins");
    QTest::addColumn<bool>("told");
    // The three distances stand for joining, for a near miss that is worth a notice, and for a
    // drop too far away to be meant for the stack.
    QTest::newRow("within reach") << 12 << true << false;
    QTest::newRow("just short") << 26 << false << true;
    QTest::newRow("well away") << 80 << false << false;
}

void TestDropPlaces::dropJustShortOfAStackIsToldOnce()
{
    QFETCH(int, below);
    QFETCH(bool, joins);
    QFETCH(bool, told);
    m_window->workspace().addStartHead();
    Block *start = m_window->workspace().findStartHead();
    m_window->paint();
    const WorkspaceNotice &notice = m_window->manager().workspaceView().notice();
    for (int time = 0; time < 2; ++time) {
        Block *moving = m_window->place(statement(), QPoint(400, 400 + 100 * time));
        // Worked out again in the second pass, because a block that joined in the first is now the
        // last of the chain.
        const QPoint goal(start->lastInChain()->x,
                          start->lastInChain()->y + start->lastInChain()->height + below);
        const QPoint offset = grip(moving) - QPoint(moving->x, moving->y);
        m_window->dragAt(grip(moving), goal + offset);
        QCOMPARE(moving->prev != nullptr, joins);
        // The first time only: the faded stack says it from then on.
        QCOMPARE(notice.isVisibleTo(&m_window->host()), told && time == 0);
        // `isVisibleTo` answers relative to the host, so the host itself need not be on screen.
        // Closing the notice here means that one seen in the second pass would have to be new.
        if (notice.isVisibleTo(&m_window->host())) {
            QCOMPARE(notice.text(),
                     QString("Этот блок не присоединён к «Старт» или к функции, поэтому он не "
                             "выполняется."));
            notice.closeButton()->click();
        }
        // Moves the loose statement out of the way, so that the second one meets the start stack
        // under the same conditions.
        if (!joins)
            m_window->dragAt(grip(moving), QPoint(500, 700));
    }
}

// The class with `Q_OBJECT` is declared in this source file, so moc's result is included below it.
QTEST_MAIN(TestDropPlaces)
#include "tst_drop_places.moc"
