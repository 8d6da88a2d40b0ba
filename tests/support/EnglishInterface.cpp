/*
 * Loads the English catalogue once, then installs or removes its translator on request; a flag
 * skips requests for the language already in use.
 */
#include "EnglishInterface.h"

#include "base/app/Translations.h"

#include <QCoreApplication>

EnglishInterface::EnglishInterface()
{
    registerTranslationResources();
    if (!m_english.load(selectTranslation(QStringLiteral("English"))))
        qFatal("The English catalogue is not built in");
}

EnglishInterface::~EnglishInterface()
{
    // The translator must leave the application before the member is destroyed.
    speak(false);
}

void EnglishInterface::speak(bool english)
{
    if (english == m_speaksEnglish)
        return;
    if (english)
        QCoreApplication::installTranslator(&m_english);
    else
        QCoreApplication::removeTranslator(&m_english);
    m_speaksEnglish = english;
}
