/*
 * Keeps the stacks of blocks, turns mouse gestures into changes of them and records these for undo
 * and redo. A press chooses `dragged`, moves carry it as a head or pull it out of its place, and
 * the release ends the gesture. A structural change is written as a pair of closures, one run at
 * once and both recorded in the step that beginStep opens and endStep pushes on the history. The
 * closures find stacks by their index in m_heads, so they work only when replayed in order, and a
 * change of m_heads left unrecorded within that order would mislead them.
 */
#include "Workspace.h"

#include "Snapping.h"
#include "blocks/ArgLineEdit.h"
#include "blocks/BlockMetrics.h"
#include "blocks/TypeNames.h"
#include "core/Dialogs.h"
#include "core/Identifiers.h"
#include "library/BlocksLibrary.h"
#include "library/Palette.h"

#include <QCoreApplication>
#include <QDebug>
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
    for (Block *block = head; block; block = block->next)
        fn(block);
}

// The block of a chain whose argument tree holds `block` (the block itself when it sits
// in no slot).
Block *chainBlockOf(Block *block)
{
    while (block->inSlot && block->parent)
        block = block->parent;
    return block;
}

bool isBar(const Block *block)
{
    return block->objectType == Block::EndBar || block->objectType == Block::ElseBar;
}

// Whether the run from `first` to `last` holds whole compound blocks only: every bar
// with its compound block and every compound block with its end bar.
bool isBalanced(Block *first, Block *last)
{
    QList<Block *> open;
    for (Block *block = first; block; block = block->next) {
        // `open` holds the compound blocks not yet ended, innermost last. An else bar must belong
        // to the innermost one but leaves it open; an end bar must belong to it too and closes it.
        if (block->isCompound())
            open.append(block);
        else if (isBar(block) && (open.isEmpty() || open.last() != block->owner))
            return false;
        else if (block->objectType == Block::EndBar)
            open.removeLast();
        if (block == last)
            return open.isEmpty();
    }
    // The chain ended before `last` came, so the two do not bound a run.
    return false;
}

// Keeps a head within the positions that the program and its files can hold.
void keepWithinReach(Block *head)
{
    head->x = std::clamp(head->x, -Block::farthestPosition, Block::farthestPosition);
    head->y = std::clamp(head->y, -Block::farthestPosition, Block::farthestPosition);
}

// Tells unplug whether a value still sits in some slot and so fixes the shared type.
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
        if (argument->objectType == Block::SlotPlaceholder)
            argument->returnType = type;
    }
}

bool sharesSlotType(const Block *block)
{
    return block->objectType == Block::Assignment || block->objectType == Block::Comparison;
}

} // namespace

Workspace::Workspace(const QPoint &origin, int snapRadius)
    : origin(origin)
    , snapRadius(snapRadius)
    , m_library(std::make_unique<BlocksLibrary>())
{
    // The catalogue is filled before the library gets its journal, so that filling it cannot come
    // back here as changes to record.
    m_library->init();
    m_library->setJournal(this);
}

Workspace::~Workspace() = default;

Block *Workspace::appendHead(StackPtr head)
{
    Block *block = head.get();
    const int index = int(m_heads.size());
    insertHeadAt(index, std::move(head));
    // While the head is undone the step owns it, and redo puts the same object back. Other
    // closures hold plain pointers to blocks, so a fresh copy would leave them pointing at the
    // wrong one.
    if (Step *step = recordingStep()) {
        step->add([this, step, index] { step->hold(removeHeadAt(index)); },
                  [this, step, block, index] { insertHeadAt(index, step->take(block)); });
    }
    return block;
}

// Neither this nor removeHeadAt records anything. The callers do, and the recorded closures call
// both directly.
void Workspace::insertHeadAt(int index, StackPtr head)
{
    touch();
    // A block that stood far down a long stack may stand farther out than heads may.
    keepWithinReach(head.get());
    m_heads.insert(m_heads.begin() + std::clamp(index, 0, int(m_heads.size())), std::move(head));
}

