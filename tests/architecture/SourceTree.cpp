/*
 * Walks the program's source folders on disk and turns the headers and sources there into File
 * records, with the include lines picked out by regular expressions. files() drives the rest: it
 * goes through trees() and subsystems(), reads the text with readFile() and hands it to the two
 * include parsers. Nothing is cached, so a second call reads the disk again.
 */
#include "SourceTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace SourceTree {

namespace {

// "Block.h" has its last dot at index 5 and gives "Block". The name filters in files() make sure
// that there is a dot.
QString stemOf(const QString &fileName)
{
    return fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
}

// A bare include names a header beside the including file.
QList<Include> projectIncludes(const QString &text, const QString &tree, const QString &subsystem)
{
    // "base/blocks/Block.h" fills the three captures with base, blocks and Block; "Block.h" fills
    // just the third. Other quoted forms do not match and are left out.
    static const QRegularExpression quoted(
            QStringLiteral("^\\s*#\\s*include\\s+\"(?:(base|gui)/([a-z]+)/)?([A-Za-z_0-9]+)\\.h\""),
            QRegularExpression::MultilineOption);
    QList<Include> includes;
    for (auto match = quoted.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch include = match.next();
        const bool bare = include.captured(1).isEmpty();
        Include resolved;
        resolved.tree = bare ? tree : include.captured(1);
        resolved.subsystem = bare ? subsystem : include.captured(2);
        resolved.stem = include.captured(3);
        resolved.path = resolved.tree + QLatin1Char('/') + resolved.subsystem + QLatin1Char('/')
                        + resolved.stem + QStringLiteral(".h");
        includes.append(resolved);
    }
    return includes;
}

QStringList systemIncludes(const QString &text)
{
    static const QRegularExpression angled(QStringLiteral("^\\s*#\\s*include\\s+<([^>]+)>"),
                                           QRegularExpression::MultilineOption);
    QStringList includes;
    for (auto match = angled.globalMatch(text); match.hasNext();)
        includes.append(match.next().captured(1));
    return includes;
}

} // namespace

QString root()
{
    // QStringLiteral takes a string literal, so the build must define the macro as a quoted path.
    return QStringLiteral(ZOLVEX_SOURCE_DIR);
}

QString readFile(const QString &path)
{
    // A file that cannot be opened reads as an empty one, without any includes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList trees()
{
    return {base, gui};
}

QStringList subsystems(const QString &tree)
{
    return QDir(root() + QStringLiteral("/src/") + tree)
            .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QList<File> files()
{
    QList<File> found;
    for (const QString &tree : trees()) {
        for (const QString &subsystem : subsystems(tree)) {
            const QString folder = tree + QLatin1Char('/') + subsystem;
            // Without the Subdirectories flag the iterator stays in this one folder.
            QDirIterator entries(root() + QStringLiteral("/src/") + folder,
                                 {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                                 QDir::Files);
            while (entries.hasNext()) {
                // next() must come first: fileName() names the entry it moved to.
                const QString path = entries.next();
                const QString text = readFile(path);
                const QString name = entries.fileName();
                found.append({folder + QLatin1Char('/') + name,
                              tree,
                              subsystem,
                              stemOf(name),
                              projectIncludes(text, tree, subsystem),
                              systemIncludes(text)});
            }
        }
    }
    return found;
}

} // namespace SourceTree
