#pragma once

#include <QString>

// The user's home folder, without a trailing separator. Qt takes it from HOME and, when
// that is unset, answers the root folder, where the program would keep its settings (or,
// as root, create a folder at the top of the file system). Without HOME the account's
// home folder from the system is used, and the temporary folder when the account has
// none.
QString homeFolder();
