/*
 * Collects what a program's blocks set up, so that later questions are plain lookups. The
 * constructor lists the chains and records variables and functions; gather() then sends each block
 * of those chains, with the blocks nested in it, through gatherFrom(). Once the walk ends,
 * followCalls() adds to each function what its callees do. Answers about pins, objects, labels and
 * functions are complete only after gather() has returned true.
 */
#include "ProgramFacts.h"

#include "BlockRoles.h"
#include "base/blocks/TypeNames.h"
#include "base/core/Identifiers.h"
#include "base/library/BlocksLibrary.h"
#include "base/workspace/Workspace.h"

#include <QDeadlineTimer>

namespace {

void insertPin(QSet<QString> &pins, const QString &pin)
{
    if (!pin.isEmpty())
        pins.insert(pin);
}

} // namespace

ProgramFacts::ProgramFacts(const Workspace &workspace, const BoardPinTable &pins)
    : m_pins(pins)
{
    for (const Variable &variable : workspace.library().variables()) {
        if (isObjectType(variable.type))
            continue;
        m_variables.insert(variable.identifier);
        m_variableNames.insert(variable.name, variable.identifier);
    }
    // A null header marks the Start chain; gatherFrom() and the label table tell it from the
    // functions by that.
    if (Block *start = workspace.findStartHead())
        m_chains.append({start->next, nullptr});
    const QList<Block *> headers = workspace.functionHeaders();
    for (const Block *header : headers) {
        m_chains.append({header->next, header});
        m_functionsByTemplate.insert(header->codeCall, header);
    }
}

bool ProgramFacts::gather(const QDeadlineTimer &deadline)
{
    while (!m_gathered) {
        if (!m_walk.advance()) {
            // Merging waits until the walk is over, because a call may be met before the body of
            // the function it calls.
            for (const Chain &chain : qAsConst(m_chains)) {
                if (chain.header)
                    followCalls(chain.header);
            }
            m_gathered = true;
            break;
        }
        const Block *header = m_walk.chain().header;
        m_walk.block()->forEachInTree([&](Block &b) { gatherFrom(b, header); });
        // Checked after a block, so even an expired deadline lets a call move on by one block.
        // Expiry at the last block still returns false, and the next call does the merging.
        if (deadline.hasExpired())
            return false;
    }
    return true;
}

void ProgramFacts::gatherFrom(Block &block, const Block *header)
{
    const BlockRoles::Role role = BlockRoles::role(block);
    switch (role) {
    case BlockRoles::Role::PinOutput:
        insertPin(m_outputs, pinIn(block, 0));
        break;
    case BlockRoles::Role::PinInput:
        insertPin(m_inputs, pinIn(block, 0));
        break;
    case BlockRoles::Role::SerialBegin:
        m_outputOn = true;
        break;
    case BlockRoles::Role::Label:
        if (const Block *slot = block.slot(0))
            m_labels[header].insert(transliterate(slot->lineEditText));
        break;
    default:
        break;
    }
    if (block.objectType == Block::ObjectSetup) {
        for (int i = 0; i < block.argCount(); ++i) {
            const Block *slot = block.slot(i);
            if (isObjectType(slot->returnType))
                m_objects.insert({slot->returnType, transliterate(slot->lineEditText)});
        }
    }
    // The Start chain is no function to be called, so it needs no function facts; its pins,
    // objects and labels were taken above.
    if (!header)
        return;
    FunctionFacts &function = m_functions[header];
    function.prints |= role == BlockRoles::Role::Print;
    function.waits |= role == BlockRoles::Role::Delay;
    if (const Block *variable = assignedVariable(block))
        function.assigns.insert(variable->name);
    if (const Block *called = calledFunction(block))
        function.calls.append(called);
}

void ProgramFacts::followCalls(const Block *header)
{
    FunctionFacts &function = m_functions[header];
    // Starting with the function itself ends recursion: if blink calls pause and pause calls
    // blink, pause is merged and blink is then passed over.
    QSet<const Block *> seen{header};
    QList<const Block *> pending = function.calls;
    while (!pending.isEmpty()) {
        const Block *called = pending.takeLast();
        if (seen.contains(called))
            continue;
        seen.insert(called);
        // Read with value(), which inserts nothing: a new entry could move the hash's contents and
        // leave the reference `function` dangling.
        const FunctionFacts other = m_functions.value(called);
        function.prints |= other.prints;
        function.waits |= other.waits;
        function.assigns.unite(other.assigns);
        pending += other.calls;
    }
}

bool ProgramFacts::isSetUp(int type, const QString &identifier) const
{
    return m_objects.contains({type, identifier});
}

bool ProgramFacts::hasLabel(const Block *header, const QString &identifier) const
{
    const auto labels = m_labels.constFind(header);
    return labels != m_labels.constEnd() && labels->contains(identifier);
}

const Block *ProgramFacts::assignedVariable(const Block &block)
{
    if (block.objectType != Block::Assignment || block.argCount() == 0)
        return nullptr;
    const Block *target = block.getArg(0);
    return target->objectType == Block::VariableBlock ? target : nullptr;
}

const Block *ProgramFacts::calledFunction(const Block &block) const
{
    if (block.objectType != Block::Call)
        return nullptr;
    return m_functionsByTemplate.value(block.codeCall);
}

QString ProgramFacts::pinIn(const Block &block, int index) const
{
    // An index past the last slot counts as no pin, as does a slot filled with another block
    // instead of typed text.
    const Block *argument = index < block.argCount() ? block.getArg(index) : nullptr;
    if (!argument || argument->objectType != Block::SlotPlaceholder)
        return QString();
    const QString text = argument->lineEditText.trimmed();
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // Numbers are written back in one form, so " 7" and "07" both become "7" and count as the same
    // pin.
    if (isNumber)
        return QString::number(number);
    return m_pins.numberOf(text) >= 0 ? text : QString();
}
