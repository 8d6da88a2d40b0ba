#pragma once

#include "History.h"
#include "Step.h"
#include "base/blocks/Block.h"
#include "base/library/LibraryJournal.h"

#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class BlocksLibrary;
class LineMap;
class QDeadlineTimer;
class QRect;

// The program model: the stacks on the workspace (each owned through its head), the
// block library with the user's variables and functions, the selection, the compiler
// errors and the problems attached to blocks, and the history of changes. Every change to
// the program goes through the operations below, which count the change, record how to
// take it back and report it to whoever follows the program; what the mouse and the slot
// editor do is built on them.
class Workspace : public QObject, public LibraryJournal
{
    Q_OBJECT

public:
    // What an operation changed, as `changed` reports it.
    enum class Change {
        // The program's blocks: their stacks, slots and slot texts (the revision counts
        // them). Layout and sketch are to be made again.
        Blocks = 0x1,
        // Where the stacks stand, and nothing else: their layout stays valid.
        Positions = 0x2,
        // The error and problem marks on blocks.
        Marks = 0x4,
        Selection = 0x8,
        // The history, or whether the program differs from the one saved.
        History = 0x10,
        // The user's variables and functions in the library (which the palette follows
        // itself).
        Library = 0x20,
    };
    Q_DECLARE_FLAGS(Changes, Change)

    // What the operations made while a batch lives changed is reported once, when the
    // outermost batch ends: an input event, a paste or a load is one report, and whoever
    // follows the program sees it whole. Every operation is a batch of its own.
    class Batch
    {
    public:
        explicit Batch(Workspace &workspace);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        Workspace &m_workspace;
    };

    Workspace();
    ~Workspace() override;
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    // Whether an operation or batch is under way, its changes not reported yet.
    bool changing() const { return m_batchDepth > 0; }

    BlocksLibrary &library() const { return *m_library; }
    const BlockList &heads() const { return m_heads; }
    bool isEmpty() const { return m_heads.empty(); }
    bool isHead(const Block *block) const;
    Block *findStartHead() const;
    bool hasHeadWithSignature(const Block *block) const;
    QList<Block *> functionHeaders() const;
    // Whether the stack headed by `head` is statements that no part of the sketch runs:
    // not under the Start head nor under a function's header.
    static bool isLooseStatements(const Block *head);
    // The topmost block under the point, searching the stacks from the last drawn.
    static Block *hitTestList(const BlockList &list, int x, int y);

    // Counts the changes to the program's blocks (their stacks, slots and slot texts), so
    // that layout and sketch are made again only when something changed. Moving stacks
    // is no such change.
    quint64 revision() const { return m_revision; }
    // The program differs from the one last saved or loaded: something would be lost.
    // A change undone back to that program is none.
    bool isModified() const { return !m_history.isClean(); }

    // Takes ownership of a new stack and puts it on top of the others; a step records it
    // only when one is under way (loading a project records nothing).
    Block *appendHead(StackPtr head);
    // Empties the workspace for a project to be loaded: every stack, the user's
    // variables and functions, the selection, the errors and the history.
    void clear();
    void addStartHead();
    // Lines the stacks up in rows from the workspace's corner, each clear of the one
    // before, the rows ending before `rowRight`; sizes are those of the last layout.
    void arrangeHeads(int rowRight);
    // Moves the stacks headed by `heads` together, by as little as takes them clear of
    // every other stack (as laid out), as a paste is put down.
    void moveClearOfOthers(const QList<Block *> &heads);
    // Moves every stack by `delta`, or by less where a stack would go farther than
    // positions may; returns how far they moved.
    QPoint moveHeads(const QPoint &delta);
    // Puts a stack's head at `position`, or as near as positions may go.
    void moveHead(Block *head, const QPoint &position);
    void deleteStack(Block *head);
    // Deletes the selected blocks as a drop onto the palette would.
    void deleteSelection();

    // Hangs the stack headed by `block` under `target`, before what followed it.
    void joinBelow(Block *block, Block *target);
    // Hangs the stack headed by `target` under the last block of `block`'s chain.
    void joinAbove(Block *block, Block *target);
    // Plugs the single block `block`, a head, into the empty slot `index` of `target`.
    void plug(Block *block, Block *target, int index);
    // Takes the run from `block` to `last` out of its stack, or `block` out of its slot;
    // what is taken out becomes a stack of its own.
    void detach(Block *block, Block *last);
    // Makes what follows `last` in its chain a stack of its own.
    void cutAfter(Block *last);
    // A copy of the parameter block `parameter` of a function header, as a stack of its
    // own; the parameter stays in the header.
    Block *copyParameter(const Block *parameter);
    // The text of a slot placeholder, as one step.
    void setSlotText(Block *slot, const QString &text);
    // The text being typed into a slot placeholder, shown at once; finishTyping records
    // the typing since the slot held `startText` as one change.
    void typeSlotText(Block *slot, const QString &text);
    void finishTyping(Block *slot, const QString &startText);
    // The types the slots of `block` accept, in slot order.
    void setSlotTypes(Block *block, const QList<int> &types);

