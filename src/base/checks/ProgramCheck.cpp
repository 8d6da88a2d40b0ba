/*
 * Walks the program chain by chain and collects problems in the order of the blocks. Facts about
 * the whole program are gathered first, because a block may rely on an object, a label or a
 * function that stands further down. For each block followLoops() updates the loops it lies in,
 * then checkBlock() looks at its role and its slots, going down into nested blocks. The assigned
 * variables, the parameters and the open loops belong to the current chain and are reset by
 * beginChain(). The walk keeps its place in members, so proceed() can stop and go on later.
 */
#include "ProgramCheck.h"

#include "BlockRoles.h"
#include "CheckMessages.h"
#include "PinAdvice.h"
#include "base/blocks/BlockText.h"
#include "base/blocks/TypeNames.h"
#include "base/core/Identifiers.h"

#include <QDeadlineTimer>

namespace {

using Role = BlockRoles::Role;

// The tests go from the special to the general: an empty pin slot must be caught first, or it
// would be told as a missing object or number according to its type. The target of an assignment
// also comes before its type, since what is missing there is a variable and not a value.
QString emptySlotMessage(const Block &owner, int index, int type)
{
    if (BlockRoles::isPinSlot(owner, index))
        return CheckMessages::emptyPin();
    if (isObjectType(type)) {
        return owner.objectType == Block::ObjectSetup ? CheckMessages::unnamedObject(type)
                                                      : CheckMessages::emptyObject(type);
    }
    if (owner.objectType == Block::Assignment && index == 0)
        return CheckMessages::emptyAssignmentTarget();
    switch (type) {
    case TypeNames::Void:
        return CheckMessages::emptyLabel();
    case TypeNames::Bool:
        return CheckMessages::emptyCondition();
    case TypeNames::String:
        return CheckMessages::emptyText();
    case TypeNames::Char:
        return CheckMessages::emptyCharacter();
    default:
        return CheckMessages::emptyNumber();
    }
}

// Names are judged in their transliterated form, so a name in Russian letters is valid when its
// Latin form is an identifier.
bool isValidName(const QString &text)
{
    return isValidIdentifier(transliterate(text));
}

// The name a variable's block shows.
QString shownName(const Block &variable)
{
    return trimTrailingSpace(variable.firstLabel());
}

} // namespace

ProgramCheck::ProgramCheck(const Workspace &workspace, const QString &board)
    : m_facts(workspace, BoardPinTable::of(board))
{}

// Returns false when time runs out and true at the end; the problems are complete only then. Call
// it again on the same object to go on, and start with a new one if the program has changed.
bool ProgramCheck::proceed(const QDeadlineTimer &deadline)
{
    if (!m_facts.gather(deadline))
        return false;
    while (m_walk.advance()) {
        if (m_walk.beginsChain())
            beginChain(m_walk.chain());
        Block &block = *m_walk.block();
        // Comes before checkBlock(), which is where a loop gets opened. In the other order a
        // loop's own block would be counted as part of its body.
        followLoops(block);
        if (!block.isBar())
            checkBlock(block);
        // Tested after the block is done, so each call that reaches the walk gets at least one
        // block further, even with a deadline already past.
        if (deadline.hasExpired())
            return false;
    }
    // No later chain will close the loops still open in the last one.
    while (!m_loops.isEmpty())
        closeLoop();
    return true;
}

// A deadline that never expires lets one call of proceed() go through the whole program.
QList<Problem> ProgramCheck::run(const Workspace &workspace, const QString &board)
{
    ProgramCheck check(workspace, board);
    check.proceed(QDeadlineTimer(QDeadlineTimer::Forever));
    return check.m_problems;
}

QString ProgramCheck::describe(const Problem &problem)
{
    return toldOf(*problem.block, problem.message);
}

// Settles the loops of the chain before, then forgets what was assigned there. Parameters come
// from the variable blocks in a function's header and are known only within that function. A chain
// without a header is the Start chain.
void ProgramCheck::beginChain(const Chain &chain)
{
    while (!m_loops.isEmpty())
        closeLoop();
    m_chain = &chain;
    m_assigned.clear();
    m_parameters.clear();
    if (const Block *header = chain.header) {
        for (int i = 0; i < header->argCount(); ++i) {
            if (header->getArg(i)->objectType == Block::VariableBlock)
                m_parameters.insert(header->getArg(i)->name);
        }
    }
}

