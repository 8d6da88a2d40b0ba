#include "BlockRoles.h"

#include "base/blocks/Block.h"

#include <QHash>

namespace BlockRoles {

namespace {

struct Facts
{
    Role role = Role::None;
    // One bit per slot.
    unsigned pinSlots = 0;
    unsigned emptySlotsCompile = 0;
};

// Which empty slots compile was found by compiling every catalogue block with each of its
// slots left empty, the others filled: an empty slot gives no code at all, so "delay(*1000)"
// fails while "Serial.println()" prints an empty line, "return" returns nothing and
// "( - 5)" is a negative number.
const QHash<QString, Facts> &table()
{
    static const QHash<QString, Facts> facts = {
            {QStringLiteral("pinMode(%d, OUTPUT)"), {Role::PinOutput, 0b1, 0}},
            {QStringLiteral("pinMode(%d, INPUT)"), {Role::PinInput, 0b1, 0}},
            {QStringLiteral("digitalWrite(%d, HIGH)"), {Role::PinWrite, 0b1, 0}},
            {QStringLiteral("digitalWrite(%d, LOW)"), {Role::PinWrite, 0b1, 0}},
            {QStringLiteral("digitalRead(%d)"), {Role::PinRead, 0b1, 0}},
            {QStringLiteral("analogRead(%d)"), {Role::None, 0b1, 0}},
            {QStringLiteral("%s.attach(%d)"), {Role::None, 0b10, 0}},
            {QStringLiteral("%s.initPins(%d, %d)"), {Role::None, 0b110, 0}},
            {QStringLiteral("%s.InitPins(%d, %d, %d, %d)"), {Role::None, 0b11110, 0}},
            {QStringLiteral("Serial.begin(9600)"), {Role::SerialBegin, 0, 0}},
            {QStringLiteral("Serial.println(%s)"), {Role::Print, 0, 0b1}},
            {QStringLiteral("Serial.available()"), {Role::SerialRead, 0, 0}},
            {QStringLiteral("Serial.read()"), {Role::SerialRead, 0, 0}},
            {QStringLiteral("delay(%n*1000)"), {Role::Delay, 0, 0}},
            {QStringLiteral("%v:"), {Role::Label, 0, 0}},
            {QStringLiteral("goto %v"), {Role::GoTo, 0, 0}},
            {QStringLiteral("return %a"), {Role::None, 0, 0b1}},
            {QStringLiteral("(%n + %n)"), {Role::None, 0, 0b1}},
            {QStringLiteral("(%n - %n)"), {Role::None, 0, 0b1}},
            // The Wi-Fi library is the device's own and cannot be compiled against here:
            // what it takes is left to the compiler.
            {QStringLiteral("wifiController.sendLogMsg(%s)"), {Role::None, 0, 0b1}},
    };
    return facts;
}

Facts factsOf(const Block &block)
{
    return table().value(block.codeCall);
}

bool hasBit(unsigned bits, int index)
{
    return index >= 0 && index < 32 && (bits >> index) & 1u;
}

} // namespace

Role role(const Block &block)
{
    return factsOf(block).role;
}

bool isPinSlot(const Block &block, int index)
{
    return hasBit(factsOf(block).pinSlots, index);
}

bool mayBeEmpty(const Block &block, int index)
{
    // A slot beyond the template's placeholders never reaches the sketch.
    return hasBit(factsOf(block).emptySlotsCompile, index)
           || index >= block.codeCall.count(QLatin1Char('%'));
}

QStringList templates()
{
    return table().keys();
}

} // namespace BlockRoles
