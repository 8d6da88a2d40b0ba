#include "Translations.h"

#include <QTextCodec>
#include <QtGlobal>

void registerTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

QString selectTranslation(const QString &languageName)
{
    if (languageName == QLatin1String("Russian")) {
#ifdef Q_OS_WIN
        // Elsewhere the locale codec stays UTF-8: IBM866 would garble every non-ASCII
        // file name, and a project named in Russian could not be saved or opened.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("IBM866"));
#endif
        return QStringLiteral(":Translations/ZolvexStudio_ru");
    }
    return QStringLiteral(":Translations/ZolvexStudio_en");
}
