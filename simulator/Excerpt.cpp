#include "Excerpt.h"

#include <cstdio>

namespace {

// Enough to recognise a command by; a message stays one short line.
constexpr size_t longestExcerpt = 64;

} // namespace

std::string excerpt(std::string_view line)
{
    std::string text;
    for (const char c : line.substr(0, longestExcerpt)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            text += c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            text += escaped;
        }
    }
    return line.size() > longestExcerpt ? text + "..." : text;
}
