/*
 * Finds blocks in the catalogue and words them the way the palette shows them. The public
 * functions differ in the condition they hand to find(), which returns the first matching entry
 * with its category; named() then builds a temporary block from the entry to get its words, while
 * quotedCategory() needs the category alone.
 */
#include "PaletteNames.h"

#include "base/blocks/Block.h"
#include "base/blocks/BlockText.h"
#include "base/blocks/Catalogue.h"
#include "base/blocks/TypeNames.h"
#include "base/library/BlocksLibrary.h"

#include <QCoreApplication>

#include <functional>

namespace PaletteNames {

namespace {

// A category of -1 means that no entry matched.
struct Found
{
    Catalogue::Entry entry;
    int category = -1;
};

// Searches by category number and then in catalogue order, so of several matching entries the
// earliest is the one the student is sent to. The condition is not kept after the call, so it may
// capture the caller's arguments by reference.
Found find(const std::function<bool(const Catalogue::Entry &)> &wanted)
{
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const Catalogue::Entry &entry : Catalogue::entries(category)) {
            if (wanted(entry))
                return {entry, category};
        }
    }
    return {};
}

QString quotedCategory(int category)
{
    return QCoreApplication::translate("ProgramCheck", "«%1»")
            .arg(BlocksLibrary::categoryName(category));
}

// The block's words as the palette shows them, the slots filled in.
QString named(const Found &found, const QStringList &slotTexts)
{
    if (found.category < 0)
        return QString();
    const StackPtr block(new Block(found.entry.objectType,
                                   0,
                                   0,
                                   QString::fromUtf8(found.entry.signature),
                                   QString::fromLatin1(found.entry.codeTemplate),
                                   QColor()));
    // Stops at the shorter of the two: surplus texts are dropped, and slots without a text stay
    // empty.
    for (int i = 0; i < slotTexts.size() && i < block->argCount(); ++i)
        block->slot(i)->setLineEditText(slotTexts.at(i));
    // Both values go in through one arg() call, which fills the markers in a single pass. With two
    // calls in a row, a "%2" typed into a slot would be taken for the category's place.
    return QCoreApplication::translate("ProgramCheck", "«%1» из «%2»")
            .arg(shownText(*block), BlocksLibrary::categoryName(found.category));
}

} // namespace

QString blockWithTemplate(const QString &codeTemplate, const QStringList &slotTexts)
{
    return named(find([&](const Catalogue::Entry &entry) {
                     return QLatin1String(entry.codeTemplate) == codeTemplate;
                 }),
                 slotTexts);
}

QString objectSetup(int type, const QString &name)
{
    // The object's slot is the set-up block's first, and its return type the object's.
    return named(find([type](const Catalogue::Entry &entry) {
                     return entry.objectType == Block::ObjectSetup
                            && QString::fromUtf8(entry.signature)
                                       .startsWith(typeName(type) + QLatin1Char(':'));
                 }),
                 {name});
}

QString categoryOfKind(int objectType)
{
    return quotedCategory(find([objectType](const Catalogue::Entry &entry) {
                              return entry.objectType == objectType;
                          }).category);
}

QString variableCategory(int type)
{
    return quotedCategory(BlocksLibrary::variableCategory(type));
}

} // namespace PaletteNames
