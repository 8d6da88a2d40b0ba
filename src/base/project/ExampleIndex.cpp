#include "ExampleIndex.h"

#include "base/core/SpecialFiles.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

const QString sourceLanguage = QStringLiteral("ru");

// Our index of fourteen examples takes 8 KB; a thousand with the longest texts would take
// under 2 MB. A larger file is no index (a log or a disk image put there by mistake), which,
// read whole at a click on the button, would hold the window and its memory.
constexpr qint64 largestIndex = 16 << 20;
// The list shows a title on a line of its own, about 80 characters wide in the list's
// window; our titles take up to 30.
constexpr int longestTitle = 80;
// A description is one sentence below the title; ours take up to 150 characters, and 300
// still fit in the list's four lines of an entry.
constexpr int longestDescription = 300;

// The text of the index, or nothing when it is no file that can be read whole: a FIFO would
// block the window for ever, and a device such as /dev/zero never ends.
std::optional<QByteArray> readIndex(const QString &path)
{
    QFile file(path);
    if (!openRegularFile(file)) {
        qWarning() << "Examples index cannot be read: " << path;
        return std::nullopt;
    }
    const QByteArray text = file.read(largestIndex + 1);
    if (text.size() > largestIndex) {
        qWarning() << "Examples index is larger than" << largestIndex << "bytes, ignored: " << path;
        return std::nullopt;
    }
    return text;
}

// A text as the list shows it: on one line, and a longer one than `longest` cut short with
// an ellipsis, so that no entry pushes the others out of the list.
QString bounded(const QString &text, int longest)
{
    const QString line = text.simplified();
    if (line.size() <= longest)
        return line;
    int kept = longest - 1;
    // A character outside the basic plane takes two; it is never cut in half.
    if (line.at(kept - 1).isHighSurrogate())
        --kept;
    return line.left(kept) + QStringLiteral("…");
}

QString text(const QJsonValue &texts, const QString &language, int longest)
{
    const QJsonObject byLanguage = texts.toObject();
    return bounded(byLanguage.value(language).toString(byLanguage.value(sourceLanguage).toString()),
                   longest);
}

// The project file that an entry names, or nothing when it names no regular file inside the
// folder (an empty name, or one that is no text, names the folder itself). Links are followed:
// one that leads out of the folder is no example of it, and neither is a FIFO or a device.
std::optional<QString> exampleFile(const QDir &folder, const QJsonValue &name)
{
    const QFileInfo info(folder.filePath(name.toString()));
    if (!info.isFile()
        || !info.canonicalFilePath().startsWith(folder.canonicalPath() + QLatin1Char('/')))
        return std::nullopt;
    return info.filePath();
}

} // namespace

ExampleIndex::ExampleIndex(const QString &folder, const QString &language)
{
    const QDir dir(folder);
    const std::optional<QByteArray> index = readIndex(dir.filePath(QStringLiteral("index.json")));
    if (!index)
        return;
    const QJsonArray entries
            = QJsonDocument::fromJson(*index).object().value(QStringLiteral("examples")).toArray();
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        const std::optional<QString> path = exampleFile(dir, entry.value(QStringLiteral("file")));
        if (!path) {
            qWarning() << "Examples index: entry" << i << "names no file of the folder, left out";
            continue;
        }
        m_examples.append(
                {*path,
                 text(entry.value(QStringLiteral("title")), language, longestTitle),
                 text(entry.value(QStringLiteral("description")), language, longestDescription)});
    }
}

QString ExampleIndex::interfaceLanguage()
{
    // The installed catalogue translates this code too, so the answer always matches the
    // texts around it (Qt finds its layout direction the same way).
    return QCoreApplication::translate("ExampleIndex", "ru");
}
