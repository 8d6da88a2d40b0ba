#pragma once

#include <QtGlobal>

#include <vector>

// Follows a JSON text as it is scanned, bracket by bracket, string by string and word by
// word, and tells whether one of its objects has a key twice where one of the key's values
// is an object or an array. Qt 5.15's parser leaks such a value (as in {"a": [1], "a": [2],
// "a": 3} or {"b": 1, "a": [1], "a": 2}), so a text that has one must not be handed to it
// whole. Only objects that Qt parses whole matter, and those are well formed, so the scan
// needs to tell keys from values only where the text is.
class DuplicateKeys
{
public:
    // Forgets what was seen: a new text begins.
    void clear();
    // An object or an array begins; it is also the value of a member when an object is open.
    void open(bool object);
    // The object or array opened last ends.
    void close();
    // A string, its bytes between the quotes: a key where an object expects one.
    void string(const char *text, qsizetype size);
    // A number or a literal.
    void scalar();

    bool found() const { return m_found; }

private:
    struct Level
    {
        bool object;
        bool keyNext;
        // The level's keys are those from here on.
        size_t firstKey;
    };
    struct Key
    {
        uint hash;
        // An escape may spell a key another way, so it may be the same as any other.
        bool escaped;
        bool container;
    };

    // The value of the member whose key came last begins.
    void valueBegins(bool container);
    static bool same(const Key &a, const Key &b);

    std::vector<Level> m_levels;
    // The keys of every object open, the innermost one's last.
    std::vector<Key> m_keys;
    bool m_found = false;
};
