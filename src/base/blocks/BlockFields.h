#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The keys of one block object of a project file, gathered in one pass over the object,
// which costs less than looking each key up. A missing key, or a value of another JSON
// type, reads as Qt's default: 0, the empty string, the empty array.
struct BlockFields
{
    explicit BlockFields(const QJsonObject &object);

    int objectType = 0;
    QString signature;
    QString codeCall;
    QString mainColor;
    // A position is read only from a block that has "Position_x".
    std::optional<int> positionX;
    int positionY = 0;
    std::optional<QJsonArray> arguments;
    std::optional<QString> lineEditText;

private:
    void read(const QString &key, const QJsonValue &value);
};