// A loop floods the terminal when something in its body prints and nothing waits. What a
// loop inside it prints is that loop's own concern; a wait anywhere inside slows both. A
// loop that reads the serial line prints at the pace of what arrives, as an echo does.
void ProgramCheck::followLoops(Block &block)
{
    // Done before the block is read, so what stands at a loop's end does not count as its body.
    // Several loops can end at one block; the innermost closes first.
    while (!m_loops.isEmpty() && m_loops.constLast().end == &block)
        closeLoop();
    if (m_loops.isEmpty())
        return;
    // The whole tree is visited, because a function called from within a slot can print or wait as
    // well.
    block.forEachInTree([&](Block &part) {
        const Role role = BlockRoles::role(part);
        const Block *called = m_facts.calledFunction(part);
        if (role == Role::Delay || role == Role::SerialRead || (called && m_facts.waits(called))) {
            for (OpenLoop &loop : m_loops)
                loop.waits = true;
        }
        if (role == Role::Print || (called && m_facts.prints(called)))
            m_loops.last().prints = true;
    });
}

// Puts the warning where the loop was met and not at the end of the list. With 2 problems before
// the loop and 3 inside it, the warning gets index 2 and the three move down. Inner loops close
// first and insert at or behind the outer loop's index, so that index stays right.
void ProgramCheck::closeLoop()
{
    const OpenLoop loop = m_loops.takeLast();
    if (loop.prints && !loop.waits)
        insert(loop.told, *loop.loop, Problem::Kind::Warning, CheckMessages::loopFloods());
}

// The order matters: the role first, then the slots from left to right, and the assignment last.
// In x = x + 1 the x on the right is thus checked before x counts as assigned, and a first use of
// this kind is warned about.
void ProgramCheck::checkBlock(Block &block)
{
    checkRole(block);
    for (int i = 0; i < block.argCount(); ++i) {
        Block &argument = *block.getArg(i);
        switch (argument.objectType) {
        case Block::SlotPlaceholder:
            checkSlotText(block, i, argument);
            break;
        case Block::VariableBlock:
            checkVariable(block, argument);
            break;
        case Block::ObjectVariable:
            checkObjectVariable(block, argument);
            break;
        default:
            checkBlock(argument);
            break;
        }
    }
    noteAssignments(block);
}

void ProgramCheck::checkRole(Block &block)
{
    switch (BlockRoles::role(block)) {
    case Role::PinWrite:
        // An empty pin gives no warning. The key names the direction along with the pin, so a
        // warning about writing to pin 5 does not stand for one about reading it.
        if (const QString pin = m_facts.pinIn(block, 0); !pin.isEmpty() && !m_facts.isOutput(pin))
            addOnce(block, QStringLiteral("output ") + pin, [&] {
                return CheckMessages::pinNotOutput(pin);
            });
        break;
    case Role::PinRead:
        if (const QString pin = m_facts.pinIn(block, 0); !pin.isEmpty() && !m_facts.isInput(pin))
            addOnce(block, QStringLiteral("input ") + pin, [&] {
                return CheckMessages::pinNotInput(pin);
            });
        break;
    case Role::Print:
        if (!m_facts.outputOn())
            addOnce(block, QStringLiteral("print"), [] { return CheckMessages::outputNotOn(); });
        break;
    case Role::GoTo:
        checkJump(block);
        break;
    default:
        break;
    }
    // Opened after the block's role and before its slots are checked, so the loop's place in the
    // list lies ahead of the problems found in its slots and its body.
    if (block.objectType == Block::WhileLoop)
        openLoop(block);
}

// Labels belong to the function they stand in: a jump reaches no label of another one.
void ProgramCheck::checkJump(Block &jump)
{
    const Block *target = jump.argCount() > 0 ? jump.getArg(0) : nullptr;
    if (!target || target->objectType != Block::SlotPlaceholder)
        return;
    const QString identifier = transliterate(target->lineEditText);
    if (isValidIdentifier(identifier) && !m_facts.hasLabel(m_chain->header, identifier))
        add(jump, Problem::Kind::Error, CheckMessages::noLabel(target->lineEditText));
}

void ProgramCheck::openLoop(Block &loop)
{
    m_loops.append({&loop, loop.endOfCompound(), int(m_problems.size())});
}

