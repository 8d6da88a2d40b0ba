/*
 * Checks the dialogs of QtDialogs by driving their real widgets. The choice tests queue a zero
 * timer before they call choose(), because that call returns only once the dialog is closed; the
 * timer then runs inside the dialog's own event loop and finds it as the active modal widget. The
 * data rows carry the user's action as a function, next to the index that choose() must return.
 * The progress test needs no timer, since its box is not modal and control comes straight back.
 */
#include "gui/core/QtDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>

#include <functional>

// The real list dialog, answered by a timer as a user would answer it once it shows: it
// never waits for anybody.

namespace {

const Dialogs::ChoiceList list{QStringLiteral("Примеры"),
                               QStringLiteral("Выберите пример"),
                               {{QStringLiteral("Мигалка"), QStringLiteral("Светодиод мигает.")},
                                {QStringLiteral("Счётчик"), QStringLiteral("Числа в терминале.")},
                                {QStringLiteral("Сонар"), QStringLiteral("Расстояние.")}},
                               QStringLiteral("Открыть"),
                               QStringLiteral("Отмена")};

using Answer = std::function<void(QDialog &dialog)>;

// Searches all descendants, so layouts and button boxes in between do not matter; gives null when
// no caption matches exactly.
QPushButton *button(QDialog &dialog, const QString &caption)
{
    for (QPushButton *found : dialog.findChildren<QPushButton *>()) {
        if (found->text() == caption)
            return found;
    }
    return nullptr;
}

QListWidget &entries(QDialog &dialog)
{
    return *dialog.findChild<QListWidget *>();
}

} // namespace

// Lets QTest keep a std::function in a data column and QFETCH take it out again.
Q_DECLARE_METATYPE(Answer)

class TestQtDialogs : public QObject
{
    Q_OBJECT

private slots:
    void listShowsEveryEntry();
    void listAnswers_data();
    void listAnswers();
    void progressLeavesTheWindowFree();
};

void TestQtDialogs::listShowsEveryEntry()
{
    QStringList shown;
    QString text;
    // The captured locals outlive the timer's run, because choose() below is still on the stack
    // while the lambda fills them.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), list.title);
        text = dialog->findChild<QLabel *>()->text();
        for (int i = 0; i < entries(*dialog).count(); ++i)
            shown.append(entries(*dialog).item(i)->text());
        dialog->reject();
    });
    QtDialogs().choose(list);
    QCOMPARE(text, list.text);
    QCOMPARE(shown,
             (QStringList{"Мигалка\nСветодиод мигает.",
                          "Счётчик\nЧисла в терминале.",
                          "Сонар\nРасстояние."}));
}

void TestQtDialogs::listAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("chosen");
    // No row is selected here, so the expected 0 also proves that the dialog opens with its first
    // entry current.
    QTest::newRow("open the first, chosen at the start")
            << Answer([](QDialog &dialog) { button(dialog, list.acceptCaption)->click(); }) << 0;
    QTest::newRow("choose the third, open") << Answer([](QDialog &dialog) {
        entries(dialog).setCurrentRow(2);
        button(dialog, list.acceptCaption)->click();
    }) << 2;
    QTest::newRow("double click on the second") << Answer([](QDialog &dialog) {
        QListWidget &list = entries(dialog);
        // visualItemRect() answers in viewport coordinates, which is why the mouse events go to
        // the viewport and not to the list itself.
        const QPoint second = list.visualItemRect(list.item(1)).center();
        // A double click is a press followed by a second press that Qt reports as one.
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, second);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, second);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, second);
    }) << 1;
    // The third row is made current first, so that -1 shows that cancelling discards a selection
    // instead of returning 2.
    QTest::newRow("cancel") << Answer([](QDialog &dialog) {
        entries(dialog).setCurrentRow(2);
        button(dialog, list.cancelCaption)->click();
    }) << -1;
    QTest::newRow("Escape") << Answer([](QDialog &dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    }) << -1;
}

void TestQtDialogs::listAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(int, chosen);
    // Capturing by reference is enough: the fetched answer lives until choose() has returned.
    QTimer::singleShot(0, [&answer] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(*dialog);
        // Whatever the answer did, the dialog goes, so that the test never waits.
        if (dialog->isVisible())
            dialog->reject();
    });
    QCOMPARE(QtDialogs().choose(list), chosen);
}

// The box of a task under way neither waits nor blocks the window it stands over, and
// its Cancel button cancels the task; it goes with the task.
void TestQtDialogs::progressLeavesTheWindowFree()
{
    QWidget window;
    int cancelled = 0;
    auto progress = QtDialogs().progress(
            {"Экспорт картинки", "Картинка сохраняется", 10, "Отмена", &window},
            [&cancelled] { ++cancelled; });
    progress->setDone(3);
    // Finding the box among the window's children also proves that the window passed in became its
    // parent.
    auto *box = window.findChild<QProgressDialog *>();
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QString("Экспорт картинки"));
    QCOMPARE(box->labelText(), QString("Картинка сохраняется"));
    QCOMPARE(box->maximum(), 10);
    QCOMPARE(box->value(), 3);
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());

    button(*box, "Отмена")->click();
    QCOMPARE(cancelled, 1);
    progress.reset();
    // A deleteLater() is carried out only by an event loop, and none runs here, so pending
    // deletions are delivered by hand before looking for the box again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window.findChild<QProgressDialog *>());
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qt_dialogs.moc"
