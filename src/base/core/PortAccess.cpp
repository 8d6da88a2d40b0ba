/*
 * Asks the system whether the serial port's file can be read and written, and builds the advice
 * for a refused user from the port's group and the user's name.
 */
#include "PortAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

QString userName()
{
#ifdef Q_OS_UNIX
    if (const passwd *account = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(account->pw_name);
#endif
    return qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
}

// Serial ports belong to the group dialout on Debian and most other systems.
QString owningGroup(const QString &device)
{
    // Empty when the device is gone or its group has no name; the usual group then stands in.
    const QString group = QFileInfo(device).group();
    return group.isEmpty() ? QStringLiteral("dialout") : group;
}

} // namespace

bool PortAccess::mayReadAndWrite(const QString &device)
{
#ifdef Q_OS_UNIX
    // AT_EACCESS makes it check the effective user, the one userName() looks up; plain access()
    // would go by the real one.
    return ::faccessat(AT_FDCWD, QFile::encodeName(device).constData(), R_OK | W_OK, AT_EACCESS)
           == 0;
#else
    Q_UNUSED(device)
    return true;
#endif
}

// Membership of a group counts from the next login on.
QString PortAccess::noAccessText(const QString &portName, const QString &device)
{
    return QCoreApplication::translate(
                   "SaveLoadPanel",
                   "Нет доступа к порту %1: порт принадлежит группе %2, а пользователь %3 не "
                   "входит в неё.\n\nЧтобы войти в группу, выполните в терминале команду\nsudo "
                   "usermod -aG %2 %3\nа затем выйдите из системы и войдите снова.")
            .arg(portName, owningGroup(device), userName());
}