// The index must be that of an existing head. The caller becomes the owner of the whole stack: it
// keeps it, or releases it into the chain or slot that takes it over.
StackPtr Workspace::removeHeadAt(int index)
{
    touch();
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

// Null outside a step and also during a replay, when the closures run code that would otherwise
// record itself a second time.
Step *Workspace::recordingStep() const
{
    return m_replaying ? nullptr : m_step.get();
}

// Without an open step both closures are dropped: the change stands, but it cannot be undone.
void Workspace::record(std::function<void()> undo, std::function<void()> redo)
{
    if (Step *step = recordingStep())
        step->add(std::move(undo), std::move(redo));
}

void Workspace::clear()
{
    touch();
    // The step and the history go before the stacks, because their closures hold plain pointers to
    // blocks that are freed further down.
    m_step.reset();
    m_history.clear();
    // This pointer and the ones below point into the stacks as well, and must not outlive them.
    dragged = nullptr;
    dragEnd = nullptr;
    attachedDuringDrag = false;
    pressedOnWorkspace = false;
    pressButton = Qt::NoButton;
    pendingSlot = nullptr;
    rubberBand = false;
    selectionCleared = true;
    selectedBlocks.clear();
    editingSlot = nullptr;
    editStartText.clear();
    errorsShown = false;
    modified = false;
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

void Workspace::arrangeHeads()
{
    beginStep();
    // Taken before any head moves: endStep compares it with the positions afterwards and records
    // the difference. Three heads end up at x 50, 250 and 450.
    const Step::Positions before = headPositions();
    int i = 0;
    for (const StackPtr &head : m_heads) {
        head->x = 50 + 200 * i++;
        head->y = 50;
    }
    endStep(before);
}

// Returns how far the heads really went, which is less than `delta` when one of them reaches the
// farthest position.
QPoint Workspace::moveHeads(const QPoint &delta)
{
    if (m_heads.empty())
        return delta;
    // Rectangles of one by one make right() and bottom() the largest x and y of the heads, as
    // QRect counts its last column and row in.
    QRect extent(m_heads.front()->x, m_heads.front()->y, 1, 1);
    for (const StackPtr &head : m_heads)
        extent |= QRect(head->x, head->y, 1, 1);
    // Moving back towards the origin is always allowed.
    const int far = Block::farthestPosition;
    // The heads move as one, so the outermost sets the limit: if it is 30 short of the farthest
    // position, a delta of 100 becomes 30. The min and max with 0 keep standing still within the
    // range even if a head already lies beyond the limit.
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
    // Summed up so that headPositions can leave panning out of the positions that steps remember.
    m_scrolled += moved;
    return moved;
}

// Takes a whole stack by its head and does nothing for a block that heads none, so a run inside a
// chain has to be cut out first.
void Workspace::deleteStack(Block *head)
{
    const int index = headIndex(head);
    if (index < 0)
        return;
    QSet<const Block *> doomed;
    forEachInChain(head, [this, &doomed](Block *block) {
        if (block->objectType == Block::ObjectSetup)
            m_library->deleteVariable(block->objectName());
        block->selected = false;
        doomed.insert(block);
    });
    // Done while the blocks still stand in their places: finding the chain block of a slot walks
    // up through the parents.
    forgetReferencesTo(doomed);
    StackPtr stack = removeHeadAt(index);
    // With a step open the stack passes to the step, so that undo can bring back the same blocks.
    // Otherwise it is freed when this method returns.
    if (Step *step = recordingStep()) {
        step->hold(std::move(stack));
        step->add([this, step, head, index] { insertHeadAt(index, step->take(head)); },
                  [this, step, index] { step->hold(removeHeadAt(index)); });
    }
}

bool Workspace::isHead(const Block *block) const
{
    return block && !block->prev && !block->inSlot && headIndex(block) >= 0;
}

void Workspace::forgetReferencesTo(const QSet<const Block *> &blocks)
{
    if (blocks.contains(dragged))
        dragged = nullptr;
    if (blocks.contains(dragEnd))
        dragEnd = nullptr;
    selectedBlocks.erase(std::remove_if(selectedBlocks.begin(),
                                        selectedBlocks.end(),
                                        [&blocks](Block *b) { return blocks.contains(b); }),
                         selectedBlocks.end());
    // Slots belong to the chain block whose argument tree holds them.
    if (pendingSlot && blocks.contains(chainBlockOf(pendingSlot)))
        pendingSlot = nullptr;
    if (editingSlot && blocks.contains(chainBlockOf(editingSlot)))
        editingSlot = nullptr;
}

// Neighbouring selected blocks of one chain form a run, and `lengths` matches the returned starts
// by index. A chain with its first, second and fourth blocks selected gives two starts with the
// lengths 2 and 1.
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
        // A run that reaches the end of its chain meets no unselected block to close it.
        if (run > 0)
            lengths.append(run);
    }
    return starts;
}

