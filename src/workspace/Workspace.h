#pragma once

#include "History.h"
#include "Step.h"
#include "blocks/Block.h"
#include "library/LibraryJournal.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ArgLineEdit;
class BlocksLibrary;

// The program model: the stacks on the workspace (each owned through its head) and the
// block library with the user's variables and functions; and what the mouse does to
// them: taking blocks from the palette, dragging, snapping, selecting, panning, and
// the clicks that start editing a slot.
class Workspace : public LibraryJournal
{
public:
    Workspace(const QPoint &origin, int snapRadius);
    ~Workspace() override;
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    BlocksLibrary &library() const { return *m_library; }
    const BlockList &heads() const { return m_heads; }
    // Takes ownership of a new stack and puts it on top of the others.
    Block *appendHead(StackPtr head);
    // Empties the workspace for a project to be loaded: every stack, the user's
    // variables and functions, and what the mouse was doing.
    void clear();

    void addStartHead();
    Block *findStartHead() const;
    bool hasHeadWithSignature(const Block *block) const;
    QList<Block *> functionHeaders() const;
    void arrangeHeads();
    // Moves every stack by `delta`, or by less where a stack would go farther than
    // positions may; returns how far they moved.
    QPoint moveHeads(const QPoint &delta);
    void deleteStack(Block *head);
    // Deletes the selected blocks as a drop onto the palette would.
    void deleteSelection();
    // The first block of every run of consecutive selected blocks; `lengths` receives
    // the length of each run.
    QList<Block *> collectSelection(QList<int> &lengths) const;
    void clearSelection();
    // Attaches to every chain block the first error reported for its sketch line, then
    // empties the list.
    void applyErrors(QList<SourceCodeError> &errors);
    void clearErrors();
    bool isEmpty() const { return m_heads.empty(); }
    // Counts the changes to the program's blocks (their stacks, slots and slot texts), so
    // that layout and sketch are made again only when something changed. Whoever changes
    // blocks other than through the workspace's operations calls touch().
    quint64 revision() const { return m_revision; }
    void touch() { ++m_revision; }

    // The mouse, in the coordinates of the surface that palette and workspace are drawn
    // on; the palette lies left of the origin. A press that ends a slot edit passes
    // `endsEdit` and never starts a rubber band.
    void mousePress(int x, int y, Qt::MouseButton button, bool endsEdit = false);
    void mouseMove(int x, int y);
    void mouseRelease(int x, int y);
    bool overPalette(int x) const { return x <= origin.x(); }
    // The slot placeholder whose click the release (surface coordinates) completes; it
    // becomes the slot being edited.
    Block *takeSlotClick(int x, int y);

    // Joins the dragged block to the first block it comes near; false when none is near.
    bool attach(Block *block);
    // Takes the dragged part (from `block` to `dragEnd`) out of its stack or slot.
    void detach(Block *block);

    // Ends the edit of `editingSlot`, checking the editor's text: object names create or
    // rename their objects, numeric slots need numbers, labels need identifiers. A
    // refused text is taken out of the editor.
    void commitEdit(ArgLineEdit &editor);
    bool commitObjectName(ArgLineEdit &editor);
    bool validateNumeric(ArgLineEdit &editor);
    void validateLabel(ArgLineEdit &editor);

    // The history of the program's changes: each gesture (a drop, a slot edit, a paste, a
    // deletion, the arrangement of the stacks, a variable or function made or deleted)
    // is one step. A pure click, a selection or a pan is none.
    bool undo();
    bool redo();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    const History &history() const { return m_history; }
    // Changes made between the two calls are one step.
    void beginStep();
    void endStep(const std::optional<Step::Positions> &before = std::nullopt);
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

    // The topmost block under the point, searching the stacks from the last drawn.
    static Block *hitTestList(const BlockList &list, int x, int y);

    const QPoint origin;
    const int snapRadius;
    Block *dragged = nullptr;
    Block *dragEnd = nullptr;
    bool attachedDuringDrag = false;
    // Workspace coordinates.
    QPoint pressPoint;
    QPoint mousePoint;
    QPoint lastPoint;
    QPoint grabOffset;
    bool pressedOnWorkspace = false;
    Qt::MouseButton pressButton = Qt::NoButton;
    Block *pendingSlot = nullptr;
    bool rubberBand = false;
    bool selectionCleared = true;
    QList<Block *> selectedBlocks;
    Block *editingSlot = nullptr;
    QString editStartText;
    bool errorsShown = false;
    // The program was touched since the workspace was created or loaded.
    bool modified = false;

private:
    void pressOnPalette(int x, int y);
    void pressOnWorkspace(int lx, int ly, bool endsEdit);
    void carry(const QPoint &target, const QPoint &delta);
    void pullAway(const QPoint &target, const QPoint &delta);
    void moveOtherSelected(const QPoint &delta);
    void cutBelowSelection();
    void selectInRubberBand();
    void dropOntoPalette();
    void joinBelow(Block *block, Block *target);
    void joinAbove(Block *block, Block *target);
    void plug(Block *block, Block *target, int index);
    void unplug(Block *block);
    // Makes what follows `last` in its chain a stack of its own.
    void cutAfter(Block *last);
    // Hangs the run `first`..`last` under `above` / takes it out of its chain.
    static void linkRun(Block *above, Block *first, Block *last);
    static void unlinkRun(Block *first, Block *last);
    static QList<int> slotTypes(const Block *block);
    static void setSlotTypes(Block *block, const QList<int> &types);
    void setSlotText(Block *slot, const QString &text);
    // Whether a carried block whose top and last bottom connector are at `top` and
    // `bottom` could snap to the chain block `candidate` or into the arguments inside it.
    bool within(const Block *candidate, const QPoint &top, const QPoint &bottom) const;
    // The heads list changes only here; both keep the program's revision.
    void insertHeadAt(int index, StackPtr head);
    StackPtr removeHeadAt(int index);
    int headIndex(const Block *head) const;
    // The step being recorded, unless a step is being undone or redone.
    Step *recordingStep() const;
    void record(std::function<void()> undo, std::function<void()> redo);
    void inStep(const std::function<void()> &change);
    void replay(const std::function<void()> &change);
    Step::Positions headPositions() const;
    void placeHeads(const Step::Positions &positions);
    Block *endOfCompound(Block *block) const;
    void forgetReferencesTo(const QSet<const Block *> &blocks);
    bool isHead(const Block *block) const;

    BlockList m_heads;
    std::unique_ptr<BlocksLibrary> m_library;
    quint64 m_revision = 0;
    // The dragged block moved since the press: only a real drop deletes a stack.
    bool m_moved = false;
    // The dragged block has been laid out where it is, so its connectors can snap.
    bool m_laidOut = true;
    History m_history;
    std::unique_ptr<Step> m_step;
    bool m_replaying = false;
    Step::Positions m_positionsAtPress;
    // How far scrolling and panning have moved every stack.
    QPoint m_scrolled;
};
