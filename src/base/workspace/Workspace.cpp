/*
 * Holds the program as a list of stacks and makes every change to them, to the selection and to
 * the marks. A structural edit is written as a pair of closures: one is run at once, and both are
 * recorded in the open step, which goes to the history when the outermost step ends. Undo and redo
 * run those closures again with recording switched off, then put the heads back where they stood.
 * The closures find stacks by their index in the list, so they work only when replayed in strict
 * order. Changes are gathered in nested batches and reported by one signal when the outermost
 * batch ends.
 */
#include "Workspace.h"

#include "StackPlacement.h"
#include "base/blocks/LineMap.h"
#include "base/blocks/TypeNames.h"
#include "base/library/BlocksLibrary.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {

// Calls fn for every block of the chain that starts at head.
template<typename Fn>
void forEachInChain(Block *head, Fn fn)
{
    // The next block is read after `fn` returns, so `fn` must neither free the block nor unlink
    // it.
    for (Block *block = head; block; block = block->next)
        fn(block);
}

// Keeps a head within the positions that the program and its files can hold.
void keepWithinReach(Block *head)
{
    head->x = std::clamp(head->x, -Block::farthestPosition, Block::farthestPosition);
    head->y = std::clamp(head->y, -Block::farthestPosition, Block::farthestPosition);
}

// Looks at what fills each argument now; unplug() asks it after the value has left, to learn
// whether the other side is still filled.
bool holdsValue(const Block *block)
{
    for (int i = 0; i < block->argCount(); ++i) {
        if (block->getArg(i)->objectType != Block::SlotPlaceholder)
            return true;
    }
    return false;
}

// The two sides of an assignment or a comparison share one type: their empty slots take
// it. (A value plugged into the other side keeps its own type, or it could no longer go
// where it fits.)
void shareSlotType(Block *block, int type)
{
    for (int i = 0; i < block->argCount(); ++i) {
        Block *argument = block->getArg(i);
        if (argument->objectType == Block::SlotPlaceholder) {
            argument->returnType = type;
            argument->contentChanged();
        }
    }
}

bool sharesSlotType(const Block *block)
{
    return block->objectType == Block::Assignment || block->objectType == Block::Comparison;
}

void applySlotTypes(Block *block, const QList<int> &types)
{
    // Goes through slot() as slotTypes() does, so a list taken there returns to the same slots.
    // The shorter of the two lengths ends the loop.
    for (int i = 0; i < block->argCount() && i < types.size(); ++i) {
        block->slot(i)->returnType = types.at(i);
        block->slot(i)->contentChanged();
    }
}

} // namespace

Workspace::StepScope::StepScope(Workspace &workspace)
    : m_workspace(workspace)
{
    // Tied to a scope so that early returns, as in deleteStack() and detach(), close the step too.
    m_workspace.beginStep();
}

Workspace::StepScope::~StepScope()
{
    m_workspace.endStep();
}

Workspace::Batch::Batch(Workspace &workspace)
    : m_workspace(workspace)
{
    ++m_workspace.m_batchDepth;
}

Workspace::Batch::~Batch()
{
    // Only the outermost batch reports, and only if something was noted.
    if (--m_workspace.m_batchDepth > 0 || !m_workspace.m_unreported)
        return;
    // Emptied before the signal goes out: a receiver that changes the workspace again starts a
    // fresh set and gets a report of its own.
    const Changes what = std::exchange(m_workspace.m_unreported, {});
    emit m_workspace.changed(what);
}

Workspace::Workspace()
    : m_library(std::make_unique<BlocksLibrary>())
{
    m_library->init();
    // Set after init(), so nothing the library makes while it sets itself up reaches the history.
    m_library->setJournal(this);
    // A load that makes many variables is one report, like its stacks.
    connect(m_library.get(), &BlocksLibrary::changed, this, [this] { note(Change::Library); });
}

Workspace::~Workspace() = default;

void Workspace::note(Change change)
{
    // Outside any other batch this one ends with the function and reports at once; inside one, the
    // change waits for the outer batch.
    const Batch batch(*this);
    m_unreported |= change;
}

void Workspace::touch()
{
    // The revision counts changes to the blocks. Moving heads with moveHead(), moveHeads() or
    // arrangeHeads() notes Positions only and leaves it as it is.
    ++m_revision;
    note(Change::Blocks);
}

