/*
 * Keeps a flag per two-byte flash word and counts the flags set.
 */
#include "StopSet.h"

#include <algorithm>

StopSet::StopSet(uint32_t flashSize)
    : m_words(flashSize / 2, false)
{}

void StopSet::add(int64_t address)
{
    if (address < 0 || address % 2 != 0 || uint64_t(address / 2) >= m_words.size())
        return;
    // An address added twice counts once.
    if (!m_words[size_t(address / 2)])
        ++m_count;
    m_words[size_t(address / 2)] = true;
}

void StopSet::clear()
{
    std::fill(m_words.begin(), m_words.end(), false);
    m_count = 0;
}
