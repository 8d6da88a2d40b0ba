#include "BlockFields.h"

BlockFields::BlockFields(const QJsonObject &object)
{
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        read(it.key(), it.value());
}

void BlockFields::read(const QString &key, const QJsonValue &value)
{
    if (key == QLatin1String("Args"))
        arguments = value.toArray();
    else if (key == QLatin1String("CodeCall"))
        codeCall = value.toString();
    else if (key == QLatin1String("LineEditText"))
        lineEditText = value.toString();
    else if (key == QLatin1String("MainColor"))
        mainColor = value.toString();
    else if (key == QLatin1String("ObjectType"))
        objectType = value.toInt();
    else if (key == QLatin1String("Position_x"))
        positionX = value.toInt();
    else if (key == QLatin1String("Position_y"))
        positionY = value.toInt();
    else if (key == QLatin1String("SignatureString"))
        signature = value.toString();
}
