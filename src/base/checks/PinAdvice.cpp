/*
 * Recognises a pin written with a word or a row letter and picks the advice for the chosen board.
 * parse() reduces the text to a row and a number, and forText() looks these up in the board's
 * table: a pin that exists leads to its number, one that does not leads to the range of pins the
 * board has.
 */
#include "PinAdvice.h"

#include "CheckMessages.h"
#include "base/firmware/BoardPinTable.h"

namespace PinAdvice {

namespace {

// A pin as written: "пин", "pin" or neither, then the letter of its row, then its number.
struct Written
{
    QChar row;
    int number = -1;
};

// Blanks and case are dropped first, then the word, then the letter: "Пин 13" becomes "пин13" and
// gives 13 without a row, "пин A0" gives row A and 0. The number stays -1 when the text is no pin.
Written parse(const QString &text)
{
    QString rest = text.simplified().toLower();
    rest.remove(QLatin1Char(' '));
    Written pin;
    bool prefixed = false;
    for (const QString &word : {QStringLiteral("пин"), QStringLiteral("pin")}) {
        if (rest.startsWith(word)) {
            rest.remove(0, word.size());
            prefixed = true;
            break;
        }
    }
    // The Russian А and Д, typed with the keyboard left in Russian.
    if (!rest.isEmpty() && QStringLiteral("dд").contains(rest.at(0)))
        pin.row = QLatin1Char('D');
    else if (!rest.isEmpty() && QStringLiteral("aа").contains(rest.at(0)))
        pin.row = QLatin1Char('A');
    if (!pin.row.isNull())
        rest.remove(0, 1);
    bool isNumber = false;
    const int number = rest.toInt(&isNumber);
    // toInt() also accepts a sign, so the first character must be a digit: "D-5" is no pin.
    const bool digits = !rest.isEmpty() && rest.size() <= 3 && rest.at(0).isDigit();
    if ((prefixed || !pin.row.isNull()) && isNumber && digits)
        pin.number = number;
    return pin;
}

} // namespace

QString forText(const QString &text, const BoardPinTable &pins)
{
    const QString trimmed = text.trimmed();
    const Written pin = parse(trimmed);
    if (pin.number < 0 || pins.numberOf(trimmed) >= 0)
        return QString();
    // On a board without D names, "D13" is treated as plain 13. An A pin has to be looked up by
    // name, as its number differs from the one written.
    const bool named = pin.row == QLatin1Char('A')
                       || (pin.row == QLatin1Char('D') && pins.hasDigitalNames());
    if (named) {
        const QString name = pin.row + QString::number(pin.number);
        const int number = pins.numberOf(name);
        if (number >= 0)
            return CheckMessages::pinNamed(trimmed, pins.boardName(), name, number);
    } else if (pin.number < pins.count()) {
        return CheckMessages::pinIsANumber(trimmed, pin.number);
    }
    return CheckMessages::noSuchPin(trimmed, pins.boardName(), pins.count() - 1);
}

} // namespace PinAdvice
