/*
 * Looks the effective user id up in the system's account database.
 */
#include "UserAccount.h"

#include <pwd.h>
#include <unistd.h>

namespace UserAccount {

QString name()
{
    const passwd *account = ::getpwuid(::geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : QString();
}

} // namespace UserAccount
