/*
 * Checks the placing, closing and fading of a WorkspaceNotice inside a plain parent widget that is
 * never shown on screen. Each test gets a new parent and notice from init(), calls tell() with a
 * text and the area, and then looks at visibility, geometry or opacity. Fading is started by
 * calling fadeOut() directly, so no test waits for the notice's own timer.
 */
#include "gui/workspace/WorkspaceNotice.h"

#include <QGraphicsOpacityEffect>
#include <QToolButton>
#include <QtTest>

// The short word over the workspace: where it shows, and how it goes.
class TestWorkspaceNotice : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsAtTheBottomLeftOfItsArea();
    void closesWithItsButton();
    void fadesAwayByItself();
    void newWordReplacesAFadingOne();

private:
    // The parent is never shown, so isVisible() would be false throughout; isVisibleTo() tells
    // whether the notice would show if its parent did.
    bool shown() const { return m_notice->isVisibleTo(m_parent.get()); }

    std::unique_ptr<QWidget> m_parent;
    // Owned by m_parent as its child widget: cleanup() deletes both by resetting the parent, and
    // the pointer is stale until the next init().
    WorkspaceNotice *m_notice = nullptr;
    // Starts 200 to the right of the parent's edge, so a notice placed by the parent instead of
    // the area would fail.
    const QRect m_area{200, 0, 800, 600};
};

void TestWorkspaceNotice::init()
{
    m_parent = std::make_unique<QWidget>();
    m_parent->resize(1000, 600);
    m_notice = new WorkspaceNotice(m_parent.get());
}

void TestWorkspaceNotice::cleanup()
{
    m_parent.reset();
}

void TestWorkspaceNotice::showsAtTheBottomLeftOfItsArea()
{
    QVERIFY(!shown());
    m_notice->tell("Готово", m_area);
    QVERIFY(shown());
    QCOMPARE(m_notice->text(), QString("Готово"));
    const QRect at = m_notice->geometry();
    QVERIFY(m_area.contains(at));
    QVERIFY(at.left() - m_area.left() < 20);
    QVERIFY(m_area.bottom() - at.bottom() < 20);
    // A long word wraps rather than running across the workspace.
    m_notice->tell(QString("очень длинное сообщение ").repeated(20), m_area);
    // With an area 800 wide the notice has to stay narrower than 533.
    QVERIFY(m_notice->width() < m_area.width() * 2 / 3);
    QVERIFY(m_area.contains(m_notice->geometry()));
}

void TestWorkspaceNotice::closesWithItsButton()
{
    m_notice->tell("Готово", m_area);
    m_notice->closeButton()->click();
    QVERIFY(!shown());
}

void TestWorkspaceNotice::fadesAwayByItself()
{
    m_notice->tell("Готово", m_area);
    // What the timer does after the notice has been shown a while.
    m_notice->fadeOut();
    // fadeOut() only starts the fade, so the notice still counts as shown here and is hidden once
    // the fade has ended.
    QVERIFY(shown());
    QTRY_VERIFY_WITH_TIMEOUT(!shown(), WorkspaceNotice::fadeMs * 10);
}

void TestWorkspaceNotice::newWordReplacesAFadingOne()
{
    m_notice->tell("Готово", m_area);
    m_notice->fadeOut();
    // Lets the event loop run once, so that the second tell() meets a fade already under way.
    QCoreApplication::processEvents();
    m_notice->tell("Ошибка", m_area);
    // The fading stopped: the new word shows whole.
    const auto *opacity = qobject_cast<QGraphicsOpacityEffect *>(m_notice->graphicsEffect());
    QVERIFY(opacity);
    QCOMPARE(opacity->opacity(), 1.0);
    QVERIFY(shown());
    QCOMPARE(m_notice->text(), QString("Ошибка"));
}

QTEST_MAIN(TestWorkspaceNotice)
#include "tst_workspace_notice.moc"
