#include "Translations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QTextCodec>
#include <QtGlobal>

void registerTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

const QList<InterfaceLanguage> &interfaceLanguages()
{
    static const QList<InterfaceLanguage> languages{
            {QStringLiteral("Russian"),
             QStringLiteral("Русский"),
             QStringLiteral(":Translations/ZolvexStudio_ru"),
             QLocale(QLocale::Russian, QLocale::Russia)},
            {QStringLiteral("English"),
             QStringLiteral("English"),
             QStringLiteral(":Translations/ZolvexStudio_en"),
             QLocale(QLocale::English, QLocale::UnitedKingdom)},
    };
    return languages;
}

namespace {

const InterfaceLanguage *findLanguage(const QString &name)
{
    for (const InterfaceLanguage &language : interfaceLanguages()) {
        if (language.name == name)
            return &language;
    }
    return nullptr;
}

// Language files written by hand have always given English for any other name.
const InterfaceLanguage &english()
{
    return interfaceLanguages().at(1);
}

} // namespace

const InterfaceLanguage &interfaceLanguage(const QString &languageName)
{
    if (const InterfaceLanguage *language = findLanguage(languageName))
        return *language;
    // The log says why a misspelt name gave English.
    qDebug() << "Unknown interface language" << languageName << "in the language file;"
             << "the interface is in English";
    return english();
}

QString selectTranslation(const QString &languageName)
{
    const InterfaceLanguage *found = findLanguage(languageName);
    const InterfaceLanguage &language = found ? *found : english();
#ifdef Q_OS_WIN
    // Elsewhere the locale codec stays UTF-8: IBM866 would garble every non-ASCII
    // file name, and a project named in Russian could not be saved or opened.
    if (language.locale.language() == QLocale::Russian)
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("IBM866"));
#endif
    return language.catalogue;
}

InstalledLanguage::InstalledLanguage(const InterfaceLanguage &language)
{
    // A missing catalogue leaves the texts as they are: the program's Russian ones, Qt's
    // English ones.
    m_program.load(language.catalogue);
    QCoreApplication::installTranslator(&m_program);
    if (language.locale.language() != QLocale::English) {
        m_qt.load(language.locale,
                  QStringLiteral("qt"),
                  QStringLiteral("_"),
                  QLibraryInfo::location(QLibraryInfo::TranslationsPath));
        QCoreApplication::installTranslator(&m_qt);
    }
    QLocale::setDefault(language.locale);
}

InstalledLanguage::~InstalledLanguage()
{
    QCoreApplication::removeTranslator(&m_qt);
    QCoreApplication::removeTranslator(&m_program);
}