Block *Workspace::appendHead(StackPtr head)
{
    const Batch batch(*this);
    Block *block = head.get();
    const int index = int(m_heads.size());
    insertHeadAt(index, std::move(head));
    // Undo hands the stack to the step and redo takes the same object back, not a copy, so block
    // pointers kept by later steps stay valid. The closures may hold `step` as a plain pointer
    // because they live inside that very step.
    if (Step *step = recordingStep()) {
        step->add([this, step, index] { step->hold(removeHeadAt(index)); },
                  [this, step, block, index] { insertHeadAt(index, step->take(block)); });
    }
    return block;
}

// Together with removeHeadAt(), the unrecorded half of each edit: both are called when an edit is
// first made and again when it is replayed, so they must not add to a step themselves.
void Workspace::insertHeadAt(int index, StackPtr head)
{
    touch();
    // A block that stood far down a long stack may stand farther out than heads may.
    keepWithinReach(head.get());
    // An index outside the list is brought to its nearest end.
    m_heads.insert(m_heads.begin() + std::clamp(index, 0, int(m_heads.size())), std::move(head));
}

StackPtr Workspace::removeHeadAt(int index)
{
    touch();
    // The entry is emptied before it is erased, so the blocks survive and the caller owns the
    // whole chain. `index` must be that of an existing head; the -1 of headIndex() is not
    // accepted.
    StackPtr head = std::move(m_heads.at(size_t(index)));
    m_heads.erase(m_heads.begin() + index);
    return head;
}

int Workspace::headIndex(const Block *head) const
{
    // Searched from the top: the stack looked for most often is the one just dragged.
    for (int i = int(m_heads.size()) - 1; i >= 0; --i) {
        if (m_heads[size_t(i)].get() == head)
            return i;
    }
    return -1;
}

bool Workspace::isHead(const Block *block) const
{
    // The links are tested first, which spares the search for blocks inside a chain or a slot.
    return block && !block->prev && !block->inSlot && headIndex(block) >= 0;
}

Step *Workspace::recordingStep() const
{
    // Null while a step is replayed and also when no step is open, so an edit made outside a step
    // cannot be undone.
    return m_replaying ? nullptr : m_step.get();
}

// Only stores the pair; the caller has already made the change once. Both closures are dropped
// when nothing is being recorded.
void Workspace::record(std::function<void()> undo, std::function<void()> redo)
{
    if (Step *step = recordingStep())
        step->add(std::move(undo), std::move(redo));
}

void Workspace::clear()
{
    const Batch batch(*this);
    QSet<const Block *> all;
    for (const StackPtr &head : m_heads)
        forEachInChain(head.get(), [&all](Block *block) { all.insert(block); });
    // Done while the blocks still exist, since receivers of blocksRemoved may have to look them up
    // by pointer.
    forgetReferencesTo(all);
    touch();
    // The steps hold plain pointers to blocks of these stacks, so they go before the stacks do.
    forgetHistory();
    m_selectedBlocks.clear();
    m_errorsShown = false;
    note(Change::Marks);
    note(Change::Selection);
    m_heads.clear();
    m_library->clearVariables();
    m_library->clearFunctions();
}

void Workspace::addStartHead()
{
    appendHead(m_library->createStartHead());
}

Block *Workspace::findStartHead() const
{
    for (const StackPtr &head : m_heads) {
        if (head->objectType == Block::StartHead)
            return head.get();
    }
    return nullptr;
}

bool Workspace::hasHeadWithSignature(const Block *block) const
{
    // The block itself counts when it is a head.
    return std::any_of(m_heads.begin(), m_heads.end(), [block](const StackPtr &head) {
        return head->signature == block->signature;
    });
}

QList<Block *> Workspace::functionHeaders() const
{
    QList<Block *> headers;
    for (const StackPtr &head : m_heads) {
        if (head->objectType == Block::FunctionHeader)
            headers.append(head.get());
    }
    return headers;
}

bool Workspace::isLooseStatements(const Block *head)
{
    return head->objectType != Block::StartHead && head->objectType != Block::FunctionHeader
           && !head->isValueKind();
}

