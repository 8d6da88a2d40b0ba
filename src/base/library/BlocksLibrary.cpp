/*
 * Holds the palette: a list of blocks for each category, filled from the catalogue by init() and
 * then extended with the user's variables and functions. Variables are appended behind the
 * built-in blocks and remembered by their index in the category, so init() has to come first and
 * each insertion or removal has to keep those indexes in step. Sets of names, identifiers and
 * signatures mirror the lists and answer whether a new name is free. Changes raise m_revision and
 * emit changed(). Creating or removing a single entry is also told to the journal, if there is
 * one; restoring a variable and clearing are not.
 */
#include "BlocksLibrary.h"

#include "FunctionDraft.h"
#include "LibraryJournal.h"
#include "base/blocks/Catalogue.h"
#include "base/blocks/TypeNames.h"
#include "base/core/Dialogs.h"
#include "base/core/Identifiers.h"

#include <QDebug>

#include <algorithm>

namespace {

struct Placement
{
    int category;
    int objectType;
};

// Where a variable of the given type lives in the palette; category -1 when the type
// cannot be a variable at all.
Placement placementOf(int type)
{
    switch (type) {
    case TypeNames::Servo:
    case TypeNames::DcMotor:
    case TypeNames::StepperMotor:
        return {BlocksLibrary::Motion, Block::ObjectVariable};
    case TypeNames::Ultrasonic:
        return {BlocksLibrary::Sensors, Block::ObjectVariable};
    default:
        // The hardware types were taken out above, so what remains in the range from 0 to count -
        // 1 is a plain value. Any other number is refused with -1.
        if (type >= 0 && type < TypeNames::count)
            return {BlocksLibrary::Math, Block::VariableBlock};
        return {-1, -1};
    }
}

// The label text of a signature: everything after the return type.
QString signatureKey(const QString &signature)
{
    // "void:blink" gives "blink". Leaving the return type out makes two functions that differ only
    // in it equal, as C++ cannot overload on the return type. Without a colon the key is empty.
    const int colon = signature.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : signature.mid(colon + 1);
}

// The identifier a function's code template calls.
QString calledIdentifier(const QString &codeCall)
{
    // "blink(5)" gives "blink". A template without a bracket is returned whole, because left()
    // takes a negative length as the entire string.
    return codeCall.left(codeCall.indexOf(QLatin1Char('(')));
}

} // namespace

BlocksLibrary::BlocksLibrary()
{
    // Matched to the categories by position: colour i belongs to category i, so a reordered
    // category needs its colour moved too.
    const std::array<QColor, categoryCount> colours = {QColor(102, 138, 235),
                                                       QColor(162, 118, 231),
                                                       QColor(216, 162, 10),
                                                       QColor(232, 144, 70),
                                                       QColor(134, 178, 55),
                                                       QColor(98, 178, 175)};
    for (int i = 0; i < categoryCount; ++i)
        m_categories[size_t(i)] = {categoryName(i), colours[size_t(i)], {}};
}

QString BlocksLibrary::categoryName(int index)
{
    switch (index) {
    case Motion:
        return tr("Движение");
    case Sensors:
        return tr("Датчики");
    case Conditions:
        return tr("Условия");
    case Controls:
        return tr("Управление");
    case Math:
        return tr("Математика");
    case MyBlocks:
        return tr("Мои блоки");
    default:
        return QString();
    }
}

int BlocksLibrary::variableCategory(int type)
{
    // Gives -1 for a type that cannot be a variable.
    return placementOf(type).category;
}

BlocksLibrary::~BlocksLibrary() = default;

void BlocksLibrary::init()
{
    for (int i = 0; i < categoryCount; ++i) {
        fill(i);
        // Taken right after filling, before a variable can be added: clearVariables() cuts the
        // lists back to these lengths.
        m_builtInCounts[size_t(i)] = m_categories[size_t(i)].blocks.size();
    }
}

void BlocksLibrary::fill(int category)
{
    const QColor categoryColour = m_categories[size_t(category)].colour;
    for (const Catalogue::Entry &entry : Catalogue::entries(category)) {
        // The start block has its own fixed position and colour, so it is built apart. It goes
        // straight into the list, without the new revision and the changed() signal that
        // insertBlock() gives the others.
        if (entry.objectType == Block::StartHead) {
            m_categories[size_t(category)].blocks.push_back(createStartHead());
            continue;
        }
        addBlock(entry.objectType,
                 QString::fromUtf8(entry.signature),
                 QString::fromUtf8(entry.codeTemplate),
                 category,
                 Catalogue::colour(entry.shade, categoryColour));
    }
}

