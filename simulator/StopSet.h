#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The flash addresses at which the firmware is to be stopped: a bit per instruction word,
// so that looking an address up after every instruction costs next to nothing.
class StopSet
{
public:
    explicit StopSet(uint32_t flashSize);

    bool empty() const { return m_count == 0; }
    // Addresses beyond the flash or between instruction words are left out.
    void add(int64_t address);
    void clear();
    bool contains(uint32_t address) const
    {
        const uint32_t word = address / 2;
        return word < m_words.size() && m_words[word];
    }

private:
    std::vector<bool> m_words;
    size_t m_count = 0;
};
