#pragma once

#include <QColor>
#include <QString>

// The closed table of the twelve type names. Indices are stored in project files, so
// the order never changes; -1 stands for "no type".
namespace TypeNames {

enum Index {
    NoType = -1,
    Void = 0,
    Int = 1,
    Float = 2,
    Number = 3,
    Bool = 4,
    String = 5,
    Any = 6,
    Servo = 7,
    DcMotor = 8,
    StepperMotor = 9,
    Ultrasonic = 10,
    Char = 11,
};

constexpr int count = 12;

} // namespace TypeNames

// Index of an exactly spelled type name, or -1 with a debug line.
int typeIndex(const QString &name);
// The name of an index from 0 to 11; an empty string for anything else.
QString typeName(int index);
QColor typeColour(int index);
bool isNumericType(int index);
bool isObjectType(int index);
// Whether a slot of type slotType takes a value block returning valueType.
bool accepts(int slotType, int valueType);