void Workspace::applyErrors(QList<SourceCodeError> &errors)
{
    errorsShown = true;
    // The table points into `errors`, so the list may be cleared only after the blocks have been
    // gone through. Of several errors on one line the first is kept.
    QHash<int, const SourceCodeError *> firstByLine;
    for (const SourceCodeError &error : errors) {
        if (!firstByLine.contains(error.line))
            firstByLine.insert(error.line, &error);
    }
    for (const StackPtr &head : m_heads) {
        forEachInChain(head.get(), [&firstByLine](Block *block) {
            if (const SourceCodeError *error = firstByLine.value(block->codeLine))
                block->setError(*error);
        });
    }
    errors.clear();
}

void Workspace::clearErrors()
{
    if (!errorsShown)
        return;
    for (const StackPtr &head : m_heads)
        forEachInChain(head.get(), [](Block *block) { block->clearError(); });
    errorsShown = false;
}

Block *Workspace::hitTestList(const BlockList &list, int x, int y)
{
    // Searched from the back, so where stacks overlap the one later in the list is hit. The hit
    // may also be an argument or an empty slot inside a block, which the callers sort out.
    for (auto head = list.rbegin(); head != list.rend(); ++head) {
        for (Block *block = head->get(); block; block = block->next) {
            if (Block *hit = block->hitTest(x, y))
                return hit;
        }
    }
    return nullptr;
}

void Workspace::clearSelection()
{
    // The flag spares a walk over every block on each press. Code that selects a block must
    // therefore reset it, as selectInRubberBand does.
    if (selectionCleared)
        return;
    selectedBlocks.clear();
    for (const StackPtr &head : m_heads)
        forEachInChain(head.get(), [](Block *block) { block->selected = false; });
    selectionCleared = true;
}

void Workspace::mousePress(int x, int y, Qt::MouseButton button, bool endsEdit)
{
    // A second button pressed before the release joins the step already open and keeps the
    // positions from the first press, so the whole gesture is undone at once.
    if (!m_step) {
        beginStep();
        m_positionsAtPress = headPositions();
    }
    pressButton = button;
    pendingSlot = nullptr;
    m_moved = false;
    if (overPalette(x))
        pressOnPalette(x, y);
    else
        pressOnWorkspace(x - origin.x(), y - origin.y(), endsEdit);
}

void Workspace::pressOnPalette(int x, int y)
{
    clearSelection();
    Palette &palette = m_library->palette();
    palette.pressAt(x, y);
    const int category = palette.currentCategory();
    Block *hit = hitTestList(m_library->category(category).blocks, x, y);
    // An empty slot cannot be dragged by itself; pressing it takes the block it belongs to.
    if (hit && hit->objectType == Block::SlotPlaceholder)
        hit = hit->parent;
    // There is never a second Start head.
    if (!hit || (hit->objectType == Block::StartHead && findStartHead()))
        return;
    // The first copy of a function that the workspace does not define yet defines it.
    const bool defines = category == BlocksLibrary::MyBlocks && !hasHeadWithSignature(hit);
    // The copy becomes a head at the press already, inside the open step, so undoing the gesture
    // takes the new block away again.
    dragged = appendHead(
            StackPtr(defines ? new Block(*hit, Block::FunctionHeader) : new Block(*hit)));
    dragEnd = nullptr;
    attachedDuringDrag = false;
    m_laidOut = false;
    // Both terms are in palette coordinates, so their difference serves in the workspace too: a
    // block at x 20 grabbed at 25 gives -5.
    grabOffset = QPoint(dragged->x - x, dragged->y - y);
}

void Workspace::pressOnWorkspace(int lx, int ly, bool endsEdit)
{
    pressPoint = lastPoint = QPoint(lx, ly);
    pressedOnWorkspace = true;
    attachedDuringDrag = false;
    m_laidOut = true;
    dragged = hitTestList(m_heads, lx, ly);
    if (!dragged) {
        // A press that merely ends an edit keeps the selection, and the right button is left for
        // panning.
        if (!endsEdit && pressButton == Qt::LeftButton) {
            rubberBand = true;
            clearSelection();
        }
        return;
    }
    if (dragged->objectType == Block::SlotPlaceholder) {
        qDebug() << "isSlot";
        // Remembered for takeSlotClick, since only the release tells whether this was a click into
        // the slot or the start of a drag.
        pendingSlot = dragged;
        dragged = dragged->parent;
    }
    if (dragged->inSlot && dragged->parent && dragged->parent->selected)
        dragged = dragged->parent;
    if (dragged->selected) {
        // Any block of a selected run drags the whole run, so `dragged` goes to its first block
        // and `dragEnd` to its last.
        while (dragged->prev && dragged->prev->selected)
            dragged = dragged->prev;
        dragEnd = dragged;
        while (dragEnd->next && dragEnd->next->selected)
            dragEnd = dragEnd->next;
        // A run that would tear a compound block from its bars moves like an unselected
        // block instead.
        if (!isBalanced(dragged, dragEnd))
            clearSelection();
    } else {
        clearSelection();
    }
    grabOffset = QPoint(dragged->x - lx, dragged->y - ly);
    // Asked anew because clearSelection may have just taken the selection away; then the block
    // moves without its neighbours.
    if (!dragged->selected)
        dragEnd = dragged;
    if (dragged->inSlot) {
        attachedDuringDrag = true;
        return;
    }
    // Moving the top of a chain moves the whole stack, which hangs from it.
    if (!dragged->prev)
        return;
    // From here pullAway decides: the block stays in its chain until the mouse has gone farther
    // than the snap radius.
    attachedDuringDrag = true;
    // An unselected compound block takes its body and bars along, as leaving them behind would
    // tear it apart.
    if (!dragged->selected && dragged->isCompound())
        dragEnd = endOfCompound(dragged);
}

