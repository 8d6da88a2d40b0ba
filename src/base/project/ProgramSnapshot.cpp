/*
 * Flattens block trees into plain records, then turns those records into the project's JSON text.
 * The constructors walk each chain through addStack(), which puts a block before its arguments, so
 * one vector holds whole trees without pointers. write() reads the vectors back in that same
 * order, and the argument counts and stack lengths alone tell it where a tree or a stack ends.
 * Blocks are read only during construction, so they must not change until it returns; write() uses
 * nothing but the snapshot's own members.
 */
#include "ProgramSnapshot.h"

#include "base/blocks/Block.h"
#include "base/blocks/ProjectKeys.h"
#include "base/blocks/TypeNames.h"
#include "base/core/AppConstants.h"
#include "base/core/JsonTextWriter.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"

#include <QColor>

#include <array>

namespace {

// A slot placeholder of a known type is written with the signature "type:", from which
// reading restores its type.
const QString &placeholderSignature(const Block &placeholder)
{
    // Built once and then shared, so a placeholder's record takes a reference to a ready text
    // instead of joining a new one.
    static const std::array<QString, TypeNames::count> signatures = [] {
        std::array<QString, TypeNames::count> texts;
        for (int type = 0; type < TypeNames::count; ++type)
            texts[size_t(type)] = typeName(type) + QLatin1Char(':');
        return texts;
    }();
    const int type = placeholder.returnType;
    // A type outside this range has no entry to use, so the placeholder keeps its own signature.
    if (type >= TypeNames::Int && type < TypeNames::count)
        return signatures[size_t(type)];
    return placeholder.signature;
}

// How many records a block and its argument tree make.
size_t recordCount(const Block &block)
{
    size_t count = 1;
    for (int i = 0; i < block.argCount(); ++i)
        count += recordCount(*block.getArg(i));
    return count;
}

} // namespace

ProgramSnapshot::ProgramSnapshot(const QList<Block *> &starts,
                                 const QList<int> *lengths,
                                 const QList<Variable> *variables)
{
    if (variables)
        m_variables = *variables;
    // A list of lengths shorter than the starts leaves the remaining chains whole: with lengths
    // {2} and two starts, the second gets -1.
    for (int i = 0; i < starts.size(); ++i)
        addStack(starts.at(i), lengths && i < lengths->size() ? lengths->at(i) : -1);
}

ProgramSnapshot::ProgramSnapshot(const Workspace &workspace)
    : m_variables(workspace.library().variables())
{
    // Counting first lets the vector be allocated once, with no records moved as it grows.
    size_t count = 0;
    for (const StackPtr &head : workspace.heads()) {
        for (const Block *block = head.get(); block; block = block->next)
            count += recordCount(*block);
    }
    m_stackBlocks.reserve(count);
    for (const StackPtr &head : workspace.heads())
        addStack(head.get(), -1);
}

void ProgramSnapshot::addStack(const Block *start, int length)
{
    // A function header is recorded twice: here for the list of headers, and below as the first
    // block of its own stack.
    if (start->objectType == Block::FunctionHeader)
        add(m_functionHeaders, *start);
    int count = 0;
    // The count starts at 0 and never equals -1, so that length takes the chain to its end.
    for (const Block *block = start; block && count != length; block = block->next, ++count)
        add(m_stackBlocks, *block);
    // The blocks really taken are stored, not the length asked for: 5 asked of a chain of 3 stores
    // 3, or writing would run on into the next stack's records.
    m_stacks.push_back({count, QPoint(start->x, start->y)});
}

void ProgramSnapshot::add(std::vector<Record> &records, const Block &block)
{
    const bool placeholder = block.objectType == Block::SlotPlaceholder;
    // The block goes in before its arguments, the order writeBlock() relies on.
    records.push_back({block.codeCall,
                       block.lineEditText,
                       placeholder ? placeholderSignature(block) : block.signature,
                       block.view.mainColor.rgb(),
                       block.objectType,
                       block.argCount()});
    for (int i = 0; i < block.argCount(); ++i)
        add(records, *block.getArg(i));
}

void ProgramSnapshot::write(JsonTextWriter &writer) const
{
    namespace Key = ProjectKeys::Document;
    writer.beginObject();
    writer.write(QLatin1String(Key::commitHash), AppConstants::commitHash);
    writer.beginArray(QLatin1String(Key::functionHeaders));
    // The loop has no step of its own, since writeBlock() returns the index past the whole tree.
    for (size_t index = 0; index < m_functionHeaders.size();)
        index = writeBlock(writer, m_functionHeaders, index);
    writer.endArray();
    writer.beginArray(QLatin1String(Key::heads));
    // Runs on across all stacks and is not reset for each one, as their records lie end to end.
    size_t index = 0;
    for (const Stack &stack : m_stacks) {
        writer.beginArray();
        // The length counts chain blocks, not records: two blocks, the first with three argument
        // records, move the index by five.
        for (int i = 0; i < stack.length; ++i)
            index = writeBlock(writer,
                               m_stackBlocks,
                               index,
                               i == 0 ? std::optional(stack.position) : std::nullopt);
        writer.endArray();
    }
    writer.endArray();
    writer.write(QLatin1String(Key::studioVersion), AppConstants::studioVersion);
    writeVariables(writer);
    writer.endObject();
}

size_t ProgramSnapshot::writeBlock(JsonTextWriter &writer,
                                   const std::vector<Record> &records,
                                   size_t index,
                                   std::optional<QPoint> position)
{
    namespace Key = ProjectKeys::BlockObject;
    // The index now points at the first argument, if there is one. For a block with arguments A
    // and B, where A has one argument itself, the records are block, A, A's argument, B; starting
    // at 0, the call returns 4.
    const Record &record = records[index++];
    writer.beginObject();
    if (record.argCount > 0) {
        writer.beginArray(QLatin1String(Key::arguments));
        for (int i = 0; i < record.argCount; ++i)
            index = writeBlock(writer, records, index);
        writer.endArray();
    }
    writer.write(QLatin1String(Key::codeCall), record.codeCall);
    if (!record.lineEditText.isEmpty())
        writer.write(QLatin1String(Key::lineEditText), record.lineEditText);
    // The name has the form #rrggbb, so transparency is not kept: 0xffff8000 gives "#ff8000".
    writer.write(QLatin1String(Key::mainColor), QColor(record.colour).name());
    writer.write(QLatin1String(Key::objectType), record.objectType);
    if (position) {
        writer.write(QLatin1String(Key::positionX), position->x());
        writer.write(QLatin1String(Key::positionY), position->y());
    }
    writer.write(QLatin1String(Key::signature), record.signature);
    writer.endObject();
    return index;
}

void ProgramSnapshot::writeVariables(JsonTextWriter &writer) const
{
    namespace Key = ProjectKeys::VariableObject;
    // The array is written even when there are no variables.
    writer.beginArray(QLatin1String(ProjectKeys::Document::variables));
    for (const Variable &variable : m_variables) {
        writer.beginObject();
        writer.write(QLatin1String(Key::colour), variable.colour.name());
        writer.write(QLatin1String(Key::name), variable.name);
        writer.write(QLatin1String(Key::type), variable.type);
        writer.endObject();
    }
    writer.endArray();
}
