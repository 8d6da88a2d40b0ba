#pragma once

#include "blocks/Block.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>

#include <memory>

class ArgLineEdit;
class BlocksLibrary;

// The program model: the stacks on the workspace (each owned through its head) and the
// block library with the user's variables and functions; and what the mouse does to
// them: taking blocks from the palette, dragging, snapping, selecting, panning, and
// the clicks that start editing a slot.
class Workspace
{
public:
    Workspace(const QPoint &origin, int snapRadius);
    ~Workspace();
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
    // Whether a carried block whose top and last bottom connector are at `top` and
    // `bottom` could snap to the chain block `candidate` or into the arguments inside it.
    bool within(const Block *candidate, const QPoint &top, const QPoint &bottom) const;
    // Removes a stack from the heads and hands it over; its blocks stay alive.
    StackPtr takeHead(Block *head);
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
};