// Emptiness is settled first, so the branches below can count on some text. After that the slot's
// type decides; text in a slot whose type has no branch here brings no message.
void ProgramCheck::checkSlotText(Block &owner, int index, const Block &slot)
{
    const QString &text = slot.lineEditText;
    const int type = slot.returnType;
    if (text.isEmpty()) {
        if (!BlockRoles::mayBeEmpty(owner, index))
            add(owner, Problem::Kind::Error, emptySlotMessage(owner, index, type));
    } else if (isObjectType(type)) {
        checkObjectName(owner, type, text);
    } else if (type == TypeNames::Void) {
        if (!isValidName(text))
            add(owner, Problem::Kind::Error, CheckMessages::invalidName(text));
    } else if (isNumericType(type)) {
        checkNumber(owner, index, text);
    } else if (type == TypeNames::Any) {
        // Typed into such a slot, a variable's name stands for the variable.
        if (const QString identifier = m_facts.variableNamed(text); !identifier.isEmpty())
            noteUse(owner, identifier, text);
    }
}

// A number slot takes a number or a variable's name; the sketch knows the pins by the
// names the board gives them too (A0).
void ProgramCheck::checkNumber(Block &owner, int index, const QString &text)
{
    const bool pinSlot = BlockRoles::isPinSlot(owner, index);
    if (isNumberText(text) || (pinSlot && m_facts.pins().numberOf(text.trimmed()) >= 0))
        return;
    const QString identifier = transliterate(text);
    if (isVariable(identifier)) {
        noteUse(owner, identifier, text);
        return;
    }
    if (const QString advice = pinSlot ? PinAdvice::forText(text, m_facts.pins()) : QString();
        !advice.isEmpty()) {
        add(owner, Problem::Kind::Error, advice);
        return;
    }
    add(owner,
        Problem::Kind::Error,
        isValidIdentifier(identifier) ? CheckMessages::noVariable(text)
                                      : CheckMessages::notANumber(text));
}

// The set-up block is where the object gets its name, so there only the form of the name is
// checked; any other block needs an object of that type set up under it.
void ProgramCheck::checkObjectName(Block &owner, int type, const QString &text)
{
    const QString identifier = transliterate(text);
    if (!isValidIdentifier(identifier))
        add(owner, Problem::Kind::Error, CheckMessages::invalidName(text));
    else if (owner.objectType != Block::ObjectSetup && !m_facts.isSetUp(type, identifier))
        add(owner, Problem::Kind::Error, CheckMessages::noObject(type, text));
}

void ProgramCheck::checkVariable(Block &owner, const Block &variable)
{
    // Compares the blocks and not their names: in x = x the left block is the target and no use,
    // while the right one, with the same name, is a use.
    if (!isVariable(variable.name))
        add(owner, Problem::Kind::Error, CheckMessages::noVariable(shownName(variable)));
    else if (ProgramFacts::assignedVariable(owner) != &variable)
        noteUse(owner, variable.name, shownName(variable));
}

void ProgramCheck::checkObjectVariable(Block &owner, const Block &object)
{
    if (!m_facts.isSetUp(object.returnType, object.name)) {
        add(owner,
            Problem::Kind::Error,
            CheckMessages::noObject(object.returnType, shownName(object)));
    }
}

// Only the Start chain runs in a known order; a function may be called at any time.
void ProgramCheck::noteUse(Block &owner, const QString &identifier, const QString &name)
{
    if (!m_chain->header && !m_assigned.contains(identifier))
        addOnce(owner, QStringLiteral("value ") + identifier, [&] {
            return CheckMessages::usedBeforeValue(name);
        });
}

// Nothing leaves m_assigned before the next chain begins, so a variable given a value inside a
// branch counts as assigned for all that follows. A call brings in what the called function
// assigns, as if it were done by the time the call ends.
void ProgramCheck::noteAssignments(const Block &block)
{
    if (m_chain->header)
        return;
    if (const Block *variable = ProgramFacts::assignedVariable(block))
        m_assigned.insert(variable->name);
    if (const Block *called = m_facts.calledFunction(block))
        m_assigned.unite(m_facts.assigns(called));
}

bool ProgramCheck::isVariable(const QString &identifier) const
{
    return m_facts.isVariable(identifier) || m_parameters.contains(identifier);
}

void ProgramCheck::add(Block &block, Problem::Kind kind, const QString &message)
{
    insert(int(m_problems.size()), block, kind, message);
}

// The index lies between 0 and the current size; an index noted earlier stays valid because the
// list only grows. A problem keeps a pointer to its block, so the list can be used only as long as
// the blocks exist.
void ProgramCheck::insert(int index, Block &block, Problem::Kind kind, const QString &message)
{
    // A block with several slots wrong in the same way is told once.
    if (m_reported.contains({&block, message}))
        return;
    m_reported.insert({&block, message});
    m_problems.insert(index, {&block, kind, message});
}
