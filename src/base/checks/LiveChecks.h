#pragma once

#include "base/blocks/Problem.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

class BoardChoice;
class Block;
class QDeadlineTimer;
class Workspace;

// Keeps the marks of the checks before a compile up to date while the student edits: a
// moment after the program or the board last changed, the checks look through the
// program again and mark what they find. A big program is looked through a slice at a
// time between the window's events, so typing never waits for it, and a change on the way
// starts the look again. Marks, the selection, positions and the history are no change of
// the program: the marks the checks set never start them again. The compiler's marks are
// the compiler's and stay until the next compile.
class LiveChecks : public QObject
{
    Q_OBJECT

public:
    // How long the program stays unchanged before it is looked at, and how long one slice
    // of the look may take.
    static constexpr int quietMs = 300;
    static constexpr int sliceMs = 4;

    LiveChecks(Workspace &workspace, const BoardChoice &board);
    ~LiveChecks() override;

    // Looks through the whole program now and marks what the checks find: what a compile
    // does before it starts.
    QList<Problem> runNow();
    // Whether a look is waiting for the program to stay unchanged, or under way.
    bool pending() const;
    // One slice of the look (the look begins with the first): what the slice timer drives.
    // True once the look is done and its problems are marked.
    bool proceed(const QDeadlineTimer &deadline);

private:
    struct Look;

    void programChanged();
    void proceedSlice();
    bool markedBlocksFound(Look &look, const QDeadlineTimer &deadline) const;

    Workspace &m_workspace;
    const BoardChoice &m_board;
    QTimer m_quiet;
    QTimer m_slice;
    std::unique_ptr<Look> m_look;
};
