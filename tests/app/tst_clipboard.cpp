/*
 * Checks that copying writes the selected blocks to a file and that pasting turns them into new
 * stacks. Test stacks are chains of statements with one-letter labels, so a whole workspace can be
 * compared as a short list of strings. A typical test places stacks, selects with the rubber band,
 * copies, moves the pointer and pastes; the pointer has to be moved first because the paste takes
 * its place from it.
 */
#include "base/app/Preferences.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/StackPlacement.h"
#include "base/workspace/Workspace.h"
#include "gui/app/UI_Manager.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestPrograms.h"
#include "support/WindowDriver.h"

#include <QtTest>

using namespace TestPrograms;

namespace {

StackPtr statement(const QString &label)
{
    // The five characters of `void:` are what labelsOfHeads() cuts off again with mid(5).
    return make(Block::Call, "void:" + label, "x");
}

// A stack of statements labelled by the letters of `labels`.
StackPtr stack(const QString &labels)
{
    // The first letter becomes the head. An empty string still gives one statement, with an empty
    // label.
    StackPtr head = statement(labels.left(1));
    for (const QChar label : labels.mid(1))
        hang(head->lastInChain(), statement(label));
    return head;
}

QStringList labelsOfHeads(const Workspace &workspace)
{
    QStringList stacks;
    // The inner loop follows `next` only, so blocks plugged in as arguments do not appear. A chain
    // of a, b and c gives "abc", and the list keeps the order of the heads.
    for (const StackPtr &head : workspace.heads()) {
        QString labels;
        for (const Block *b = head.get(); b; b = b->next)
            labels += b->signature.mid(5);
        stacks << labels;
    }
    return stacks;
}

} // namespace

// Ctrl+C and Ctrl+V: the selected runs go through the clipboard file in the build folder.
class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyingNothingPastesNothing();
    void runFromTheMiddlePastesAsOneStackAtThePointer();
    void runsOfTwoStacksKeepTheirPlacement();
    void copiedStartHeadIsNotPastedTwice();
    void clipboardSurvivesARestart();
    void pastesOnAStackGoJustClearOfIt();

private:
    // Selects with the rubber band from one workspace point to another.
    void select(const QPoint &from, const QPoint &to);
    void pasteAt(const QPoint &local);

    std::unique_ptr<TestEnvironment> m_home;
    std::unique_ptr<WindowDriver> m_window;
};

void TestClipboard::init()
{
    // Assigning alone would build the new environment before destroying the old one, whose cleanup
    // would then run over the new setup.
    m_home.reset();
    m_home = std::make_unique<TestEnvironment>();
    ScriptedDialogs::install();
    preferences() = Preferences();
    m_window = std::make_unique<WindowDriver>();
}

void TestClipboard::cleanup()
{
    m_window.reset();
}

void TestClipboard::select(const QPoint &from, const QPoint &to)
{
    m_window->dragAt(from, to);
}

void TestClipboard::pasteAt(const QPoint &local)
{
    m_window->moveAt(local);
    m_window->manager().paste();
}

void TestClipboard::copyingNothingPastesNothing()
{
    m_window->place(stack("ab"), QPoint(100, 100));
    m_window->manager().copy();
    // The file is written even though nothing is selected.
    QVERIFY(QFile::exists(m_home->filePath("ZolvexStudio/clipboard.zvx")));
    pasteAt(QPoint(400, 400));
    QCOMPARE(labelsOfHeads(m_window->workspace()), QStringList{"ab"});
}

void TestClipboard::runFromTheMiddlePastesAsOneStackAtThePointer()
{
    Block *head = m_window->place(stack("abcd"), QPoint(100, 100));
    const Block *b = head->next;
    const Block *c = b->next;
    // The band runs from 2 pixels above b to 2 pixels below c and past both sides of the stack, so
    // a and d are not enclosed.
    select(QPoint(90, b->y - 2), QPoint(100 + head->width + 20, c->y + c->height + 2));
    m_window->manager().copy();
    pasteAt(QPoint(400, 300));

    QCOMPARE(labelsOfHeads(m_window->workspace()), QStringList({"abcd", "bc"}));
    // A paste is appended, so the newest stack is the last head.
    const Block *pasted = m_window->workspace().heads().back().get();
    QCOMPARE(QPoint(pasted->x, pasted->y), QPoint(400, 300));
    // The copied blocks were selected, but that state must not come along into the paste.
    QVERIFY(!pasted->selected);

    pasteAt(QPoint(600, 300)); // the clipboard stays
    QCOMPARE(labelsOfHeads(m_window->workspace()), QStringList({"abcd", "bc", "bc"}));
}

