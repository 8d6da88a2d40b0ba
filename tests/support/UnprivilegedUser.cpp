#include "UnprivilegedUser.h"

#include <algorithm>

#include <grp.h>
#include <unistd.h>

namespace {

// The ids of "nobody" on Debian.
constexpr uid_t nobodyUser = 65534;
constexpr gid_t nobodyGroup = 65534;

} // namespace

UnprivilegedUser::UnprivilegedUser()
    : m_wasRoot(::geteuid() == 0)
{
    if (!m_wasRoot) {
        m_active = true;
        return;
    }
    m_groups.resize(size_t(std::max(0, ::getgroups(0, nullptr))));
    m_groups.resize(size_t(std::max(0, ::getgroups(int(m_groups.size()), m_groups.data()))));
    // Groups first: without root the process could no longer change them. Real and
    // effective ids both, since access() checks with the real ones.
    m_active = ::setgroups(0, nullptr) == 0 && ::setresgid(nobodyGroup, nobodyGroup, 0) == 0
               && ::setresuid(nobodyUser, nobodyUser, 0) == 0;
}

UnprivilegedUser::~UnprivilegedUser()
{
    if (!m_wasRoot)
        return;
    const bool restored = ::setresuid(0, 0, 0) == 0 && ::setresgid(0, 0, 0) == 0
                          && ::setgroups(m_groups.size(), m_groups.data()) == 0;
    // A test process left without root would fail the tests after this one in odd ways.
    if (!restored)
        ::_exit(1);
}