void Workspace::arrangeHeads(int rowRight)
{
    const Batch batch(*this);
    note(Change::Positions);
    beginStep();
    QList<QSize> sizes;
    QList<QPoint> offsets;
    for (const StackPtr &head : m_heads) {
        const QRect area = head->chainArea();
        sizes.append(area.size());
        // The area of a stack need not start at its head. If the head is at (40, 100) and the area
        // at (40, 90), the offset is (0, -10), and a corner of (50, 50) puts the head at (50, 60).
        offsets.append(area.topLeft() - QPoint(head->x, head->y));
    }
    const QList<QPoint> corners = StackPlacement::rows(sizes, rowRight);
    for (size_t i = 0; i < m_heads.size(); ++i) {
        const QPoint at = corners.at(int(i)) - offsets.at(int(i));
        m_heads[i]->x = at.x();
        m_heads[i]->y = at.y();
        keepWithinReach(m_heads[i].get());
    }
    // No edit is recorded here. The step consists of the positions before and after, and is
    // dropped when no head has moved.
    endStep(Moves::Keep);
}

void Workspace::moveClearOfOthers(const QList<Block *> &heads)
{
    const Batch batch(*this);
    const QSet<const Block *> moving(heads.begin(), heads.end());
    QRect wanted;
    QList<QRect> taken;
    for (const StackPtr &head : m_heads) {
        const QRect area = head->chainArea();
        // The areas of the moving stacks are united and placed as one rectangle, so the stacks
        // keep their arrangement among themselves.
        if (moving.contains(head.get()))
            wanted |= area;
        else
            taken.append(area);
    }
    // None of the given blocks is a head, or there are none.
    if (wanted.isNull())
        return;
    const QPoint delta = StackPlacement::clearSpot(wanted, taken) - wanted.topLeft();
    if (delta.isNull())
        return;
    for (Block *head : heads)
        moveHead(head, QPoint(head->x, head->y) + delta);
}

QPoint Workspace::moveHeads(const QPoint &delta)
{
    if (m_heads.empty())
        return delta;
    const Batch batch(*this);
    // Each head counts as a rectangle one unit wide and high: its right() is then x itself, and
    // uniting does not pass over it as it would over a null rectangle.
    QRect extent(m_heads.front()->x, m_heads.front()->y, 1, 1);
    for (const StackPtr &head : m_heads)
        extent |= QRect(head->x, head->y, 1, 1);
    // Moving back towards the origin is always allowed.
    const int far = Block::farthestPosition;
    // If the limit were 1000 and the heads lay between x = -200 and x = 900, a move by 300 would
    // be cut to 100, and a move by -900 to -800. All heads get the same shift, so the stacks keep
    // their distances.
    const QPoint moved(std::clamp(delta.x(),
                                  std::min(0, -far - extent.left()),
                                  std::max(0, far - extent.right())),
                       std::clamp(delta.y(),
                                  std::min(0, -far - extent.top()),
                                  std::max(0, far - extent.bottom())));
    for (const StackPtr &head : m_heads) {
        head->x += moved.x();
        head->y += moved.y();
    }
    // Scrolling is not a step. The sum is kept so that headPositions() can leave it out and
    // placeHeads() can add it again.
    m_scrolled += moved;
    if (!moved.isNull())
        note(Change::Positions);
    return moved;
}

// Records nothing itself: a move enters the history through the positions that endStep() compares.
void Workspace::moveHead(Block *head, const QPoint &position)
{
    const Batch batch(*this);
    head->x = position.x();
    head->y = position.y();
    keepWithinReach(head);
    note(Change::Positions);
}

void Workspace::deleteStack(Block *head)
{
    // The batch is declared before the step and so ends after it; the history change made by the
    // closing step falls into the same report.
    const Batch batch(*this);
    const StepScope step(*this);
    const int index = headIndex(head);
    if (index < 0)
        return;
    QSet<const Block *> doomed;
    forEachInChain(head, [this, &doomed](Block *block) {
        // The step is already open, so what variableDeleted() records joins this deletion. Undo,
        // running backwards, brings the stack back first and its variables after it.
        if (block->objectType == Block::ObjectSetup)
            m_library->deleteVariable(block->objectName());
        // The blocks may return through undo and must not come back looking selected.
        block->selected = false;
        doomed.insert(block);
    });
    forgetReferencesTo(doomed);
    StackPtr stack = removeHeadAt(index);
    // The step becomes the owner of the stack, which lives on as long as the history may bring it
    // back.
    if (Step *step = recordingStep()) {
        step->hold(std::move(stack));
        step->add([this, step, head, index] { insertHeadAt(index, step->take(head)); },
                  [this, step, index] { step->hold(removeHeadAt(index)); });
    }
}