void TestClipboard::runsOfTwoStacksKeepTheirPlacement()
{
    Block *left = m_window->place(stack("ab"), QPoint(100, 100));
    Block *right = m_window->place(stack("cd"), QPoint(300, 160));
    select(QPoint(90, 90), QPoint(600, 400));
    m_window->manager().copy();
    pasteAt(QPoint(150, 450));

    QCOMPARE(labelsOfHeads(m_window->workspace()), QStringList({"ab", "cd", "ab", "cd"}));
    const BlockList &heads = m_window->workspace().heads();
    QCOMPARE(QPoint(heads[2]->x, heads[2]->y), QPoint(150, 450));
    // The first stack goes to the pointer and the second keeps its distance. Placed at (100, 100)
    // and (300, 160), they are (200, 60) apart, so the second copy belongs at (350, 510).
    QCOMPARE(QPoint(heads[3]->x, heads[3]->y) - QPoint(heads[2]->x, heads[2]->y),
             QPoint(right->x, right->y) - QPoint(left->x, left->y));
}

void TestClipboard::copiedStartHeadIsNotPastedTwice()
{
    Workspace &workspace = m_window->workspace();
    StackPtr start = workspace.library().createStartHead();
    hang(start.get(), stack("ab"));
    workspace.appendHead(std::move(start));
    select(QPoint(90, 90), QPoint(600, 400));
    m_window->manager().copy();
    pasteAt(QPoint(400, 300));

    // The original stack and one pasted stack: the Start head is left out of the paste, but the
    // statements under it are not.
    QCOMPARE(workspace.heads().size(), size_t(2));
    QCOMPARE(labelsOfHeads(workspace).last(), QString("ab"));
    QCOMPARE(workspace.heads().back()->objectType, int(Block::Call));
}

void TestClipboard::clipboardSurvivesARestart()
{
    Block *head = m_window->place(stack("ab"), QPoint(100, 100));
    select(QPoint(90, 90), QPoint(100 + head->width + 20, 200));
    m_window->manager().copy();

    // The second window is built in the same environment and starts without stacks, so the "ab"
    // found below can only come from the clipboard file.
    m_window = std::make_unique<WindowDriver>();
    pasteAt(QPoint(300, 300));
    QCOMPARE(labelsOfHeads(m_window->workspace()), QStringList{"ab"});
}

void TestClipboard::pastesOnAStackGoJustClearOfIt()
{
    Block *head = m_window->place(stack("abcd"), QPoint(100, 100));
    select(QPoint(90, 90), QPoint(100 + head->width + 20, 300));
    m_window->manager().copy();
    // The same point each time, lying on the original stack, so every paste has to give way to the
    // stacks already there.
    for (int i = 0; i < 3; ++i)
        pasteAt(QPoint(110, 120));
    m_window->paint();

    const BlockList &heads = m_window->workspace().heads();
    QCOMPARE(heads.size(), size_t(4));
    const int clearance = StackPlacement::pasteClearance;
    QList<QRect> kept;
    for (const StackPtr &pasted : heads) {
        // Each area is checked against all earlier ones, six pairs for four stacks. Widening the
        // earlier area by the clearance makes a gap that is too narrow count as an overlap.
        const QRect area = pasted->chainArea();
        for (const QRect &other : kept)
            QVERIFY(!other.adjusted(-clearance, -clearance, clearance, clearance).intersects(area));
        kept.append(area);
    }
    // The first paste is moved no farther than out of the stack's way.
    const QRect original = kept.first();
    const QPoint first(heads[1]->x, heads[1]->y);
    // For an original 120 wide and 80 high the paste may move at most 80 pixels plus the
    // clearance, both directions added up.
    QVERIFY((first - QPoint(110, 120)).manhattanLength()
            <= std::min(original.height(), original.width()) + clearance);
    // One step undoes one paste, moved or not.
    QVERIFY(m_window->workspace().undo());
    // `heads` refers to the workspace's own list, so it already shows the state after the undo:
    // four stacks less one.
    QCOMPARE(heads.size(), size_t(3));
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