    // The selection: blocks chosen by the rubber band, and the runs of them that copying
    // and deleting take.
    const QList<Block *> &selectedBlocks() const { return m_selectedBlocks; }
    void clearSelection();
    // Selects every block lying wholly inside `area`, with the bodies of selected compound
    // blocks; unselects the others.
    void selectWithin(const QRect &area);
    // The first block of every run of consecutive selected blocks; `lengths` receives
    // the length of each run.
    QList<Block *> collectSelection(QList<int> &lengths) const;

    // Attaches to the statement that wrote each line of the sketch the first error reported
    // for the line, then empties the list. `statements` is the map of lines of the sketch
    // that was compiled.
    void applyErrors(QList<SourceCodeError> &errors, const LineMap &statements);
    void clearErrors();
    bool errorsShown() const { return m_errorsShown; }
    // Marks each problem the checks found on its block, after taking away the marks of
    // the last check. A block with several problems tells them all, and is an error when
    // one of them is. Marks that stay as they were are no change.
    void markProblems(const QList<Problem> &problems);
    // The same, given every block that carries a mark of the last check, as `markedBlocks`
    // found them while the program stayed as it is.
    void markProblems(const QList<Problem> &problems, const QList<Block *> &marked);
    // Adds the blocks that carry a problem's mark, of the chain from `block` on, until the
    // deadline has passed: returns the chain block to go on from then, none at the end.
    static Block *
    markedBlocks(Block *block, QList<Block *> &marked, const QDeadlineTimer &deadline);

    // The history of the program's changes: each gesture (a drop, a slot edit, a paste, a
    // deletion, the arrangement of the stacks, a variable or function made or deleted)
    // is one step. A pure click, a selection or a pan is none. Undo and redo wait while a
    // step is being recorded.
    bool undo();
    bool redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    const History &history() const { return m_history; }
    // Changes made between the two calls are one step; steps begun inside a step are part
    // of it.
    void beginStep();
    // Where the stacks were moved since the outermost step began belongs to the step when
    // `keepMoves` is given (a drop, but not a pan).
    enum class Moves { Forget, Keep };
    void endStep(Moves moves = Moves::Forget);
    bool recording() const { return m_stepDepth > 0; }
    // The program was saved as it is now.
    void markSaved();
    // A program was read anew: nothing before it can be undone.
    void forgetHistory();
    // The program holds changes that no saved file has, such as restored work.
    void markUnsaved();

    void variableCreated(const Variable &variable) override;
    void variableDeleted(const Variable &variable, int position) override;
    void functionAdded(const Function &function) override;
    void functionRemoved(const Function &function, int index) override;

signals:
    // Once at the end of every operation or batch that changed something, however many
    // changes it made.
    void changed(Workspace::Changes what);
    // Chain blocks leave the program (with everything plugged into them), about to be
    // freed or kept only by the history: whoever points at them lets go.
    void blocksRemoved(const QSet<const Block *> &removed);

private:
    // The changes of one operation: a step of their own, or part of the step under way.
    class StepScope
    {
    public:
        explicit StepScope(Workspace &workspace);
        ~StepScope();
        StepScope(const StepScope &) = delete;
        StepScope &operator=(const StepScope &) = delete;

    private:
        Workspace &m_workspace;
    };

    // Hangs the run `first`..`last` under `above` / takes it out of its chain.
    static void linkRun(Block *above, Block *first, Block *last);
    static void unlinkRun(Block *first, Block *last);
    static QList<int> slotTypes(const Block *block);
    void unplug(Block *block);
    // The heads list changes only here; both keep the program's revision.
    void insertHeadAt(int index, StackPtr head);
    StackPtr removeHeadAt(int index);
    int headIndex(const Block *head) const;
    void touch();
    // What the operation under way changed; reported when its batch ends.
    void note(Change change);
    // The step being recorded, unless a step is being undone or redone.
    Step *recordingStep() const;
    void record(std::function<void()> undo, std::function<void()> redo);
    void inStep(const std::function<void()> &change);
    void replay(const std::function<void()> &change);
    Step::Positions headPositions() const;
    void placeHeads(const Step::Positions &positions);
    void forgetReferencesTo(const QSet<const Block *> &blocks);
    // The block, or one of its slots, changed: its marks, and those of the blocks it is
    // plugged into, no longer tell of it.
    static void unmark(Block *block);

    BlockList m_heads;
    std::unique_ptr<BlocksLibrary> m_library;
    quint64 m_revision = 0;
    int m_batchDepth = 0;
    Changes m_unreported;
    QList<Block *> m_selectedBlocks;
    bool m_errorsShown = false;
    History m_history;
    std::unique_ptr<Step> m_step;
    int m_stepDepth = 0;
    bool m_replaying = false;
    Step::Positions m_positionsAtBegin;
    // How far scrolling and panning have moved every stack.
    QPoint m_scrolled;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Workspace::Changes)