// Counts nested compound blocks: for one inside another the count goes 1, 2, 1, 0, and the end bar
// that brings it to 0 is the outer block's. Else bars do not count. If no end bar matches, the run
// goes to the end of the chain.
Block *Workspace::endOfCompound(Block *block) const
{
    int open = 0;
    for (Block *b = block; b; b = b->next) {
        if (b->isCompound())
            ++open;
        else if (b->objectType == Block::EndBar && --open == 0)
            return b;
    }
    return block->lastInChain();
}

void Workspace::mouseMove(int x, int y)
{
    m_library->palette().hoverAt(x, y);
    const QPoint local(x - origin.x(), y - origin.y());
    mousePoint = local;
    // The way since the last move event, which is what panning and the other selected stacks need;
    // the dragged block follows the absolute target instead.
    const QPoint delta = local - lastPoint;
    if (dragged) {
        const QPoint target = grabOffset + local;
        if (attachedDuringDrag)
            pullAway(target, delta);
        else
            carry(target, delta);
    } else if (pressedOnWorkspace) {
        if (pressButton == Qt::RightButton && !delta.isNull())
            moveHeads(delta);
        if (rubberBand)
            selectInRubberBand();
    }
    lastPoint = local;
}

void Workspace::carry(const QPoint &target, const QPoint &delta)
{
    // Separates a drag from a click: without it mouseRelease neither deletes over the palette nor
    // compares positions.
    m_moved = true;
    // A new copy has no connectors yet: it snaps once it has been laid out where it is.
    const bool laidOut = std::exchange(m_laidOut, true);
    // Tried before the block is moved, with the connectors from its last layout. Once it snaps,
    // further moves go to pullAway until it is loose again.
    if (laidOut && attach(dragged)) {
        attachedDuringDrag = true;
        return;
    }
    dragged->x = target.x();
    dragged->y = target.y();
    keepWithinReach(dragged);
    // A selected run dragged from the top of its chain leaves the unselected blocks below it
    // behind. It is cut here rather than at the press, so that a mere click changes nothing.
    if (dragged->selected)
        cutBelowSelection();
    moveOtherSelected(delta);
}

void Workspace::pullAway(const QPoint &target, const QPoint &delta)
{
    // Compares squares to do without a root. With a radius of 10, a target 6 across and 8 down
    // gives 100 and the block stays; 6 and 9 give 117 and it comes loose.
    if (Snapping::squaredLength(QPoint(dragged->x, dragged->y) - target) <= snapRadius * snapRadius)
        return;
    attachedDuringDrag = false;
    m_moved = true;
    // A parameter stays in its function's header; the user takes a copy of it.
    if (dragged->inSlot && dragged->parent
        && dragged->parent->objectType == Block::FunctionHeader) {
        dragged = appendHead(StackPtr(new Block(*dragged)));
        dragEnd = dragged;
        m_laidOut = false;
        return;
    }
    // Set before detach, so that a block leaving a chain or slot enters the list of heads at its
    // new place.
    dragged->x = target.x();
    dragged->y = target.y();
    detach(dragged);
    // Still needed after detach: if the block had been joined above a stack, it was a head all
    // along, and detach put the other stack into the list, not this one.
    keepWithinReach(dragged);
    moveOtherSelected(delta);
}

void Workspace::moveOtherSelected(const QPoint &delta)
{
    // Blocks inside chains stay where their stacks put them; heads carry their stacks.
    for (Block *block : qAsConst(selectedBlocks)) {
        if (block != dragged && !block->prev) {
            block->x = std::clamp(
                    block->x + delta.x(), -Block::farthestPosition, Block::farthestPosition);
            block->y = std::clamp(
                    block->y + delta.y(), -Block::farthestPosition, Block::farthestPosition);
        }
    }
}

