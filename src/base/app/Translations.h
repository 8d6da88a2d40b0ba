#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QTranslator>

// A language the interface can be shown in.
struct InterfaceLanguage
{
    // As the language file names it.
    QString name;
    // As the language choice shows it: in the language itself, so that whoever reads it
    // finds their own.
    QString nativeName;
    // The program's catalogue among the built-in resources.
    QString catalogue;
    // Dates and numbers are shown in its form.
    QLocale locale;
};

// Makes the built-in catalogues available as resources.
void registerTranslationResources();
// The languages the program is translated into, Russian first.
const QList<InterfaceLanguage> &interfaceLanguages();
// The language a name of the language file chooses: Russian only for exactly "Russian",
// English for every other name. A name that is no language's is told in the log.
const InterfaceLanguage &interfaceLanguage(const QString &languageName);
// The catalogue resource for an interface language. On Windows the Russian interface
// also switches the locale codec to the console's code page.
QString selectTranslation(const QString &languageName);

// The program's catalogue of a language and Qt's own (its file dialogs, colour dialog,
// print preview and standard buttons), installed while this lives; dates and numbers
// follow the language's locale from then on.
class InstalledLanguage
{
public:
    explicit InstalledLanguage(const InterfaceLanguage &language);
    ~InstalledLanguage();
    InstalledLanguage(const InstalledLanguage &) = delete;
    InstalledLanguage &operator=(const InstalledLanguage &) = delete;

    // Whether Qt's own catalogue of the language was found; English needs none.
    bool hasQtCatalogue() const { return !m_qt.isEmpty(); }

private:
    QTranslator m_program;
    QTranslator m_qt;
};
