#pragma once

#include "Block.h"
#include "Wording.h"

#include <QColor>
#include <QSet>
#include <QString>

#include <vector>

// The built-in blocks of the palette, category by category in palette order, and the
// names that the generated sketch itself defines or uses.
//
// A built-in block is known by what it is: its signature, which project files hold in
// every language (the words of the Russian interface, which every version has written),
// and its code template. What it shows comes from its label, one text per block looked up
// in the translation catalogue under "BlocksLibrary", whose numbered slots a language may
// put in its own order.
namespace Catalogue {

// Most blocks take the colour of their category; these take one of their own.
enum class Shade { Category, Start, Logic, Label, GoTo, WiFi };

struct Entry
{
    Block::ObjectType objectType;
    const char *signature;
    // The words shown, "%1" ... "%n" standing for the slots in the signature's order; none
    // for the end bar.
    const char *label;
    const char *codeTemplate;
    Shade shade = Shade::Category;
};

// The built-in entries of a category 0-5 (the Start head included).
std::vector<Entry> entries(int category);
const Entry &startHead();
// The else bar and the end bar, which compound blocks make for themselves.
const Entry &elseBar();
const Entry &endBar();
QColor colour(Shade shade, const QColor &categoryColour);

// The built-in entry a block of a program is, or none (the user's variables, functions
// and parameters, whose words are the user's).
const Entry *find(int objectType, const QString &signature, const QString &codeTemplate);
// The signature a file's block has: earlier English versions wrote some built-in blocks
// with English words, which name the same blocks.
QString fileSignature(const QString &signature);
// The words of an entry's block in the interface language; the Russian ones when the
// translation does not show every slot exactly once, none for a block without words.
const Wording *wording(const Entry &entry, int slotCount);

// Identifiers that a variable or function of the user must not take: the sketch's own
// functions, the objects and classes it uses, what the block templates call, and the
// C++ keywords that C lacks (bool, true, new...). Either would break every sketch.
const QSet<QString> &sketchIdentifiers();

} // namespace Catalogue