void Workspace::cutBelowSelection()
{
    Block *last = dragged;
    while (last->next && last->next->selected)
        last = last->next;
    if (last->next)
        cutAfter(last);
}

// `last` must have a block below it. That block and all that follow become a new stack at the end
// of the list.
void Workspace::cutAfter(Block *last)
{
    Block *rest = last->next;
    const int index = int(m_heads.size());
    // This closure runs now and again on each redo, and `join` must undo exactly what it does.
    // Chain links are plain pointers that carry ownership, so a StackPtr is made or released
    // wherever a chain is cut or joined.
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

void Workspace::selectInRubberBand()
{
    const int left = std::min(pressPoint.x(), mousePoint.x());
    const int right = std::max(pressPoint.x(), mousePoint.x());
    const int top = std::min(pressPoint.y(), mousePoint.y());
    const int bottom = std::max(pressPoint.y(), mousePoint.y());
    selectedBlocks.clear();
    for (const StackPtr &head : m_heads) {
        QList<Block *> open;
        forEachInChain(head.get(), [&](Block *block) {
            // A bar is not selected by its own position, and a block must lie wholly inside the
            // band, since one that touches its edge is left out.
            bool inside = !isBar(block) && block->x > left && block->y > top
                          && block->x + block->width < right && block->y + block->height < bottom;
            // The body and bars of a selected compound block go with it.
            if (!open.isEmpty() && open.last()->selected)
                inside = true;
            block->selected = inside;
            if (inside) {
                selectedBlocks.append(block);
                selectionCleared = false;
            }
            // Pushed after its own test, so a compound block answers for what follows it and not
            // for itself. The end bar is likewise tested before it closes its block, and so is
            // selected with it.
            if (block->isCompound())
                open.append(block);
            else if (block->objectType == Block::EndBar && !open.isEmpty())
                open.removeLast();
        });
    }
}

void Workspace::mouseRelease(int x, int y)
{
    pressButton = Qt::NoButton;
    pressedOnWorkspace = false;
    // Deleting a variable or function changes the sketch.
    if (m_library->palette().releaseAt(x, y))
        modified = true;
    // Worked out before the deletion below, which clears `dragged` if its stack goes.
    const bool dropped = dragged && m_moved;
    if (dragged) {
        modified = true;
        if (m_moved)
            dropOntoPalette();
    }
    dragged = nullptr;
    dragEnd = nullptr;
    attachedDuringDrag = false;
    rubberBand = false;
    // Where a drop left the stacks is part of its step; a pan is no step.
    endStep(dropped ? std::optional(m_positionsAtPress) : std::nullopt);
}

void Workspace::dropOntoPalette()
{
    // Only a drop deletes: a click on a stack that lies partly under the palette keeps it.
    // The doomed stacks are found first: deleting one frees the selected blocks in it.
    QList<Block *> doomed;
    // Positions count from the workspace's origin, so a head at x 0 or less has been dropped on
    // the palette's side.
    if (isHead(dragged) && dragged->x <= 0)
        doomed.append(dragged);
    for (Block *block : qAsConst(selectedBlocks)) {
        if (block != dragged && isHead(block) && block->x <= 0)
            doomed.append(block);
    }
    for (Block *head : qAsConst(doomed))
        deleteStack(head);
}

// Returns the slot to edit if the gesture was a click on it, else null, and uses up the pending
// slot either way. Since mouseRelease leaves pendingSlot and pressPoint in place unless the stack
// is deleted, this also works after it.
Block *Workspace::takeSlotClick(int x, int y)
{
    Block *slot = pendingSlot;
    pendingSlot = nullptr;
    const QPoint release(x - origin.x(), y - origin.y());
    // The release must be less than 10 away from the press: 6 across and 7 down give 85 and count
    // as a click, 6 and 8 give 100 and do not. A slot for a Bool takes no typed text.
    if (!slot || slot->returnType == TypeNames::Bool
        || Snapping::squaredLength(release - pressPoint) >= 100)
        return nullptr;
    editingSlot = slot;
    editStartText = slot->lineEditText;
    modified = true;
    return slot;
}

// The block must be a head, because the joins look up its index. Stacks are searched in list
// order, each from the top down, and the first target within reach is taken even if a later one is
// nearer.
bool Workspace::attach(Block *block)
{
    if (block->objectType == Block::SlotPlaceholder)
        return false;
    const QPoint top = block->view.topPoint;
    const QPoint bottom = block->lastInChain()->view.bottomPoint;
    for (const StackPtr &head : m_heads) {
        if (head.get() == block)
            continue;
        for (Block *candidate = head.get(); candidate; candidate = candidate->next) {
            if (!within(candidate, top, bottom))
                continue;
            // Slots come before stack joints. Joints are tried only between chain blocks: neither
            // side may be a value, and the candidate may not sit in a slot.
            Snapping::Target target = Snapping::findSlotTarget(candidate, block, snapRadius);
            if (!target && !candidate->inSlot && !candidate->isValueKind() && !block->isValueKind())
                target = Snapping::findStackTarget(candidate, block, snapRadius);
            if (!target)
                continue;
            // Heads change below: nothing of the loop is used after the join.
            if (target.mode == Snapping::Below) {
                joinBelow(block, target.block);
            } else if (target.mode == Snapping::Above) {
                joinAbove(block, target.block);
            } else {
                // Statements and function headers never go into a slot, nor does the
                // search go on for them.
                if (block->returnType == TypeNames::Void
                    || block->objectType == Block::FunctionHeader)
                    return false;
                // Modes from FirstSlot on carry the slot's number: FirstSlot + 2 means the slot
                // with index 2.
                plug(block, target.block, target.mode - Snapping::FirstSlot);
            }
            return true;
        }
    }
    return false;
}

bool Workspace::within(const Block *candidate, const QPoint &top, const QPoint &bottom) const
{
    // Every connector of a block and of its arguments lies within its outline, or at its
    // bottom edge a notch's offset in; nothing further out can come within the radius.
    const BlockMetrics &metrics = BlockMetrics::current();
    const int margin = snapRadius + metrics.notchX + metrics.indent + metrics.notchDepth;
    // Most candidates of a big program lie far above or below: the rows decide first.
    const int above = candidate->y - margin;
    const int below = candidate->y + candidate->height + margin;
    if (std::max(top.y(), bottom.y()) < above || std::min(top.y(), bottom.y()) > below)
        return false;
    const QRect reach = QRect(candidate->x, candidate->y, candidate->width, candidate->height)
                                .adjusted(-margin, -margin, margin, margin);
    if (reach.contains(top))
        return true;
    // Only the top of a chain takes a stack joined above it.
    return !candidate->prev && reach.contains(bottom);
}

// Puts the whole stack of `block` under `target`, in front of whatever followed there. The index
// is taken before the stack leaves the list, so that undo puts it back in the same place.
void Workspace::joinBelow(Block *block, Block *target)
{
    const int index = headIndex(block);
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
    // Marks the end of the inserted run: if the user pulls it off again, detach must not take
    // along the blocks that were below the target before.
    dragEnd = last;
}

// Here the dragged stack stays in the list and `target` leaves it, now owned by the last block
// above it.
void Workspace::joinAbove(Block *block, Block *target)
{
    const BlockMetrics &metrics = BlockMetrics::current();
    Block *last = block->lastInChain();
    const QPoint shift = target->view.topPoint - last->view.bottomPoint;
    // Moves the dragged stack so that its bottom connector meets the target's top, less the gap.
    // With 8 between them and a gap of 2, it goes down by 6.
    block->x += shift.x();
    block->y += shift.y() - metrics.stackGap;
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
    dragEnd = last;
}

void Workspace::linkRun(Block *above, Block *first, Block *last)
{
    // The old follower is saved in `last` before `above` is pointed at the run. The other way
    // round, everything below `above` would be lost.
    last->next = above->next;
    if (last->next)
        last->next->prev = last;
    above->next = first;
    first->prev = above;
}

// `first` must have a block above it. Afterwards nothing owns the run, so the caller has to wrap
// `first` in a StackPtr at once.
void Workspace::unlinkRun(Block *first, Block *last)
{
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
    for (int i = 0; i < block->argCount() && i < types.size(); ++i)
        block->slot(i)->returnType = types.at(i);
}

void Workspace::plug(Block *block, Block *target, int index)
{
    const int headAt = headIndex(block);
    // Sharing a type overwrites the empty slots on both sides, so undo needs the types from before
    // and cannot work them out from the value.
    const QList<int> typesBefore = slotTypes(target);
    const auto in = [this, block, target, index, headAt] {
        // Only an empty slot is a target, so no value is pushed out.
        target->setArg(removeHeadAt(headAt), index).release();
        block->setInSlot(true);
        block->parent = target;
        block->argIndex = index;
        // Plugging an Int into one side of a comparison makes the other side's empty slot an Int
        // slot as well.
        if (sharesSlotType(target))
            shareSlotType(target, block->returnType);
    };
    const auto out = [this, block, target, index, headAt, typesBefore] {
        StackPtr value = target->setArg(nullptr, index);
        block->setInSlot(false);
        block->parent = nullptr;
        setSlotTypes(target, typesBefore);
        insertHeadAt(headAt, std::move(value));
    };
    in();
    record(out, in);
}

// Handles the three ways a block can be attached: in a slot, below another block, or on top of a
// stack it was joined above. What comes loose goes to the end of the list of heads, where
// hitTestList and headIndex look first.
void Workspace::detach(Block *block)
{
    if (block->objectType == Block::SlotPlaceholder)
        return;
    if (block->inSlot) {
        unplug(block);
        return;
    }
    // Without a marked end only the block itself leaves, and the chain closes behind it.
    Block *last = dragEnd ? dragEnd : block;
    if (Block *above = block->prev) {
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
        // Asked after the value is out. If the other side still holds one, the emptied slot keeps
        // the type of the value just removed; with both sides empty, they go back to Any.
        if (sharesSlotType(parent))
            shareSlotType(parent, holdsValue(parent) ? block->returnType : TypeNames::Any);
        insertHeadAt(headAt, std::move(value));
    };
    const auto in = [this, block, parent, index, headAt, typesBefore] {
        parent->setArg(removeHeadAt(headAt), index).release();
        block->setInSlot(true);
        block->parent = parent;
        block->argIndex = index;
        // Puts back the saved types instead of sharing them anew, so that undo restores the exact
        // state before.
        setSlotTypes(parent, typesBefore);
    };
    out();
    record(in, out);
}

void Workspace::commitEdit(ArgLineEdit &editor)
{
    if (!editingSlot)
        return;
    // Opened before the name is committed, so that whatever the library reports while renaming the
    // variable falls into the same step as the text.
    beginStep();
    commitObjectName(editor);
    validateNumeric(editor);
    validateLabel(editor);
    Block *slot = editingSlot;
    const QString before = editStartText;
    // Read after the checks, because they may have cleared the editor or put the old name back. If
    // that leaves the text as it was, nothing is recorded for it.
    const QString after = editor.text();
    if (after != before) {
        record([this, slot, before] { setSlotText(slot, before); },
               [this, slot, after] { setSlotText(slot, after); });
    }
    endStep();
}

void Workspace::setSlotText(Block *slot, const QString &text)
{
    const QSize size = BlockMetrics::current().slotSizeFor(text);
    slot->setLineEditText(text, size);
    slot->view.slotSize = size;
    // The painter makes the picture of the text anew.
    slot->view.slotPixmap.reset();
    touch();
}

// Acts only on the name slot of an object's setup block, where a new text renames the variable.
// Returns false if the library refuses the name, and true when there was nothing to rename.
bool Workspace::commitObjectName(ArgLineEdit &editor)
{
    const Block *setup = editingSlot->parent;
    if (!setup || setup->objectType != Block::ObjectSetup || !isObjectType(editingSlot->returnType))
        return true;
    const QString name = editor.text();
    if (name == editStartText)
        return true;
    if (m_library->replaceVariable(editStartText, name, setup->returnType, QColor(85, 123, 194)))
        return true;
    // Refused: the object keeps its old name, which the blocks using it still call it by.
    editor.setText(editStartText);
    return false;
}

bool Workspace::validateNumeric(ArgLineEdit &editor)
{
    const int type = editingSlot->returnType;
    const QString text = editor.text();
    if ((type != TypeNames::Int && type != TypeNames::Float && type != TypeNames::Number)
        || text.isEmpty())
        return true;
    qDebug() << "nums return type:" << type;
    bool number = false;
    // Whole numbers are tried first, then decimals: "12" passes here and "1.5" below, while "1,5"
    // fails both. An empty slot never gets this far and is accepted.
    text.toInt(&number, 10);
    if (!number)
        text.toDouble(&number);
    if (number)
        return true;
    editor.setStyleSheet(QStringLiteral("QLineEdit { background: rgb(200, 120, 120); }"));
    Dialogs::instance().message(
            {QCoreApplication::translate("QMessageBox", "Требуется число"),
             QCoreApplication::translate("QMessageBox",
                                         "В данный слот необходимо ввести числовое значение"),
             Dialogs::Icon::Information});
    editor.clear();
    editor.setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 255); }"));
    return false;
}

