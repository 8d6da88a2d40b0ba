#pragma once

#include <sys/types.h>

#include <vector>

// For the life of the object the process runs as an account without privileges, so that
// permissions hold: as root (which CI is) it takes the ids of the account "nobody", keeping
// root as its saved id so that it can become root again at the end; any other user is
// already unprivileged and stays as it is. Files that the account is to reach must be
// open to others.
class UnprivilegedUser
{
public:
    UnprivilegedUser();
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser &) = delete;
    UnprivilegedUser &operator=(const UnprivilegedUser &) = delete;

    // False when root could not give up its privileges; the test must then be skipped.
    bool active() const { return m_active; }

private:
    bool m_wasRoot = false;
    bool m_active = false;
    std::vector<gid_t> m_groups;
};
