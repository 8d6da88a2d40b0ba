#include "ExampleIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString sourceLanguage = QStringLiteral("ru");

QString text(const QJsonValue &texts, const QString &language)
{
    const QJsonObject byLanguage = texts.toObject();
    return byLanguage.value(language).toString(byLanguage.value(sourceLanguage).toString());
}

} // namespace

ExampleIndex::ExampleIndex(const QString &folder, const QString &language)
{
    QFile file(QDir(folder).filePath(QStringLiteral("index.json")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll())
                                       .object()
                                       .value(QStringLiteral("examples"))
                                       .toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        m_examples.append({QDir(folder).filePath(entry.value(QStringLiteral("file")).toString()),
                           text(entry.value(QStringLiteral("title")), language),
                           text(entry.value(QStringLiteral("description")), language)});
    }
}

QString ExampleIndex::interfaceLanguage()
{
    // The installed catalogue translates this code too, so the answer always matches the
    // texts around it (Qt finds its layout direction the same way).
    return QCoreApplication::translate("ExampleIndex", "ru");
}
