/*
 * Turns type names into indices and back, and answers from the index alone what colour a type has
 * and which values a slot takes. Both directions of the lookup go through one table, so a name and
 * its index cannot disagree between them.
 */
#include "TypeNames.h"

#include <QDebug>

#include <array>

namespace {

// The position of each text is its index in TypeNames::Index, so the two must be changed together:
// "n" stands at 3 for Number and "a" at 6 for Any. Built once, on the first call.
const std::array<QString, TypeNames::count> &names()
{
    static const std::array<QString, TypeNames::count> table = {
            QStringLiteral("void"),
            QStringLiteral("int"),
            QStringLiteral("float"),
            QStringLiteral("n"),
            QStringLiteral("bool"),
            QStringLiteral("String"),
            QStringLiteral("a"),
            QStringLiteral("Servo"),
            QStringLiteral("DC_Motor"),
            QStringLiteral("StepperMotor"),
            QStringLiteral("Ultrasonic"),
            QStringLiteral("char"),
    };
    return table;
}

} // namespace

int typeIndex(const QString &name)
{
    const auto &table = names();
    for (int i = 0; i < TypeNames::count; ++i) {
        if (table[i] == name)
            return i;
    }
    qDebug() << "EXCEPTION: Type name" << name << " not found! Check your library definitions";
    return TypeNames::NoType;
}

QString typeName(int index)
{
    // NoType (-1) ends here too, so it gives an empty name and not an access before the table.
    if (index < 0 || index >= TypeNames::count)
        return QString();
    return names()[index];
}

QColor typeColour(int index)
{
    switch (index) {
    case TypeNames::Float:
    case TypeNames::Number:
        return QColor(130, 120, 120);
    case TypeNames::Bool:
        return QColor(22, 97, 58);
    case TypeNames::String:
        return QColor(188, 141, 10);
    default:
        return QColor(98, 178, 175);
    }
}

bool isNumericType(int index)
{
    return index == TypeNames::Int || index == TypeNames::Float || index == TypeNames::Number;
}

bool isObjectType(int index)
{
    // Holds only while Servo to Ultrasonic (7 to 10) stay consecutive in the enum.
    return index >= TypeNames::Servo && index <= TypeNames::Ultrasonic;
}

bool accepts(int slotType, int valueType)
{
    // Number matches Int and Float in both directions, but those two do not match each other: a
    // Number slot takes an Int value and an Int slot takes a Number value, while an Int slot
    // refuses a Float value.
    const auto intOrFloat = [](int t) { return t == TypeNames::Int || t == TypeNames::Float; };
    return slotType == valueType || slotType == TypeNames::Any || valueType == TypeNames::Any
           || (intOrFloat(valueType) && slotType == TypeNames::Number)
           || (valueType == TypeNames::Number && intOrFloat(slotType));
}
