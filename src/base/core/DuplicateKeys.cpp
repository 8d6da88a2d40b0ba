#include "DuplicateKeys.h"

#include <QHashFunctions>

#include <cstring>

void DuplicateKeys::clear()
{
    m_levels.clear();
    m_keys.clear();
    m_found = false;
}

void DuplicateKeys::open(bool object)
{
    valueBegins(true);
    m_levels.push_back({object, true, m_keys.size()});
}

void DuplicateKeys::close()
{
    m_keys.resize(m_levels.back().firstKey);
    m_levels.pop_back();
}

void DuplicateKeys::string(const char *text, qsizetype size)
{
    Level &level = m_levels.back();
    if (!level.object || !level.keyNext) {
        valueBegins(false);
        return;
    }
    level.keyNext = false;
    const Key key{
            qHashBits(text, size_t(size)), std::memchr(text, '\\', size_t(size)) != nullptr, false};
    // Of two values of one key, Qt keeps one and drops the other.
    for (size_t i = level.firstKey; i < m_keys.size(); ++i) {
        if (m_keys[i].container && same(m_keys[i], key))
            m_found = true;
    }
    m_keys.push_back(key);
}

void DuplicateKeys::scalar()
{
    valueBegins(false);
}

void DuplicateKeys::valueBegins(bool container)
{
    if (m_levels.empty() || !m_levels.back().object)
        return;
    Level &level = m_levels.back();
    level.keyNext = true;
    if (!container || m_keys.size() == level.firstKey)
        return;
    // Keys after this one are compared with it in string().
    Key &key = m_keys.back();
    key.container = true;
    for (size_t i = level.firstKey; i + 1 < m_keys.size(); ++i) {
        if (same(m_keys[i], key))
            m_found = true;
    }
}

bool DuplicateKeys::same(const Key &a, const Key &b)
{
    // Two keys of the same hash are taken for the same: reading such a text member by
    // member costs time, never a wrong value.
    return a.escaped || b.escaped || a.hash == b.hash;
}