// The text is judged in its transliterated form, so letters outside the Latin alphabet are
// accepted as long as what they turn into is an identifier.
void Workspace::validateLabel(ArgLineEdit &editor)
{
    const QString text = editor.text();
    if (editingSlot->returnType != TypeNames::Void || text.isEmpty()
        || isValidIdentifier(transliterate(text)))
        return;
    showMessage(QCoreApplication::translate(
            "QCoreApplication",
            "Некорректное имя идентификатора. Имя не должно: \n1) содержать символы (кроме "
            "нижнего подчеркивания: _) \n2) начинаться с цифры \n"));
    editor.clear();
}

// Steps do not nest: a second call joins the step already open, and the next endStep closes it for
// everyone. Code that may run inside another step must check first, as inStep does.
void Workspace::beginStep()
{
    if (!m_step)
        m_step = std::make_unique<Step>();
}

// Given the positions from before, also records where the heads have moved. Without them, position
// changes alone make no step.
void Workspace::endStep(const std::optional<Step::Positions> &before)
{
    if (!m_step)
        return;
    std::unique_ptr<Step> step = std::move(m_step);
    const Step::Positions after = before ? headPositions() : Step::Positions();
    const bool moved = before && *before != after;
    if (moved)
        step->setPositions(*before, after);
    // Nothing was recorded and nothing moved: the step is dropped, so that a plain click leaves no
    // entry to undo.
    if (step->isEmpty() && !moved)
        return;
    m_history.push(std::move(step));
    modified = true;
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
            // Adds the panning done so far: a head at 100 while scrolled by 30 is stored as 70,
            // and after panning 50 more it is put back at 150.
            block->x = position.x() + m_scrolled.x();
            block->y = position.y() + m_scrolled.y();
        }
    }
}

