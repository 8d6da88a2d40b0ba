#pragma once

#include "blocks/Block.h"

#include <QList>
#include <QPoint>

#include <memory>

class BlocksLibrary;

// The program model: the stacks on the workspace (each owned through its head) and the
// block library with the user's variables and functions.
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
    void deleteStack(Block *head);
    // The first block of every run of consecutive selected blocks; `lengths` receives
    // the length of each run.
    QList<Block *> collectSelection(QList<int> &lengths) const;
    // Attaches to every chain block the first error reported for its sketch line, then
    // empties the list.
    void applyErrors(QList<SourceCodeError> &errors);
    void clearErrors();
    bool isEmpty() const { return m_heads.empty(); }

    // The mouse over the palette and the workspace, in the coordinates of the surface
    // both are drawn on (the palette lies left of the origin).
    void mousePress(int x, int y, Qt::MouseButton button);
    void mouseMove(int x, int y);
    void mouseRelease(int x, int y);
    bool overPalette(int x) const { return x <= origin.x(); }

    // The topmost block under the point, searching the stacks from the last drawn.
    static Block *hitTestList(const BlockList &list, int x, int y);

    const QPoint origin;
    const int snapRadius;
    Block *dragged = nullptr;
    Block *dragEnd = nullptr;
    QList<Block *> selectedBlocks;
    bool errorsShown = false;
    // The program was touched since the workspace was created or loaded.
    bool modified = false;

private:
    void forgetReferencesTo(Block *block);

    BlockList m_heads;
    std::unique_ptr<BlocksLibrary> m_library;
};
