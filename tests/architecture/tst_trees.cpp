#include "SourceTree.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibraryInfo>
#include <QSet>
#include <QtTest>

// A class's tree says whether it needs the screen: base/ is what runs on a
// QCoreApplication (zvx2ino, a headless check), gui/ what needs a window, a painter or
// fonts measured. The linker keeps the widget modules out of base/; this test keeps out
// what the linker cannot see, and keeps in base/ every class that could be there.
class TestTrees : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void baseNeedsNoScreen();
    void everyGuiClassNeedsTheScreen();

private:
    bool needsScreen(const QString &systemInclude) const;

    QSet<QString> m_widgetModuleHeaders;
};

namespace {

// The modules made of widgets, whose every header needs a QApplication.
const QStringList widgetModules = {QStringLiteral("QtWidgets"),
                                   QStringLiteral("QtSvg"),
                                   QStringLiteral("QtPrintSupport")};

// What of Qt Gui works only in a GUI application: painting, measuring and laying out
// text, pixmaps and icons, screens, windows and their events. Colours, fonts as a
// description, images, geometry and text formats are values that any program may hold.
const QSet<QString> guiApplicationHeaders = {
        QStringLiteral("QBitmap"),         QStringLiteral("QClipboard"),
        QStringLiteral("QCloseEvent"),     QStringLiteral("QCursor"),
        QStringLiteral("QFontDatabase"),   QStringLiteral("QFontInfo"),
        QStringLiteral("QFontMetrics"),    QStringLiteral("QFontMetricsF"),
        QStringLiteral("QGuiApplication"), QStringLiteral("QHelpEvent"),
        QStringLiteral("QIcon"),           QStringLiteral("QKeyEvent"),
        QStringLiteral("QMouseEvent"),     QStringLiteral("QPagedPaintDevice"),
        QStringLiteral("QPaintDevice"),    QStringLiteral("QPaintEvent"),
        QStringLiteral("QPainter"),        QStringLiteral("QPdfWriter"),
        QStringLiteral("QPixmap"),         QStringLiteral("QRawFont"),
        QStringLiteral("QResizeEvent"),    QStringLiteral("QScreen"),
        QStringLiteral("QStaticText"),     QStringLiteral("QSyntaxHighlighter"),
        QStringLiteral("QTextCursor"),     QStringLiteral("QTextDocument"),
        QStringLiteral("QTextLayout"),     QStringLiteral("QWheelEvent"),
        QStringLiteral("QWindow"),
};

} // namespace

void TestTrees::initTestCase()
{
    const QDir headers(QLibraryInfo::location(QLibraryInfo::HeadersPath));
    for (const QString &module : widgetModules) {
        const QStringList names = QDir(headers.filePath(module)).entryList(QDir::Files);
        QVERIFY2(!names.isEmpty(), qPrintable("no headers of " + module + " in " + headers.path()));
        for (const QString &name : names)
            m_widgetModuleHeaders.insert(name);
    }
    QVERIFY(m_widgetModuleHeaders.contains(QStringLiteral("QWidget")));
}

bool TestTrees::needsScreen(const QString &systemInclude) const
{
    const QString module = systemInclude.section(QLatin1Char('/'), 0, -2);
    const QString name = systemInclude.section(QLatin1Char('/'), -1);
    if (widgetModules.contains(module))
        return true;
    if (!module.isEmpty() && module != QLatin1String("QtGui"))
        return false;
    return guiApplicationHeaders.contains(name) || m_widgetModuleHeaders.contains(name);
}

void TestTrees::baseNeedsNoScreen()
{
    QStringList found;
    for (const SourceTree::File &file : SourceTree::files()) {
        if (file.tree != SourceTree::base)
            continue;
        for (const QString &include : file.systemIncludes) {
            if (needsScreen(include))
                found << file.path + ": <" + include + '>';
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable("base/ needs the screen:\n" + found.join('\n')));
}

// A class needs the screen when its header or its source includes what does: a header of
// Qt that needs it, or a header of another class of gui/.
void TestTrees::everyGuiClassNeedsTheScreen()
{
    QHash<QString, QList<SourceTree::File>> classes; // by header path
    for (const SourceTree::File &file : SourceTree::files()) {
        if (file.tree == SourceTree::gui)
            classes[file.tree + '/' + file.subsystem + '/' + file.stem + ".h"].append(file);
    }
    QSet<QString> needing;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto c = classes.cbegin(); c != classes.cend(); ++c) {
            if (needing.contains(c.key()))
                continue;
            for (const SourceTree::File &file : c.value()) {
                bool needs = std::any_of(file.systemIncludes.begin(),
                                         file.systemIncludes.end(),
                                         [this](const QString &include) {
                                             return needsScreen(include);
                                         });
                for (const SourceTree::Include &include : file.includes)
                    needs |= include.path != c.key() && needing.contains(include.path);
                if (needs) {
                    needing.insert(c.key());
                    grew = true;
                    break;
                }
            }
        }
    }
    QStringList free;
    for (auto c = classes.cbegin(); c != classes.cend(); ++c) {
        if (!needing.contains(c.key()))
            free << c.key();
    }
    free.sort();
    QVERIFY2(free.isEmpty(),
             qPrintable("these classes of gui/ need nothing of the screen; their place is in "
                        "base/:\n"
                        + free.join('\n')));
}

QTEST_GUILESS_MAIN(TestTrees)
#include "tst_trees.moc"
