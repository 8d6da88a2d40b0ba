#pragma once

#include <QString>
#include <QStringList>

// Names typed by the user (variables, functions, parameters, objects, labels) become C
// identifiers through these functions; the palette and the project keep the typed name.

// Latin-only text: Cyrillic letters are spelled out, blanks become underscores, every
// other character outside the allowed set is dropped.
QString transliterate(const QString &text);
bool isValidIdentifier(const QString &text);
QString trimTrailingSpace(const QString &text);
// Text that a number slot takes as a number: a base-10 integer or a floating-point number,
// blanks around it allowed.
bool isNumberText(const QString &text);
// The 32 keywords of C89 and printf, in their fixed order.
const QStringList &reservedWords();
// A plain modal message box without a title of its own.
void showMessage(const QString &text);
