#pragma once

#include "base/core/SourceCodeError.h"

#include <QList>

class Block;
class LineMap;

// The compiler's messages that blocks can cause, told in plain words in the interface
// language: what is wrong with the block on that line and what to do about it.
namespace CompilerMessages {

// Puts its explanation on every error that a rule explains and whose line a statement of
// the program wrote; `statements` is the map of lines of the sketch that was compiled.
void explain(QList<SourceCodeError> &errors, const LineMap &statements);
// The plain sentence for the compiler's message about `block`, naming the block; empty
// when no rule explains the message.
QString explanation(const QString &message, const Block &block);

} // namespace CompilerMessages