void Workspace::forgetReferencesTo(const QSet<const Block *> &blocks)
{
    const auto kept = std::remove_if(m_selectedBlocks.begin(),
                                     m_selectedBlocks.end(),
                                     [&blocks](Block *b) { return blocks.contains(b); });
    if (kept != m_selectedBlocks.end()) {
        m_selectedBlocks.erase(kept, m_selectedBlocks.end());
        note(Change::Selection);
    }
    // Sent at once rather than with the batch, because both callers remove the blocks right after
    // this.
    emit blocksRemoved(blocks);
}

void Workspace::deleteSelection()
{
    const Batch batch(*this);
    QList<int> lengths;
    // Collected before anything is deleted, since every deletion changes the list of stacks. The
    // starts stay valid: runs never overlap and an unselected block parts two runs of one chain.
    const QList<Block *> starts = collectSelection(lengths);
    const StepScope step(*this);
    for (int i = 0; i < starts.size(); ++i) {
        Block *first = starts.at(i);
        Block *last = first;
        for (int k = 1; k < lengths.at(i) && last->next; ++k)
            last = last->next;
        // A run that would tear a compound block from its bars stays.
        if (!Block::isWholeRun(first, last))
            continue;
        // The run is first made a stack of its own. In A B C D with B and C selected, detach()
        // leaves A D and a stack B C; with A and B selected, cutAfter() leaves C D standing alone.
        // One step covers all the runs.
        if (first->prev)
            detach(first, last);
        else if (last->next)
            cutAfter(last);
        deleteStack(first);
    }
    // Runs that stayed are still selected here.
    clearSelection();
}

// Gives the first block of each unbroken run of selected blocks, and in `lengths` how long it is.
// A chain selected, selected, not, selected yields its first and fourth blocks with lengths 2 and
// 1.
QList<Block *> Workspace::collectSelection(QList<int> &lengths) const
{
    QList<Block *> starts;
    lengths.clear();
    for (const StackPtr &head : m_heads) {
        int run = 0;
        for (Block *block = head.get(); block; block = block->next) {
            if (block->selected) {
                if (run == 0)
                    starts.append(block);
                ++run;
            } else if (run > 0) {
                lengths.append(run);
                run = 0;
            }
        }
        // A run that reaches the end of its chain is closed here, so it never continues into the
        // next stack.
        if (run > 0)
            lengths.append(run);
    }
    return starts;
}

void Workspace::clearSelection()
{
    const Batch batch(*this);
    // Relies on the list and the flags of the blocks agreeing; whoever sets one must set the
    // other.
    if (m_selectedBlocks.isEmpty())
        return;
    note(Change::Selection);
    m_selectedBlocks.clear();
    for (const StackPtr &head : m_heads)
        forEachInChain(head.get(), [](Block *block) { block->selected = false; });
}

void Workspace::selectWithin(const QRect &area)
{
    const Batch batch(*this);
    const QList<Block *> before = std::exchange(m_selectedBlocks, {});
    for (const StackPtr &head : m_heads) {
        // The compound blocks around the current one, innermost last.
        QList<Block *> open;
        forEachInChain(head.get(), [&](Block *block) {
            // A block must lie strictly inside the area. Bars are not chosen by their place, only
            // through the compound block they belong to.
            bool inside = !block->isBar() && block->x > area.left() && block->y > area.top()
                          && block->x + block->width < area.right()
                          && block->y + block->height < area.bottom();
            // The body and bars of a selected compound block go with it.
            if (!open.isEmpty() && open.last()->selected)
                inside = true;
            block->selected = inside;
            if (inside)
                m_selectedBlocks.append(block);
            // Updated after the block has been decided, so that an end bar still sees its own
            // compound block as open and is selected with it.
            if (block->isCompound())
                open.append(block);
            else if (block->objectType == Block::EndBar && !open.isEmpty())
                open.removeLast();
        });
    }
    if (m_selectedBlocks != before)
        note(Change::Selection);
}

void Workspace::applyErrors(QList<SourceCodeError> &errors, const LineMap &statements)
{
    const Batch batch(*this);
    m_errorsShown = true;
    note(Change::Marks);
    QSet<int> marked;
    for (const SourceCodeError &error : errors) {
        Block *statement = statements.statementAt(error.line);
        // The first error of a line is the one shown. Errors on lines without a statement mark
        // nothing, and the whole list is emptied at the end.
        if (statement && !marked.contains(error.line)) {
            statement->setError(error);
            marked.insert(error.line);
        }
    }
    errors.clear();
}

