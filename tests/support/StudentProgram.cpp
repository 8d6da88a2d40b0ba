/*
 * Grows a program by keeping one insertion point, m_last, and hanging a copy of a palette block
 * below it with each call. Opening a compound block leaves that point on the block, so that what
 * follows lands in its body, and adds the block to m_open; close() takes it off and moves the
 * point to its end. function() and startChain() move the point but leave m_open alone, so open
 * bodies have to be closed first.
 */
#include "StudentProgram.h"

#include "TestPrograms.h"
#include "base/blocks/TypeNames.h"
#include "base/core/Identifiers.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"

using namespace TestPrograms;

StudentProgram::StudentProgram(Workspace &workspace)
    : m_workspace(workspace)
{
    if (!workspace.findStartHead())
        workspace.addStartHead();
    // The point is the head itself, not the end of its chain: on a workspace that already has a
    // chain, new blocks go in above it until startChain() is called.
    m_last = workspace.findStartHead();
}

// Searches the categories in order and copies the first match, so a template shared by several
// entries gives the earliest. No match ends the process, which is why callers need no null check.
StackPtr StudentProgram::copy(const std::function<bool(const Block &)> &wanted) const
{
    const BlocksLibrary &library = m_workspace.library();
    for (int category = 0; category < BlocksLibrary::categoryCount; ++category) {
        for (const StackPtr &block : library.category(category).blocks) {
            if (wanted(*block))
                return StackPtr(new Block(*block));
        }
    }
    qFatal("The palette has no such block");
}

StackPtr StudentProgram::copy(const QString &codeCall, int objectType) const
{
    return copy([&](const Block &block) {
        return block.codeCall == codeCall && (objectType < 0 || block.objectType == objectType);
    });
}

void StudentProgram::typeAll(Block *block, const QStringList &texts)
{
    for (int i = 0; i < texts.size(); ++i) {
        if (!texts.at(i).isEmpty())
            type(block, i, texts.at(i));
    }
}

Block *StudentProgram::hangBelowLast(StackPtr block)
{
    Block *first = block.get();
    Block *last = hang(m_last, std::move(block));
    // For a compound, `last` is its closing bar, below the body; staying on `first` puts the next
    // block inside.
    m_last = first->isCompound() ? first : last;
    return first;
}

Block *StudentProgram::put(const QString &codeCall, const QStringList &texts)
{
    Block *block = hangBelowLast(copy(codeCall));
    typeAll(block, texts);
    return block;
}

Block *StudentProgram::put(const Block &entry)
{
    return hangBelowLast(StackPtr(new Block(entry)));
}

Block *StudentProgram::open(const QString &codeCall, int objectType)
{
    Block *block = hangBelowLast(copy(codeCall, objectType));
    m_open.append(block);
    return block;
}

void StudentProgram::close()
{
    m_last = m_open.takeLast()->endOfCompound();
}

void StudentProgram::otherwise()
{
    // Walks down from the compound, past what its first body holds. The owner check skips the bars
    // of if-else blocks nested there. The block stays in m_open, so close() still ends it.
    const Block *compound = m_open.last();
    Block *bar = compound->next;
    while (bar && !(bar->objectType == Block::ElseBar && bar->owner == compound))
        bar = bar->next;
    if (!bar)
        qFatal("The block has no else part");
    m_last = bar;
}

Block *StudentProgram::setUp(const QString &signature, const QStringList &texts)
{
    Block *block = hangBelowLast(copy([&](const Block &entry) {
        return entry.objectType == Block::ObjectSetup && entry.signature == signature;
    }));
    typeAll(block, texts);
    // A name the library would refuse stays in the slot, as a refused edit leaves it.
    const QString name = texts.value(0);
    // The transliterated name is checked, yet the library is given the name as typed.
    if (isValidIdentifier(transliterate(name)))
        m_workspace.library().createVariable(name, block->returnType, QColor(85, 123, 194));
    return block;
}

Block *StudentProgram::function(const QString &signature,
                                const QString &codeCall,
                                const QStringList &parameters)
{
    BlocksLibrary &library = m_workspace.library();
    if (!library.restoreFunction(signature, codeCall, library.functionColour, parameters))
        qFatal("The function \"%s\" cannot be made", qPrintable(signature));
    // Relies on the new function being the last entry of its category.
    const Block &entry = *library.category(BlocksLibrary::MyBlocks).blocks.back();
    StackPtr header(new Block(entry, Block::FunctionHeader));
    header->x = 400;
    m_last = m_workspace.appendHead(std::move(header));
    return m_last;
}

void StudentProgram::startChain()
{
    // The end of the chain, so new blocks go below those put there before function().
    m_last = m_workspace.findStartHead()->lastInChain();
}

void StudentProgram::createVariable(const QString &name, int type)
{
    if (!m_workspace.library().createVariable(name, type, typeColour(type)))
        qFatal("The variable \"%s\" cannot be made", qPrintable(name));
}

Block *StudentProgram::plugValue(Block *owner,
                                 int index,
                                 const QString &codeCall,
                                 const QStringList &texts)
{
    Block *value = plug(owner, index, copy(codeCall));
    typeAll(value, texts);
    return value;
}

Block *StudentProgram::plugVariable(Block *owner, int index, const QString &signature)
{
    return plug(owner, index, copy([&](const Block &entry) {
                    return entry.isVariable() && entry.signature == signature;
                }));
}

Block *StudentProgram::plugParameter(Block *owner, int index, const Block *header, int parameter)
{
    return plug(owner, index, StackPtr(new Block(*header->getArg(parameter))));
}
