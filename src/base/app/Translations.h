#pragma once

#include <QString>

class QTranslator;

// Makes the built-in catalogues available as resources.
void registerTranslationResources();
// The catalogue resource for an interface language: Russian only for exactly "Russian",
// English for every other name. On Windows the Russian interface also switches the
// locale codec to the console's code page.
QString selectTranslation(const QString &languageName);
