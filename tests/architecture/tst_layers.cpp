/*
 * Takes the layer order from README.md and holds the folders and include lines that SourceTree
 * finds against it. A subsystem's position in the list from layerOrder() is its height. The two
 * include tests gather all offending lines before they fail, so one run shows the whole list.
 */
#include "SourceTree.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

// The subsystems of src/ form layers: in either tree, each includes only subsystems below
// it, in the order that the README's Architecture section lists them, and base/ never
// includes gui/. This test keeps that true.
class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void everyFolderIsListed();
    void everyFileIsInASubsystem();
    void includesRunOnlyDownward();
    void baseNeverIncludesGui();

private:
    static QStringList layerOrder();
};

// The README lists the subsystems bottom up, one line each, led by their folders:
// "- `base/core/`, `gui/core/` — ...".
QStringList TestLayers::layerOrder()
{
    const QString readme = SourceTree::readFile(SourceTree::root() + QStringLiteral("/README.md"));
    const int start = readme.indexOf(QStringLiteral("\n## Architecture"));
    if (start < 0)
        return {};
    // The search starts one character past the heading's own line break, or it would find the same
    // heading again. Without a later heading, mid() takes -1 and runs to the end of the text.
    const int end = readme.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = readme.mid(start, end < 0 ? -1 : end - start);
    QStringList order;
    // A line is captured once, by its leading folder: base/core/ gives "core", which then stands
    // for both trees.
    const QRegularExpression line(QStringLiteral("^[-*] *`(?:base|gui)/([a-z]+)/?`"),
                                  QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(section); match.hasNext();)
        order << match.next().captured(1);
    return order;
}

void TestLayers::everyFolderIsListed()
{
    const QStringList order = layerOrder();
    // With an empty order, indexOf() in includesRunOnlyDownward() is -1 throughout and nothing
    // counts as upward, so a missing list has to be reported here.
    QVERIFY2(!order.isEmpty(), "README.md has no Architecture section listing the subsystems");
    for (const QString &tree : SourceTree::trees()) {
        for (const QString &folder : SourceTree::subsystems(tree))
            QVERIFY2(order.contains(folder),
                     qPrintable(tree + '/' + folder + " is not in the Architecture list"));
    }
}

void TestLayers::everyFileIsInASubsystem()
{
    QDir src(SourceTree::root() + QStringLiteral("/src"));
    const QStringList loose = src.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // entryList() sorts by name, which puts base before gui as trees() does. A third folder in
    // src/ fails here too.
    QCOMPARE(loose, SourceTree::trees());
    for (const QString &tree : SourceTree::trees()) {
        const QStringList files = QDir(src.filePath(tree)).entryList(QDir::Files);
        QVERIFY2(files.isEmpty(), qPrintable(tree + "/ holds files outside its subsystems: "
                                             + files.join(", ")));
    }
}

void TestLayers::includesRunOnlyDownward()
{
    const QStringList order = layerOrder();
    QStringList upward;
    for (const SourceTree::File &file : SourceTree::files()) {
        for (const SourceTree::Include &include : file.includes) {
            // With core listed before blocks, a core file that includes blocks gives 1 > 0 and is
            // reported. Equal positions pass.
            if (order.indexOf(include.subsystem) > order.indexOf(file.subsystem))
                upward << file.path + " -> " + include.tree + '/' + include.subsystem;
        }
    }
    QVERIFY2(upward.isEmpty(), qPrintable("includes against the layers:\n" + upward.join('\n')));
}

void TestLayers::baseNeverIncludesGui()
{
    QStringList reaching;
    for (const SourceTree::File &file : SourceTree::files()) {
        for (const SourceTree::Include &include : file.includes) {
            // The layer test ignores the tree: base/core including gui/core compares equal
            // positions there, so this direction needs its own check.
            if (file.tree == SourceTree::base && include.tree == SourceTree::gui)
                reaching << file.path + " -> " + include.path;
        }
    }
    QVERIFY2(reaching.isEmpty(), qPrintable("base/ includes gui/:\n" + reaching.join('\n')));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