bool Workspace::undo()
{
    // Refused while a step is open or a button is held, since the gesture under way keeps pointers
    // and indexes that a replay would change beneath it.
    Step *step = m_step || pressButton != Qt::NoButton ? nullptr : m_history.undo();
    if (step) {
        replay([this, step] {
            step->undo();
            // Comes after the links are restored, because placeHeads moves just those blocks that
            // head a stack at that moment.
            placeHeads(step->positionsBefore());
        });
    }
    return step;
}

bool Workspace::redo()
{
    Step *step = m_step || pressButton != Qt::NoButton ? nullptr : m_history.redo();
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
    clearSelection();
    dragged = nullptr;
    dragEnd = nullptr;
    pendingSlot = nullptr;
    // The closures also create and delete variables and functions. Their reports come back through
    // the journal methods below, and inStep ignores them while this is set.
    m_replaying = true;
    change();
    m_replaying = false;
    touch();
    // Undoing back to the saved state makes the project unmodified again.
    modified = !m_history.isClean();
}

void Workspace::markSaved()
{
    m_history.markClean();
    modified = false;
}

void Workspace::forgetHistory()
{
    m_step.reset();
    m_history.clear();
}

void Workspace::markUnsaved()
{
    // Setting `modified` alone would not last, as the next undo or redo takes it from the history.
    m_history.markNeverClean();
    modified = true;
}