void Workspace::clearErrors()
{
    const Batch batch(*this);
    // Spares the walk through the program when no errors have been applied since the last
    // clearing.
    if (!m_errorsShown)
        return;
    for (const StackPtr &head : m_heads)
        forEachInChain(head.get(), [](Block *block) { block->clearError(); });
    m_errorsShown = false;
    note(Change::Marks);
}

void Workspace::markProblems(const QList<Problem> &problems)
{
    // Every block is looked at: one that left the program with a mark (a deleted stack)
    // may be back through undo.
    QList<Block *> marked;
    // With a deadline that never expires, one call goes through a whole chain.
    for (const StackPtr &head : m_heads)
        markedBlocks(head.get(), marked, QDeadlineTimer(QDeadlineTimer::Forever));
    markProblems(problems, marked);
}

// `marked` must hold exactly blocks that carry a problem, since each one's mark is read without a
// test. A marked block left out of it would keep its old mark.
void Workspace::markProblems(const QList<Problem> &problems, const QList<Block *> &marked)
{
    const Batch batch(*this);
    QHash<const Block *, Problem> before;
    for (Block *block : marked) {
        before.insert(block, *block->problem());
        // Without this the loop below would take the old mark for an earlier problem of the same
        // check and append to its message.
        block->clearProblem();
    }
    for (const Problem &problem : problems) {
        Block *block = problem.block;
        Problem mark = problem;
        // Several problems of one block become one mark: the messages are joined line by line, and
        // the mark is an error as soon as one of them is.
        if (const Problem *earlier = block->problem()) {
            mark.message = earlier->message + QLatin1Char('\n') + problem.message;
            if (earlier->kind == Problem::Kind::Error)
                mark.kind = Problem::Kind::Error;
        }
        block->setProblem(mark);
    }
    // The view follows the marks: a check that finds what the last one found repaints
    // nothing.
    QHash<const Block *, Problem> after;
    for (const Problem &problem : problems)
        after.insert(problem.block, *problem.block->problem());
    // With equal sizes, finding each new mark unchanged among the old ones proves that both sets
    // are the same.
    bool changed = after.size() != before.size();
    for (auto mark = after.cbegin(); !changed && mark != after.cend(); ++mark) {
        const auto earlier = before.constFind(mark.key());
        changed = earlier == before.cend() || earlier->kind != mark->kind
                  || earlier->message != mark->message;
    }
    if (changed)
        note(Change::Marks);
}

// Adds the marked blocks from `block` on, and returns the block to go on from when the time runs
// out, or null when the chain is done.
Block *Workspace::markedBlocks(Block *block, QList<Block *> &marked, const QDeadlineTimer &deadline)
{
    for (; block; block = block->next) {
        block->forEachInTree([&](Block &part) {
            if (part.problem())
                marked.append(&part);
        });
        // Asked after the block has been looked at, so each call gets at least one block further
        // even with a deadline already past.
        if (deadline.hasExpired())
            return block->next;
    }
    return nullptr;
}

void Workspace::unmark(Block *block)
{
    // Climbs from a value through the blocks it is plugged into up to the statement, because a
    // change inside a slot also outdates the marks around it. Null is accepted.
    for (; block; block = block->inSlot ? block->parent : nullptr) {
        block->clearError();
        block->clearProblem();
    }
}

Block *Workspace::hitTestList(const BlockList &list, int x, int y)
{
    // Stacks later in the list win where several lie under the point.
    for (auto head = list.rbegin(); head != list.rend(); ++head) {
        for (Block *block = head->get(); block; block = block->next) {
            if (Block *hit = block->hitTest(x, y))
                return hit;
        }
    }
    return nullptr;
}

// `block` must be a head; `target` may stand anywhere in a chain, and what followed it then
// follows the joined stack.
void Workspace::joinBelow(Block *block, Block *target)
{
    const Batch batch(*this);
    const StepScope step(*this);
    const int index = headIndex(block);
    // Remembered now: once joined, the chain runs on into the blocks after `target`, and its end
    // would no longer tell where to part it.
    Block *last = block->lastInChain();
    const auto join = [this, block, target, last, index] {
        removeHeadAt(index).release(); // the chain above owns it now
        linkRun(target, block, last);
    };
    const auto part = [this, block, last, index] {
        unlinkRun(block, last);
        insertHeadAt(index, StackPtr(block));
    };
    join();
    record(part, join);
}

