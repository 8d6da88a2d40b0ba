/*
 * Checks a text panel that pulls its content from a callback. One test feeds pairs of texts to the
 * static difference function, and the others change a captured string, call programChanged() and
 * read the text area back. The panel asks the callback only while it is open, so the tests must
 * open it before they expect new text.
 */
#include "gui/core/Surface.h"
#include "gui/sketch/CodeBrowserPanel.h"

#include <QTextEdit>
#include <QtTest>

Q_DECLARE_METATYPE(CodeBrowserPanel::Difference)

// The code browser replaces only what changed between two sketches; what it shows must
// always be exactly the last sketch.
class TestCodeBrowser : public QObject
{
    Q_OBJECT

private slots:
    void differenceOfTwoTexts_data();
    void differenceOfTwoTexts();
    void showsExactlyTheLastSketch();
    void closedPanelCatchesUpWhenItOpens();
};

void TestCodeBrowser::differenceOfTwoTexts_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("inserted");
    // The first four characters agree and so does the final c, which leaves the two characters
    // "x\n" to insert at 4.
    QTest::newRow("a line in the middle") << "a\nb\nc"
                                          << "a\nb\nx\nc" << 4 << 0 << 2;
    // The common end may not run back into the common start: "\nc" ends both texts, but "a\n" has
    // already claimed the line break in the shorter one. Only c counts as the end, so 5 - 2 - 1 =
    // 2 characters go.
    QTest::newRow("a line removed") << "a\nb\nc"
                                    << "a\nc" << 2 << 2 << 0;
    QTest::newRow("the same text") << "abc"
                                   << "abc" << 3 << 0 << 0;
    // The common start is taken first, so the new letter is reported at 3, not at 0.
    QTest::newRow("repeated letters") << "aaa"
                                      << "aaaa" << 3 << 0 << 1;
    QTest::newRow("all new") << "abc"
                             << "xyz" << 0 << 3 << 3;
    QTest::newRow("from nothing") << ""
                                  << "abc" << 0 << 0 << 3;
}

void TestCodeBrowser::differenceOfTwoTexts()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, start);
    QFETCH(int, removed);
    QFETCH(int, inserted);
    const CodeBrowserPanel::Difference d = CodeBrowserPanel::differenceOf(before, after);
    QCOMPARE(d.start, start);
    QCOMPARE(d.removed, removed);
    QCOMPARE(d.inserted, inserted);
    QCOMPARE(before.left(d.start) + after.mid(d.start, d.inserted)
                     + before.mid(d.start + d.removed),
             after);
}

void TestCodeBrowser::showsExactlyTheLastSketch()
{
    QWidget host;
    Surface background(QSize(50, 50), nullptr, &host);
    QString sketch;
    // The lambda reads sketch by reference at each call, so assigning to sketch and then calling
    // programChanged() is all it takes to deliver a new text.
    CodeBrowserPanel panel(
            &background, &host, {QString(), 40, QPoint(), 20}, [&] { return sketch; });
    panel.setOpen(true);
    QTextEdit &text = panel.textArea();
    // The steps insert lines inside, remove one, insert one at the very top, and finally repeat
    // the same text.
    const QStringList sketches = {"void setup() {\n}\n",
                                  "void setup() {\n    x = 0;\n}\n",
                                  "void setup() {\n    x = 0;\n    y = 1;\n}\n",
                                  "void setup() {\n    y = 1;\n}\n",
                                  "int x;\nvoid setup() {\n    y = 1;\n}\n",
                                  "int x;\nvoid setup() {\n    y = 1;\n}\n"};
    for (const QString &next : sketches) {
        sketch = next;
        panel.programChanged();
        QCOMPARE(text.toPlainText(), sketch);
    }
    // The sketch has not changed since the last call, so a panel that skipped the update for that
    // reason alone would keep the typed words.
    text.moveCursor(QTextCursor::End);
    text.insertPlainText("typed by the user");
    panel.programChanged();
    QCOMPARE(text.toPlainText(), sketches.last());
}

// A closed panel does not even ask for the sketch, which the program then need not make.
void TestCodeBrowser::closedPanelCatchesUpWhenItOpens()
{
    QWidget host;
    Surface background(QSize(50, 50), nullptr, &host);
    QString sketch = "void setup() {\n}\n";
    int asked = 0;
    CodeBrowserPanel panel(&background, &host, {QString(), 40, QPoint(), 20}, [&] {
        ++asked;
        return sketch;
    });
    QTextEdit &text = panel.textArea();
    panel.setOpen(true);
    panel.setOpen(false);
    // Opening the panel has already asked for the sketch, so the count starts afresh here.
    asked = 0;
    sketch = "int x;\nvoid setup() {\n}\n";
    panel.programChanged();
    sketch = "int y;\nvoid setup() {\n}\n";
    panel.programChanged();
    QCOMPARE(asked, 0);
    QCOMPARE(text.toPlainText(), QString("void setup() {\n}\n"));
    panel.setOpen(true);
    // Two changes while closed cost one request, and the text with "int x;" is never shown.
    QCOMPARE(asked, 1);
    QCOMPARE(text.toPlainText(), QString("int y;\nvoid setup() {\n}\n"));
    QVERIFY(!text.document()->isModified());
}

QTEST_MAIN(TestCodeBrowser)
#include "tst_code_browser.moc"
