#pragma once

#include "base/blocks/Block.h"

#include <QColor>
#include <QSet>
#include <QString>

#include <vector>

// The built-in blocks of the palette, category by category in palette order, and the
// names that the generated sketch itself defines or uses.
namespace Catalogue {

// Most blocks take the colour of their category; these take one of their own.
enum class Shade { Category, Start, Logic, Label, GoTo, WiFi };

struct Entry
{
    Block::ObjectType objectType;
    const char *signature;
    const char *codeTemplate;
    Shade shade = Shade::Category;
    // Looked up in the translation catalogue under "BlocksLibrary"; the others are shown
    // as written in every language.
    bool translated = false;
};

// The built-in entries of a category 0-5 (the Start head included).
std::vector<Entry> entries(int category);
QColor colour(Shade shade, const QColor &categoryColour);
// The signature an entry shows in the current interface language.
QString signature(const Entry &entry);

// Identifiers that a variable or function of the user must not take: the sketch's own
// functions, the objects and classes it uses, what the block templates call, and the
// C++ keywords that C lacks (bool, true, new...). Either would break every sketch.
const QSet<QString> &sketchIdentifiers();

} // namespace Catalogue