// Here `target` is the head that gives up its place in the list, while `block` stays where it is
// and takes the whole chain of `target` below its last block.
void Workspace::joinAbove(Block *block, Block *target)
{
    const Batch batch(*this);
    const StepScope step(*this);
    Block *last = block->lastInChain();
    const int index = headIndex(target);
    const auto join = [this, target, last, index] {
        last->next = removeHeadAt(index).release();
        target->prev = last;
    };
    const auto part = [this, target, last, index] {
        last->next = nullptr;
        target->prev = nullptr;
        insertHeadAt(index, StackPtr(target));
    };
    join();
    record(part, join);
}

void Workspace::linkRun(Block *above, Block *first, Block *last)
{
    // The old follower must be read before `above->next` is overwritten. Linking X Y after A in A
    // B gives A X Y B.
    last->next = above->next;
    if (last->next)
        last->next->prev = last;
    above->next = first;
    first->prev = above;
}

void Workspace::unlinkRun(Block *first, Block *last)
{
    // `first` must have a block above it. The gap is closed, and both ends of the run are left
    // null so that it can stand as a stack.
    Block *above = first->prev;
    above->next = last->next;
    if (last->next)
        last->next->prev = above;
    first->prev = nullptr;
    last->next = nullptr;
}

QList<int> Workspace::slotTypes(const Block *block)
{
    QList<int> types;
    for (int i = 0; i < block->argCount(); ++i)
        types.append(block->slot(i)->returnType);
    return types;
}

void Workspace::setSlotTypes(Block *block, const QList<int> &types)
{
    const Batch batch(*this);
    const StepScope step(*this);
    const QList<int> before = slotTypes(block);
    const auto set = [this, block](const QList<int> &to) {
        applySlotTypes(block, to);
        unmark(block);
        // No head enters or leaves the list here, which would otherwise have counted the revision
        // up.
        touch();
    };
    set(types);
    record([set, before] { set(before); }, [set, types] { set(types); });
}

// `block` must be a head and `index` name an empty slot of `target`.
void Workspace::plug(Block *block, Block *target, int index)
{
    const Batch batch(*this);
    const StepScope step(*this);
    const int headAt = headIndex(block);
    // Taken before the edit, because sharing the type overwrites that of the other empty slot, and
    // undo needs both back.
    const QList<int> typesBefore = slotTypes(target);
    const auto in = [this, block, target, index, headAt] {
        // Only an empty slot is a target, so no value is pushed out.
        target->setArg(removeHeadAt(headAt), index).release();
        block->setInSlot(true);
        block->parent = target;
        block->argIndex = index;
        if (sharesSlotType(target))
            shareSlotType(target, block->returnType);
        unmark(target);
    };
    const auto out = [this, block, target, index, headAt, typesBefore] {
        // The slot gives the ownership back, and the value returns to the very index it had in the
        // list, on which earlier steps count.
        StackPtr value = target->setArg(nullptr, index);
        block->setInSlot(false);
        block->parent = nullptr;
        applySlotTypes(target, typesBefore);
        unmark(target);
        insertHeadAt(headAt, std::move(value));
    };
    in();
    record(out, in);
}

// Makes the run from `block` to `last` a stack of its own. For a plugged value `last` plays no
// part; an empty slot, or a whole stack that already stands alone, is left as it is, and the empty
// step is dropped.
void Workspace::detach(Block *block, Block *last)
{
    const Batch batch(*this);
    const StepScope step(*this);
    if (block->objectType == Block::SlotPlaceholder)
        return;
    if (block->inSlot) {
        unplug(block);
        return;
    }
    if (Block *above = block->prev) {
        // The place the run will take at the end of the list: with three stacks it becomes index
        // 3.
        const int index = int(m_heads.size());
        const auto out = [this, block, last, index] {
            unlinkRun(block, last);
            insertHeadAt(index, StackPtr(block));
        };
        const auto in = [this, block, last, above, index] {
            removeHeadAt(index).release();
            linkRun(above, block, last);
        };
        out();
        record(in, out);
    } else if (last->next) {
        // The block was joined above a stack: that stack stands on its own again.
        cutAfter(last);
    }
}

