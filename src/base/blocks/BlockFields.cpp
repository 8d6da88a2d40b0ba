/*
 * Turns one JSON block object into plain members by walking its pairs once and handing each value
 * to the member that its key stands for.
 */
#include "BlockFields.h"

#include "ProjectKeys.h"

BlockFields::BlockFields(const QJsonObject &object)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        read(it.key(), it.value());
}

void BlockFields::read(const QString &key, const QJsonValue &value)
{
    namespace Key = ProjectKeys::BlockObject;
    // A key that matches no branch is skipped. The optional members stay unset until their key
    // turns up, which tells a missing key from a zero or empty value.
    if (key == QLatin1String(Key::arguments))
        arguments = value.toArray();
    else if (key == QLatin1String(Key::codeCall))
        codeCall = value.toString();
    else if (key == QLatin1String(Key::lineEditText))
        lineEditText = value.toString();
    else if (key == QLatin1String(Key::mainColor))
        mainColor = value.toString();
    else if (key == QLatin1String(Key::objectType))
        objectType = value.toInt();
    else if (key == QLatin1String(Key::positionX))
        positionX = value.toInt();
    else if (key == QLatin1String(Key::positionY))
        positionY = value.toInt();
    else if (key == QLatin1String(Key::signature))
        signature = value.toString();
}
