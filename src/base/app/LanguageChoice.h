#pragma once

#include <QString>

class QWidget;

// The interface language the user chooses in the program. The language file is read
// before the first window exists, so a choice takes effect at the next start: it is
// written at once and the user is told so, in the language in use and in the chosen one.
namespace LanguageChoice {

// The sentence that says so, in the language whose catalogue is at `catalogue`.
QString restartNotice(const QString &catalogue);
// Writes `languageName` into the language file and tells the user, above `parent`, that
// the next start shows it (no need when it is the language in use).
bool choose(const QString &languageName, QWidget *parent);

} // namespace LanguageChoice
