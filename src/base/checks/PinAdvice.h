#pragma once

#include <QString>

class BoardPinTable;

// What to tell a student who wrote a pin the way it is printed on a board or said aloud,
// "D13", "A0", "пин 13", into a slot that takes a pin's number: which number to write on
// the chosen board. Written with or without blanks, in either case, with Latin or Russian
// letters.
namespace PinAdvice {

// The advice for the text of a pin's slot; an empty string when it does not look like a
// pin, or names one the way the board's sketches do (A0 on the Uno).
QString forText(const QString &text, const BoardPinTable &pins);

} // namespace PinAdvice