Block *BlocksLibrary::addBlock(int objectType,
                               const QString &signature,
                               const QString &codeCall,
                               int category,
                               const QColor &colour)
{
    BlockList &blocks = m_categories.at(size_t(category)).blocks;
    // The current size as index means behind the last block.
    return insertBlock(int(blocks.size()), objectType, signature, codeCall, category, colour);
}

Block *BlocksLibrary::insertBlock(int index,
                                  int objectType,
                                  const QString &signature,
                                  const QString &codeCall,
                                  int category,
                                  const QColor &colour)
{
    // Raised before changed() is emitted, so that a listener already sees the new number.
    ++m_revision;
    StackPtr block(new Block(objectType, 0, 0, signature, codeCall, colour));
    block->setNameFromLabel();
    BlockList &blocks = m_categories.at(size_t(category)).blocks;
    // In a list of 4 blocks an index of 9 becomes 4, which appends, and -3 becomes 0.
    index = std::clamp(index, 0, int(blocks.size()));
    // The list owns the block; the raw pointer is valid only as long as the block stays in it.
    Block *raw = blocks.insert(blocks.begin() + index, std::move(block))->get();
    emit changed();
    return raw;
}

StackPtr BlocksLibrary::createStartHead() const
{
    return StackPtr(new Block(Block::StartHead,
                              100,
                              100,
                              QString::fromUtf8(Catalogue::startHead().signature),
                              QString(),
                              Catalogue::colour(Catalogue::Shade::Start, QColor())));
}

QString BlocksLibrary::variableRefusal(const QString &name, const QString &replaced) const
{
    const QString taken = tr("Ошибка при создании переменной. Такое имя уже есть!");
    // `replaced` names the variable that is about to give way. Its own name is no clash, so a
    // variable can keep its name while its type or colour changes.
    if (name != replaced && variableNameExists(name))
        return taken;
    // The sketch uses the transliterated name, so this is what has to be a valid and free
    // identifier; two different names can end up as the same one.
    const QString identifier = transliterate(name);
    if (!isValidIdentifier(identifier))
        return tr("Некорректное имя переменной. Имя не должно: \n1) быть пустым \n2) содержать "
                  "символы (кроме нижнего подчеркивания: _) \n3) начинаться с цифры \n");
    // The old variable's identifier is released by the replacement and may be used again, but only
    // if that variable exists.
    const bool ownIdentifier
            = variableNameExists(replaced) && identifier == transliterate(replaced);
    if (!ownIdentifier && identifierTaken(identifier))
        return taken;
    return QString();
}

bool BlocksLibrary::createVariable(const QString &name, int type, const QColor &colour)
{
    if (const QString refusal = variableRefusal(name); !refusal.isEmpty()) {
        showMessage(refusal);
        return false;
    }
    const Placement placement = placementOf(type);
    // Checked before anything is stored, so a type without a place leaves the library unchanged.
    if (placement.category < 0) {
        qDebug() << "ERROR! It is not hardware block";
        return false;
    }
    Variable variable;
    variable.category = placement.category;
    // The index the block will get when addBlock() appends it: with 5 blocks in the category it is
    // 5. It must be read before the append.
    variable.index = int(m_categories[size_t(placement.category)].blocks.size());
    variable.type = type;
    variable.name = name;
    variable.identifier = transliterate(name);
    variable.colour = colour;
    // Variable, name and identifier are entered before addBlock() emits changed(), so listeners
    // find the variable already known.
    m_variables.append(variable);
    m_variableNames.insert(name);
    m_variableIdentifiers.insert(variable.identifier);
    addBlock(placement.objectType,
             typeName(type) + QLatin1Char(':') + name,
             QString(),
             placement.category,
             colour);
    // Told last, when both the records and the palette hold the variable.
    if (m_journal)
        m_journal->variableCreated(variable);
    return true;
}

void BlocksLibrary::restoreVariable(const Variable &variable, int position)
{
    // Reverses the shift made by deleteVariable(). Restoring index 6 moves the variables now at 6
    // and 7 to 7 and 8. This has to precede the insertion below, or the restored variable would be
    // shifted as well.
    for (Variable &other : m_variables) {
        if (other.category == variable.category && other.index >= variable.index)
            ++other.index;
    }
    // `position` is the place in m_variables, while variable.index is the place among the blocks
    // of the category. Names are not checked here, so the caller has to pass a variable whose name
    // and identifier are free.
    m_variables.insert(std::clamp(position, 0, int(m_variables.size())), variable);
    m_variableNames.insert(variable.name);
    m_variableIdentifiers.insert(variable.identifier);
    insertBlock(variable.index,
                placementOf(variable.type).objectType,
                typeName(variable.type) + QLatin1Char(':') + variable.name,
                QString(),
                variable.category,
                variable.colour);
}