// Opens no step itself and relies on the one of detach().
void Workspace::unplug(Block *block)
{
    Block *parent = block->parent;
    const int index = block->argIndex;
    const int headAt = int(m_heads.size());
    const QList<int> typesBefore = slotTypes(parent);
    const auto out = [this, block, parent, index, headAt] {
        StackPtr value = parent->setArg(nullptr, index);
        block->setInSlot(false);
        block->parent = nullptr;
        // Asked once the value is out. If the other side is still filled, the emptied slot takes
        // the type of the value that left; with both sides empty, they accept any type again.
        if (sharesSlotType(parent))
            shareSlotType(parent, holdsValue(parent) ? block->returnType : TypeNames::Any);
        unmark(parent);
        insertHeadAt(headAt, std::move(value));
    };
    const auto in = [this, block, parent, index, headAt, typesBefore] {
        parent->setArg(removeHeadAt(headAt), index).release();
        block->setInSlot(true);
        block->parent = parent;
        block->argIndex = index;
        applySlotTypes(parent, typesBefore);
        unmark(parent);
    };
    out();
    record(in, out);
}

// Something must follow `last`. The part below becomes the last stack in the list.
void Workspace::cutAfter(Block *last)
{
    const Batch batch(*this);
    const StepScope step(*this);
    Block *rest = last->next;
    const int index = int(m_heads.size());
    const auto cut = [this, last, rest, index] {
        last->next = nullptr;
        rest->prev = nullptr;
        insertHeadAt(index, StackPtr(rest));
    };
    const auto join = [this, last, rest, index] {
        last->next = removeHeadAt(index).release();
        rest->prev = last;
    };
    cut();
    record(join, cut);
}

Block *Workspace::copyParameter(const Block *parameter)
{
    const Batch batch(*this);
    const StepScope step(*this);
    return appendHead(StackPtr(new Block(*parameter)));
}

void Workspace::setSlotText(Block *slot, const QString &text)
{
    const Batch batch(*this);
    // Copied before typing, since finishTyping() needs the old text for undo.
    const QString before = slot->lineEditText;
    const StepScope step(*this);
    typeSlotText(slot, text);
    finishTyping(slot, before);
}

void Workspace::typeSlotText(Block *slot, const QString &text)
{
    const Batch batch(*this);
    // The same text again neither clears marks nor makes a new revision.
    if (text == slot->lineEditText)
        return;
    slot->setLineEditText(text);
    unmark(slot->parent);
    touch();
}

// Turns any number of typeSlotText() calls into one edit from the first text to the last. A step
// must be open, or the edit is not recorded. Typing "12" over "1" and going back to "1" records
// nothing.
void Workspace::finishTyping(Block *slot, const QString &startText)
{
    const Batch batch(*this);
    const QString text = slot->lineEditText;
    if (text != startText) {
        record([this, slot, startText] { typeSlotText(slot, startText); },
               [this, slot, text] { typeSlotText(slot, text); });
    }
}

void Workspace::beginStep()
{
    // A step begun inside another joins it, so a gesture made of several edits is undone as one.
    if (m_stepDepth++ > 0)
        return;
    m_step = std::make_unique<Step>();
    m_positionsAtBegin = headPositions();
}

void Workspace::endStep(Moves moves)
{
    // forgetHistory() sets the depth to 0 even while scopes are open; their ends then come here
    // and do nothing. Of nested steps, only the outermost one's `moves` counts.
    if (m_stepDepth == 0 || --m_stepDepth > 0)
        return;
    const Batch batch(*this);
    std::unique_ptr<Step> step = std::move(m_step);
    if (!step)
        return;
    const Step::Positions after = moves == Moves::Keep ? headPositions() : Step::Positions();
    const bool moved = moves == Moves::Keep && m_positionsAtBegin != after;
    if (moved)
        step->setPositions(m_positionsAtBegin, after);
    m_positionsAtBegin.clear();
    // Pushing a step throws away those that could be redone, so a gesture that changed nothing
    // must not be pushed.
    if (step->isEmpty() && !moved)
        return;
    m_history.push(std::move(step));
    note(Change::History);
}

