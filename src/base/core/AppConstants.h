#pragma once

#include <QString>

// Fixed values of the application; the per-user folder, the resources and the files
// the program writes are all named after them.
namespace AppConstants {

inline const QString applicationName = QStringLiteral("ZolvexStudio");
inline const QString languageFileName = QStringLiteral("lang.json");
inline const QString preferencesBaseName = QStringLiteral("prefs");
inline const QString studioVersion = QStringLiteral("2.1.4");
inline const QString commitHash = QStringLiteral("_");
inline const QString projectExtension = QStringLiteral("zvx");

} // namespace AppConstants
