/*
 * Drives the palette through a shown window with mouse, keyboard and wheel input, then checks the
 * library, the sketch text and the scroll positions that result. Clicks on tabs and pointer moves
 * are sent to the overlay surface at a position; the forms are widgets and take their input
 * directly. The wheel call carries no position, so the last pointer move decides what scrolls, and
 * a test has to move the pointer first.
 */
#include "base/app/Preferences.h"
#include "base/app/SmoothScroll.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"
#include "gui/app/MainWindow.h"
#include "gui/app/UI_Manager.h"
#include "gui/core/Surface.h"
#include "gui/library/FunctionForm.h"
#include "gui/library/Palette.h"
#include "gui/library/VariableForm.h"
#include "gui/sketch/CodeBrowserPanel.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

// The palette as the user meets it in the window: tabs clicked, forms filled in, the wheel
// turned over it.
class TestPaletteWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clickingATabShowsItsCategory();
    void variableMadeWithTheFormReachesPaletteAndSketch();
    void functionMadeWithTheFormReachesThePalette();
    void oneNotchScrollsThePaletteSmoothly();
    void pointerLeavingThePaletteScrollsTheWorkspaceInstead();

private:
    // These shortcuts reach through m_window, so they hold from its creation in init() until
    // cleanup() destroys it.
    UI_Manager &manager() const { return m_window->uiManager(); }
    Palette &palette() const { return manager().palette(); }
    QWidget &overlay() const { return manager().surface(UI_Manager::OverlaySurface); }
    void clickTab(int category);
    void moveTo(const QPoint &position);

    std::unique_ptr<TestEnvironment> m_home;
    ScriptedDialogs *m_dialogs = nullptr;
    QString m_startFolder;
    std::unique_ptr<MainWindow> m_window;
};

void TestPaletteWindow::init()
{
    m_home.reset();
    m_home = std::make_unique<TestEnvironment>();
    m_dialogs = ScriptedDialogs::install();
    preferences() = Preferences();
    m_startFolder = QDir::currentPath();
    m_window = std::make_unique<MainWindow>("");
    // A fixed size, so that the points used below lie where the tests expect: (100, 200) over the
    // palette and (600, 200) over the workspace.
    m_window->resize(1021, 400);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPaletteWindow::cleanup()
{
    // The window goes while its home folder is still in place, since its destructor writes the
    // preferences there. The next init() replaces the home.
    m_window.reset();
    QDir::setCurrent(m_startFolder);
}

void TestPaletteWindow::clickTab(int category)
{
    QTest::mouseClick(&overlay(), Qt::LeftButton, {}, palette().tabRect(category).center());
}

void TestPaletteWindow::moveTo(const QPoint &position)
{
    QMouseEvent move(QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&overlay(), &move);
}

void TestPaletteWindow::clickingATabShowsItsCategory()
{
    QCOMPARE(palette().currentCategory(), 0);
    clickTab(BlocksLibrary::Math);
    QCOMPARE(palette().currentCategory(), int(BlocksLibrary::Math));
    QVERIFY(palette().variableForm()->isVisible());
    clickTab(BlocksLibrary::MyBlocks);
    QVERIFY(!palette().variableForm()->isVisible());
    QVERIFY(palette().functionForm()->isVisible());
}

void TestPaletteWindow::variableMadeWithTheFormReachesPaletteAndSketch()
{
    clickTab(BlocksLibrary::Math);
    VariableForm &form = *palette().variableForm();
    // Typing then replaces whatever the field already holds instead of adding to it.
    form.nameField().selectAll();
    QTest::keyClicks(&form.nameField(), "speed");
    QTest::mouseClick(&form.createButton(), Qt::LeftButton);

    const BlocksLibrary &library = manager().workspace().library();
    // Index 16 means that sixteen blocks stand before the new one in the category; a block added
    // ahead of it shifts the number.
    QCOMPARE(library.category(BlocksLibrary::Math).blocks.at(16)->signature, QString("int:speed"));
    QVERIFY(manager().sketch().contains("int speed;"));
    QVERIFY(manager().workspaceModified());
}

void TestPaletteWindow::functionMadeWithTheFormReachesThePalette()
{
    clickTab(BlocksLibrary::MyBlocks);
    FunctionForm &form = *palette().functionForm();
    QTest::keyClicks(&form.nameField(), "drive");
    QTest::mouseClick(&form.addParameterButton(), Qt::LeftButton);
    form.parameterNames().first()->selectAll();
    QTest::keyClicks(form.parameterNames().first(), "steps");
    QTest::mouseClick(&form.createButton(), Qt::LeftButton);

    const BlockList &functions
            = manager().workspace().library().category(BlocksLibrary::MyBlocks).blocks;
    QCOMPARE(functions.size(), size_t(1));
    // A parameter appears in the signature by its type alone; the name "steps" isn't part of it.
    QCOMPARE(functions.front()->signature, QString("void:drive %int"));
    QVERIFY(m_dialogs->boxes.isEmpty());
}

void TestPaletteWindow::oneNotchScrollsThePaletteSmoothly()
{
    clickTab(BlocksLibrary::Controls);
    moveTo(QPoint(100, 200));
    const int start = palette().origin(BlocksLibrary::Controls).y();
    QList<int> steps;
    int previous = start;
    manager().wheelTurned(-1);
    // Eight readings but seven ticks: the first reading sees the step that wheelTurned() makes at
    // once, and the last isn't followed by a tick. The distances add up to 19. The loop doesn't
    // return to the event loop, so the real timer can't slip in a step of its own.
    for (int tick = 0; tick < 8; ++tick) {
        const int now = palette().origin(BlocksLibrary::Controls).y();
        steps << previous - now;
        previous = now;
        if (tick < 7)
            manager().smoothScroll().tick();
    }
    QCOMPARE(steps, QList<int>({3, 3, 3, 3, 3, 2, 1, 1}));
    QVERIFY(!manager().smoothScroll().isActive());
}

void TestPaletteWindow::pointerLeavingThePaletteScrollsTheWorkspaceInstead()
{
    moveTo(QPoint(100, 200));
    manager().wheelTurned(-1);
    QVERIFY(manager().smoothScroll().isActive());
    const Block *start = manager().workspace().findStartHead();
    // Read after the first step went to the palette. The next tick moves the start head by 3, so
    // the target is chosen at each step and not once when the wheel turns.
    const int y = start->y;
    moveTo(QPoint(600, 200));
    manager().smoothScroll().tick();
    QCOMPARE(start->y, y - 3);
    QTRY_VERIFY(!manager().smoothScroll().isActive()); // the one wait on the real timer
}

QTEST_MAIN(TestPaletteWindow)
#include "tst_palette_window.moc"
