/*
 * Compares two readings of the source tree: the folder order parsed from the README and the quoted
 * includes found in each folder's files. A folder's place in the parsed list is its height, and an
 * include may not point to a greater one. Files are only scanned as text, so nothing has to be
 * compiled.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <QtTest>

// The folders of src/ form layers: each includes only folders below it, in the order that
// the README's Architecture section lists them. This test keeps that true.
class TestLayers : public QObject
{
    Q_OBJECT

private slots:
    void everyFolderIsListed();
    void includesRunOnlyDownward();

private:
    static QStringList layerOrder();
    static QStringList sourceFolders();
};

namespace {

// The macro must be defined as a string literal when this is compiled; QStringLiteral accepts
// nothing else.
const QString sourceDir = QStringLiteral(ZOLVEX_SOURCE_DIR);

QString readFile(const QString &path)
{
    // A file that can't be opened reads as empty. For the README that gives an empty order, which
    // everyFolderIsListed() reports.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The README lists the folders bottom up, one line each: "- `core/` — ...".
QStringList TestLayers::layerOrder()
{
    const QString readme = readFile(sourceDir + QStringLiteral("/README.md"));
    const int start = readme.indexOf(QStringLiteral("\n## Architecture"));
    if (start < 0)
        return {};
    // Searching from start + 1 skips the section's own heading. If no later heading exists, mid()
    // with -1 takes the rest of the file.
    const int end = readme.indexOf(QStringLiteral("\n## "), start + 1);
    const QString section = readme.mid(start, end < 0 ? -1 : end - start);
    QStringList order;
    // Accepts "- `core/`" as well as "* `src/core`" and captures "core" from both. Only lowercase
    // letters match, so a folder with a digit in its name would count as unlisted.
    const QRegularExpression line(QStringLiteral("^[-*] *`(?:src/)?([a-z]+)/?`"),
                                  QRegularExpression::MultilineOption);
    for (auto match = line.globalMatch(section); match.hasNext();)
        order << match.next().captured(1);
    return order;
}

QStringList TestLayers::sourceFolders()
{
    return QDir(sourceDir + QStringLiteral("/src")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

void TestLayers::everyFolderIsListed()
{
    const QStringList order = layerOrder();
    QVERIFY2(!order.isEmpty(), "README.md has no Architecture section listing the folders");
    for (const QString &folder : sourceFolders())
        QVERIFY2(order.contains(folder), qPrintable(folder + " is not in the Architecture list"));
}

void TestLayers::includesRunOnlyDownward()
{
    const QStringList order = layerOrder();
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+)/"),
                                     QRegularExpression::MultilineOption);
    // Collected rather than checked one by one, so that a failure lists every offending include.
    QStringList upward;
    for (const QString &folder : sourceFolders()) {
        QDirIterator files(sourceDir + QStringLiteral("/src/") + folder, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            for (auto match = include.globalMatch(readFile(path)); match.hasNext();) {
                const QString target = match.next().captured(1);
                // A higher index means a higher layer; equal indexes are includes within one
                // folder. An unlisted name has index -1, so this check relies on
                // everyFolderIsListed() for a complete list.
                if (order.indexOf(target) > order.indexOf(folder))
                    upward << folder + QLatin1Char('/') + QFileInfo(path).fileName() + " -> "
                                      + target;
            }
        }
    }
    QVERIFY2(upward.isEmpty(), qPrintable("includes against the layers:\n" + upward.join('\n')));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