// Removes all selected runs in one step, so a single undo brings them back.
void Workspace::deleteSelection()
{
    QList<int> lengths;
    const QList<Block *> starts = collectSelection(lengths);
    beginStep();
    for (int i = 0; i < starts.size(); ++i) {
        Block *first = starts.at(i);
        Block *last = first;
        for (int k = 1; k < lengths.at(i) && last->next; ++k)
            last = last->next;
        // A run that would tear a compound block from its bars stays.
        if (!isBalanced(first, last))
            continue;
        // Tells detach where the run ends. With the second and third of four blocks selected,
        // detach joins the first to the fourth and leaves the run as a stack of its own, which
        // deleteStack can take.
        dragEnd = last;
        if (first->prev)
            detach(first);
        else if (last->next)
            cutAfter(last);
        deleteStack(first);
    }
    dragEnd = nullptr;
    clearSelection();
    endStep();
}

// The library has already made the change when it reports it; this only records how to undo and
// redo it. The closures keep copies, as the reference need not outlive the call.
void Workspace::variableCreated(const Variable &variable)
{
    inStep([&] {
        record([this, name = variable.name] { m_library->deleteVariable(name); },
               [this, variable] {
                   m_library->createVariable(variable.name, variable.type, variable.colour);
               });
    });
}

void Workspace::variableDeleted(const Variable &variable, int position)
{
    inStep([&] {
        // The position puts the variable back in its old place in the list and not at the end.
        record([this, variable, position] { m_library->restoreVariable(variable, position); },
               [this, name = variable.name] { m_library->deleteVariable(name); });
    });
}

void Workspace::functionAdded(const Function &function)
{
    // The function just added is the last block of its category, so the count less one is its
    // index.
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
    if (m_replaying)
        return;
    // Created or deleted by a form, outside any gesture: a step of its own.
    const bool own = !m_step;
    beginStep();
    change();
    if (own)
        endStep();
}
