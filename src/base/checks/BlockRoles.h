#pragma once

#include <QStringList>

class Block;

// What the checks before a compile know of the catalogue's blocks, found by their code
// template: the blocks that set up, write and read pins, switch the output to the screen
// on, print, wait and stand for labels; the slots that take a pin; and the slots the
// sketch compiles without.
namespace BlockRoles {

enum class Role {
    None,
    PinOutput,
    PinInput,
    PinWrite,
    PinRead,
    SerialBegin,
    Print,
    // Asks what arrived over the serial line.
    SerialRead,
    Delay,
    Label,
    GoTo,
};

Role role(const Block &block);
bool isPinSlot(const Block &block, int index);
// Whether the sketch still compiles with slot `index` of `block` left empty.
bool mayBeEmpty(const Block &block, int index);
// The templates known here, which must be the catalogue's own.
QStringList templates();

} // namespace BlockRoles
