#pragma once

#include "base/blocks/Block.h"

#include <QString>

// Small helpers that assemble programs the way the user's mouse would.
namespace TestPrograms {

StackPtr make(int objectType, const QString &signature, const QString &codeCall = QString());
// A variable's palette block as the library makes it ("int:x" named x).
StackPtr variable(const QString &signature, int objectType = Block::VariableBlock);
// Plugs `value` into slot `index` of `parent`; returns the plugged block.
Block *plug(Block *parent, int index, StackPtr value);
// Types `text` into the empty slot `index` of `parent`.
void type(Block *parent, int index, const QString &text);
// Hangs the chain of `block` (with its bars) under `above`, before what followed it.
// Returns the last block of the inserted chain.
Block *hang(Block *above, StackPtr block);

} // namespace TestPrograms
