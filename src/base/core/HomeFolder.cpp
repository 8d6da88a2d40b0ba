#include "HomeFolder.h"

#include <QDir>

#ifdef Q_OS_UNIX
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// The home folder that the account database gives the account whose rights this process
// has, or the temporary folder when there is no entry or its folder does not exist.
QString accountHomeFolder()
{
    const passwd *account = ::getpwuid(::geteuid());
    const QString folder = account && account->pw_dir
                                   ? QDir::cleanPath(QFile::decodeName(account->pw_dir))
                                   : QString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::tempPath();
}

} // namespace
#endif

QString homeFolder()
{
#ifdef Q_OS_UNIX
    if (qEnvironmentVariableIsEmpty("HOME"))
        return accountHomeFolder();
#endif
    return QDir::homePath();
}
