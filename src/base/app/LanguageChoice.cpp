/*
 * Stores the interface language the user picks and announces that it shows from the next start.
 * The file is written first; the message follows when that succeeded and the choice differs from
 * the language in use. Its text joins the notice from the installed catalogue with the one
 * restartNotice() looks up in the chosen language's catalogue.
 */
#include "LanguageChoice.h"

#include "Preferences.h"
#include "Translations.h"
#include "base/core/Dialogs.h"

#include <QCoreApplication>
#include <QTranslator>

namespace LanguageChoice {

namespace {

const char notice[] = QT_TRANSLATE_NOOP("LanguageChoice",
                                        "Язык интерфейса сменится при следующем запуске "
                                        "программы.");

} // namespace

QString restartNotice(const QString &catalogue)
{
    // Local and never installed, so the running interface keeps its language.
    QTranslator translator;
    translator.load(catalogue);
    const QString translated = translator.translate("LanguageChoice", notice);
    return translated.isEmpty() ? QString::fromUtf8(notice) : translated;
}

bool choose(const QString &languageName, QWidget *parent)
{
    // writeUiLanguage() has already shown the failure to the user.
    if (!writeUiLanguage(languageName))
        return false;
    // Back to the language in use: the next start shows what this one shows.
    if (languageName == preferences().uiLanguage)
        return true;
    const QString inUse = QCoreApplication::translate("LanguageChoice", notice);
    const QString chosen = restartNotice(interfaceLanguage(languageName).catalogue);
    Dialogs::instance().message({QCoreApplication::translate("LanguageChoice", "Язык интерфейса"),
                                 inUse == chosen ? inUse : inUse + QStringLiteral("\n\n") + chosen,
                                 Dialogs::Icon::Information,
                                 parent});
    return true;
}

} // namespace LanguageChoice