bool BlocksLibrary::replaceVariable(const QString &oldName,
                                    const QString &newName,
                                    int type,
                                    const QColor &colour)
{
    // Checked before the deletion, so a refused name leaves the old variable in place.
    if (const QString refusal = variableRefusal(newName, oldName); !refusal.isEmpty()) {
        showMessage(refusal);
        return false;
    }
    // Frees the old name and identifier, without which createVariable() would refuse a name that
    // is kept. The new block goes to the end of its category, and the journal sees a deletion
    // followed by a creation. An unknown old name is ignored.
    deleteVariable(oldName);
    return createVariable(newName, type, colour);
}

bool BlocksLibrary::deleteVariable(const QString &name)
{
    const auto found = std::find_if(m_variables.begin(),
                                    m_variables.end(),
                                    [&name](const Variable &v) { return v.name == name; });
    if (found == m_variables.end())
        return false;
    ++m_revision;
    // A copy, because erasing invalidates `found` while the record is still needed below and by
    // the journal. The position is likewise worked out before the erasure.
    const Variable removed = *found;
    const int position = int(found - m_variables.begin());
    m_variables.erase(found);
    m_variableNames.remove(removed.name);
    m_variableIdentifiers.remove(removed.identifier);
    // Blocks behind the removed one move up by one: after index 6 goes, the variable at 7 becomes
    // 6. Other categories keep their indexes.
    for (Variable &other : m_variables) {
        if (other.category == removed.category && other.index > removed.index)
            --other.index;
    }
    BlockList &blocks = m_categories.at(size_t(removed.category)).blocks;
    if (removed.index >= 0 && removed.index < int(blocks.size()))
        blocks.erase(blocks.begin() + removed.index);
    emit changed();
    if (m_journal)
        m_journal->variableDeleted(removed, position);
    return true;
}

void BlocksLibrary::clearVariables()
{
    // The variables' blocks follow the built-in ones in their categories.
    for (int category : {Motion, Sensors, Math}) {
        BlockList &blocks = m_categories[size_t(category)].blocks;
        // With 12 built-in blocks and 3 variables this erases indexes 12 to 14. The count comes
        // from init().
        blocks.erase(blocks.begin() + long(m_builtInCounts[size_t(category)]), blocks.end());
    }
    ++m_revision;
    m_variables.clear();
    m_variableNames.clear();
    m_variableIdentifiers.clear();
    emit changed();
}

bool BlocksLibrary::variableNameExists(const QString &name) const
{
    return m_variableNames.contains(name);
}

bool BlocksLibrary::identifierTaken(const QString &identifier) const
{
    // Variables, functions and the sketch's own identifiers share one set of names. value() gives
    // 0 for an unknown function without adding an entry.
    return m_variableIdentifiers.contains(identifier) || m_functionIdentifiers.value(identifier) > 0
           || Catalogue::sketchIdentifiers().contains(identifier);
}

bool BlocksLibrary::validateFunction(const FunctionDraft &draft) const
{
    // The checks run one after another and stop at the first failure, so the user sees one message
    // at a time. Nothing in the library is changed.
    const QStringList parameterNames = draft.parameterNames();
    // Works on a copy, so the order and number of the names stay intact. The call returns how many
    // it removed: "a", "b", "a" gives 1.
    if (QStringList(parameterNames).removeDuplicates() > 0) {
        showMessage(tr("Ошибка при создании функции. Имена параметров не должны совпадать!"));
        return false;
    }
    // Wanted in the log, as "token 2" to "token 4" (FunctionDraft): the steps of making a
    // function.
    qDebug() << "token 1";
    const QString identifier = transliterate(draft.trimmedName());
    if (!isValidIdentifier(identifier)) {
        showMessage(tr("Ошибка при создании функции. Имя функции не может быть пустым, содержать "
                       "символы или начинаться с цифры!"));
        return false;
    }
    // True for an empty list as well, so a function without parameters passes.
    const bool parametersValid
            = std::all_of(parameterNames.begin(), parameterNames.end(), [](const QString &n) {
                  return isValidIdentifier(transliterate(n));
              });
    if (!parametersValid) {
        showMessage(tr("Ошибка при создании функции. Имя параметра не может быть пустым, содержать "
                       "символы или начинаться с цифры!"));
        return false;
    }
    const QString signature = draft.signature();
    const QString codeCall = draft.codeTemplate();
    qDebug() << signature;
    qDebug() << codeCall;
    // Names that transliterate alike give the same function in the sketch.
    if (functionSignatureExists(signature) || m_functionTemplates.contains(codeCall)) {
        showMessage(tr("Ошибка при создании функции. Функция с такой сигнатурой (именем и "
                       "параметрами) уже есть!"));
        return false;
    }
    // Other functions of the same name are overloads; anything else of that name clashes.
    if (m_functionIdentifiers.value(identifier) == 0 && identifierTaken(identifier)) {
        showMessage(tr("Ошибка при создании функции. Такое имя уже есть!"));
        return false;
    }
    return true;
}