Step::Positions Workspace::headPositions() const
{
    // Counted from where scrolling and panning have taken the workspace, so that they
    // stay when a step is undone or redone later.
    Step::Positions positions;
    positions.reserve(m_heads.size());
    for (const StackPtr &head : m_heads)
        positions.emplace_back(head.get(), QPoint(head->x, head->y) - m_scrolled);
    return positions;
}

void Workspace::placeHeads(const Step::Positions &positions)
{
    // Blocks that do not head a stack at this point are placed by their stacks.
    for (const auto &[block, position] : positions) {
        if (!block->prev && !block->inSlot) {
            // A head at x = 120 in a workspace scrolled by 20 was stored as 100; if the workspace
            // has since been scrolled to 50, the head is put at 150.
            block->x = position.x() + m_scrolled.x();
            block->y = position.y() + m_scrolled.y();
        }
    }
    note(Change::Positions);
}

bool Workspace::undo()
{
    // Refused while a step is open: the unfinished edits have changed the list, and the indices of
    // older steps would not fit it.
    Step *step = recording() ? nullptr : m_history.undo();
    if (step) {
        replay([this, step] {
            // The edits go first, since only then are the blocks heads again that the positions
            // are meant for.
            step->undo();
            placeHeads(step->positionsBefore());
        });
    }
    return step;
}

bool Workspace::redo()
{
    Step *step = recording() ? nullptr : m_history.redo();
    if (step) {
        replay([this, step] {
            step->redo();
            placeHeads(step->positionsAfter());
        });
    }
    return step;
}

void Workspace::replay(const std::function<void()> &change)
{
    const Batch batch(*this);
    note(Change::History);
    // Comes before the change, while the selected blocks are still in the list and their flags can
    // be reached.
    clearSelection();
    // The closures and the library calls in them would otherwise record new edits while old ones
    // are replayed.
    m_replaying = true;
    change();
    m_replaying = false;
    // A step that only moved stacks has no edit to count the revision up, so it is done here for
    // every replay.
    touch();
}

void Workspace::markSaved()
{
    const Batch batch(*this);
    m_history.markClean();
    note(Change::History);
}

void Workspace::forgetHistory()
{
    const Batch batch(*this);
    // An open step is thrown away with the rest, and its depth is reset so that the next
    // beginStep() starts a new one.
    m_step.reset();
    m_stepDepth = 0;
    m_history.clear();
    note(Change::History);
}

void Workspace::markUnsaved()
{
    const Batch batch(*this);
    // No undo or redo leads back to a saved state after this; only markSaved() or forgetHistory()
    // makes the history clean again.
    m_history.markNeverClean();
    note(Change::History);
}

void Workspace::variableCreated(const Variable &variable)
{
    inStep([&] {
        // Called when the variable already exists, so only the way back and the way forward are
        // stored. They hold copies, as the reference need not outlive the call.
        record([this, name = variable.name] { m_library->deleteVariable(name); },
               [this, variable] {
                   m_library->createVariable(variable.name, variable.type, variable.colour);
               });
    });
}

void Workspace::variableDeleted(const Variable &variable, int position)
{
    inStep([&] {
        // The position is kept so that undo puts the variable back in its old place in the list.
        record([this, variable, position] { m_library->restoreVariable(variable, position); },
               [this, name = variable.name] { m_library->deleteVariable(name); });
    });
}

void Workspace::functionAdded(const Function &function)
{
    // The new function is already the last block of its category: with three blocks there, its
    // index is 2.
    const int index = int(m_library->category(BlocksLibrary::MyBlocks).blocks.size()) - 1;
    inStep([&] {
        record([this, index] { m_library->removeFunction(index); },
               [this, function] {
                   m_library->restoreFunction(function.signature,
                                              function.codeCall,
                                              function.colour,
                                              function.paramNames);
               });
    });
}

void Workspace::functionRemoved(const Function &function, int index)
{
    inStep([&] {
        record(
                [this, function, index] {
                    // Put back at its old index, because earlier steps remove functions by index.
                    m_library->insertFunction(index,
                                              function.signature,
                                              function.codeCall,
                                              function.colour,
                                              function.paramNames);
                },
                [this, index] { m_library->removeFunction(index); });
    });
}

void Workspace::inStep(const std::function<void()> &change)
{
    // The library reports changes made by a replay as well; they belong to the step being replayed
    // and must not open another.
    if (m_replaying)
        return;
    // Made or deleted by a form outside any gesture, it is a step of its own.
    const StepScope step(*this);
    change();
}
