/*
 * Copies what is saved of a program out of the live blocks into flat lists of records, and writes
 * those lists as JSON on request. A constructor walks each stack through addStack, and add lays a
 * block down first and its argument trees right behind it. writeBlock rebuilds the nesting from
 * the argument counts alone, so recording and writing must visit blocks in the same order. write
 * reads the records and not the blocks.
 */
#include "ProgramSnapshot.h"

#include "blocks/Block.h"
#include "blocks/TypeNames.h"
#include "core/AppConstants.h"
#include "core/JsonTextWriter.h"
#include "library/BlocksLibrary.h"
#include "workspace/Workspace.h"

#include <array>

namespace {

// A slot placeholder of a known type is written with the signature "type:", from which
// reading restores its type.
const QString &placeholderSignature(const Block &placeholder)
{
    // Built on the first call and kept, so that the function can hand out references and does not
    // join the same strings for every placeholder.
    static const std::array<QString, TypeNames::count> signatures = [] {
        std::array<QString, TypeNames::count> texts;
        for (int type = 0; type < TypeNames::count; ++type)
            texts[size_t(type)] = typeName(type) + QLatin1Char(':');
        return texts;
    }();
    const int type = placeholder.returnType;
    if (type >= TypeNames::Int && type < TypeNames::count)
        return signatures[size_t(type)];
    return placeholder.signature;
}

} // namespace

ProgramSnapshot::ProgramSnapshot(const QList<Block *> &starts,
                                 const QList<int> *lengths,
                                 const QList<Variable> *variables)
{
    if (variables)
        m_variables = *variables;
    // A start without an entry in `lengths` gets -1, which takes the chain to its end.
    for (int i = 0; i < starts.size(); ++i)
        addStack(starts.at(i), lengths && i < lengths->size() ? lengths->at(i) : -1);
}

ProgramSnapshot::ProgramSnapshot(const Workspace &workspace)
    : m_variables(workspace.library().variables())
{
    for (const StackPtr &head : workspace.heads())
        addStack(head.get(), -1);
}

void ProgramSnapshot::addStack(const Block *start, int length)
{
    // A stack that starts with a function header has that header recorded twice: here without a
    // position, and below as the first block of its stack.
    if (start->objectType == Block::FunctionHeader)
        add(m_functionHeaders, *start, std::nullopt);
    int count = 0;
    // The count starts at 0 and grows, so it never equals a length of -1 and the chain's end stops
    // the loop. A length of 2 on a chain of five records two blocks.
    for (const Block *block = start; block && count != length; block = block->next, ++count)
        add(m_stacks,
            *block,
            block == start ? std::optional(QPoint(start->x, start->y)) : std::nullopt);
    // The number of blocks really recorded, not the one asked for: write relies on it to find
    // where the next stack begins.
    m_stackLengths.push_back(count);
}

void ProgramSnapshot::add(std::vector<Record> &records,
                          const Block &block,
                          std::optional<QPoint> position)
{
    const bool placeholder = block.objectType == Block::SlotPlaceholder;
    records.push_back({block.codeCall,
                       block.lineEditText,
                       placeholder ? placeholderSignature(block) : block.signature,
                       block.view.mainColor,
                       block.objectType,
                       block.argCount(),
                       position});
    for (int i = 0; i < block.argCount(); ++i)
        add(records, *block.getArg(i), std::nullopt);
}

void ProgramSnapshot::write(JsonTextWriter &writer) const
{
    writer.beginObject();
    writer.write(QLatin1String("commit_hash"), AppConstants::commitHash);
    writer.beginArray(QLatin1String("functionHeaders"));
    // The loop has no step of its own, since writeBlock returns the index behind the block and its
    // arguments.
    for (size_t index = 0; index < m_functionHeaders.size();)
        index = writeBlock(writer, m_functionHeaders, index);
    writer.endArray();
    writer.beginArray(QLatin1String("heads"));
    size_t index = 0;
    // Lengths count the blocks of the chain, not records: a stack of two blocks, the first with
    // one argument, has length 2 but takes three records.
    for (const int length : m_stackLengths) {
        writer.beginArray();
        for (int i = 0; i < length; ++i)
            index = writeBlock(writer, m_stacks, index);
        writer.endArray();
    }
    writer.endArray();
    writer.write(QLatin1String("studio_version"), AppConstants::studioVersion);
    writeVariables(writer);
    writer.endObject();
}

size_t ProgramSnapshot::writeBlock(JsonTextWriter &writer,
                                   const std::vector<Record> &records,
                                   size_t index)
{
    // From here on `index` points at the first argument, if there is one. Each recursive call
    // moves it past one whole argument tree, so after the loop it stands behind the last.
    const Record &record = records[index++];
    writer.beginObject();
    if (record.argCount > 0) {
        writer.beginArray(QLatin1String("Args"));
        for (int i = 0; i < record.argCount; ++i)
            index = writeBlock(writer, records, index);
        writer.endArray();
    }
    writer.write(QLatin1String("CodeCall"), record.codeCall);
    if (!record.lineEditText.isEmpty())
        writer.write(QLatin1String("LineEditText"), record.lineEditText);
    writer.write(QLatin1String("MainColor"), record.colour.name());
    writer.write(QLatin1String("ObjectType"), record.objectType);
    // Only the first block of a stack carries a position; the others and all arguments leave both
    // keys out.
    if (record.position) {
        writer.write(QLatin1String("Position_x"), record.position->x());
        writer.write(QLatin1String("Position_y"), record.position->y());
    }
    writer.write(QLatin1String("SignatureString"), record.signature);
    writer.endObject();
    return index;
}

void ProgramSnapshot::writeVariables(JsonTextWriter &writer) const
{
    writer.beginArray(QLatin1String("variables"));
    for (const Variable &variable : m_variables) {
        writer.beginObject();
        writer.write(QLatin1String("Color"), variable.colour.name());
        writer.write(QLatin1String("Name"), variable.name);
        writer.write(QLatin1String("Type"), variable.type);
        writer.endObject();
    }
    writer.endArray();
}