bool BlocksLibrary::addFunction(const FunctionDraft &draft)
{
    if (!validateFunction(draft))
        return false;
    // The rules for names are applied only on this path; restoreFunction() called directly looks
    // for a duplicate signature alone.
    return restoreFunction(
            draft.signature(), draft.codeTemplate(), functionColour, draft.parameterNames());
}

bool BlocksLibrary::restoreFunction(const QString &signature,
                                    const QString &codeCall,
                                    const QColor &colour,
                                    const QStringList &paramNames)
{
    // Compared without the return type, see signatureKey(). A duplicate is turned down silently,
    // and the caller learns of it from the result.
    if (functionSignatureExists(signature))
        return false;
    insertFunction(
            int(m_categories[MyBlocks].blocks.size()), signature, codeCall, colour, paramNames);
    if (m_journal)
        m_journal->functionAdded({signature, codeCall, colour, paramNames});
    return true;
}

bool BlocksLibrary::functionSignatureExists(const QString &signature) const
{
    return m_functionKeys.contains(signatureKey(signature));
}

void BlocksLibrary::removeFunction(int index)
{
    BlockList &blocks = m_categories[MyBlocks].blocks;
    if (index < 0 || index >= int(blocks.size()))
        return;
    ++m_revision;
    // A reference into the block that is erased below, so the journal's copy and forgetFunction()
    // both have to come before the erasure.
    const Block &entry = *blocks[size_t(index)];
    const LibraryJournal::Function removed{
            entry.signature, entry.codeCall, entry.view.mainColor, entry.paramNames};
    forgetFunction(entry);
    blocks.erase(blocks.begin() + index);
    emit changed();
    if (m_journal)
        m_journal->functionRemoved(removed, index);
}

void BlocksLibrary::insertFunction(int index,
                                   const QString &signature,
                                   const QString &codeCall,
                                   const QColor &colour,
                                   const QStringList &paramNames)
{
    // Neither looks for duplicates nor tells the journal; restoreFunction() does both around this
    // call.
    Block *entry = insertBlock(index, Block::Call, signature, codeCall, MyBlocks, colour);
    entry->setParamNames(paramNames);
    rememberFunction(*entry);
}

void BlocksLibrary::rememberFunction(const Block &block)
{
    m_functionKeys.insert(signatureKey(block.signature));
    m_functionTemplates.insert(block.codeCall);
    // Counted, because overloads share an identifier: two functions called blink give 2, and the
    // name stays taken until both are gone. A new identifier starts from 0.
    ++m_functionIdentifiers[calledIdentifier(block.codeCall)];
}

void BlocksLibrary::forgetFunction(const Block &block)
{
    // Undoes rememberFunction() and derives the same keys, so the block's signature and template
    // must not have changed in between.
    m_functionKeys.remove(signatureKey(block.signature));
    m_functionTemplates.remove(block.codeCall);
    const QString identifier = calledIdentifier(block.codeCall);
    // An entry that falls to 0 is dropped, so the map holds only identifiers in use.
    if (--m_functionIdentifiers[identifier] <= 0)
        m_functionIdentifiers.remove(identifier);
}

void BlocksLibrary::clearFunctions()
{
    ++m_revision;
    // Empties the category completely, unlike clearVariables(), which keeps the built-in blocks.
    // The three records below have to go with it, or the removed functions' names would stay
    // taken.
    m_categories[MyBlocks].blocks.clear();
    m_functionKeys.clear();
    m_functionTemplates.clear();
    m_functionIdentifiers.clear();
    emit changed();
}
