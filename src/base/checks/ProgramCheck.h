#pragma once

#include "ChainWalk.h"
#include "ProgramFacts.h"
#include "base/blocks/Problem.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

class Block;
class QDeadlineTimer;
class Workspace;

// Looks through the program before a compile for what the compiler would refuse (errors:
// slots left empty where the sketch needs something, texts that are no number, variables,
// objects and labels that the program does not have, names with signs a name cannot have)
// and for what compiles but will not work as the student expects (warnings: pins not set
// up, a variable used before it has a value, printing while the output to the screen is
// off, a loop that prints without a pause). Each problem stands on the block that shows
// it: the block whose slot is wrong, or the block that does the wrong thing. A big program
// can be looked through a part at a time, so that the window answers meanwhile.
class ProgramCheck
{
public:
    // A look at the program built for the board of that name (the first of the list, as a
    // new board choice has it, when none is named).
    explicit ProgramCheck(const Workspace &workspace, const QString &board = QString());
    ProgramCheck(const ProgramCheck &) = delete;
    ProgramCheck &operator=(const ProgramCheck &) = delete;

    // Looks on until the deadline has passed, at one block at least; true once the whole
    // program has been looked at. The program must not change between the calls.
    bool proceed(const QDeadlineTimer &deadline);
    // The problems of the blocks that the sketch is made of, in the order they stand
    // there. Loose stacks are not looked at: the sketch leaves them out.
    const QList<Problem> &problems() const { return m_problems; }

    // The whole look at once.
    static QList<Problem> run(const Workspace &workspace, const QString &board = QString());
    // The problem as a line of a list: the block's text and the message.
    static QString describe(const Problem &problem);

private:
    // A loop whose body is being looked through: what it does so far, and where its
    // warning goes among the problems, which stand in the order of their blocks.
    struct OpenLoop
    {
        Block *loop = nullptr;
        const Block *end = nullptr;
        int told = 0;
        bool prints = false;
        bool waits = false;
    };

    void beginChain(const Chain &chain);
    void followLoops(Block &block);
    void closeLoop();
    void checkBlock(Block &block);
    void checkRole(Block &block);
    void checkJump(Block &jump);
    // What the loop's body does is gathered as the body, which follows the loop in its
    // chain, is looked through.
    void openLoop(Block &loop);
    void checkSlotText(Block &owner, int index, const Block &slot);
    void checkNumber(Block &owner, int index, const QString &text);
    void checkObjectName(Block &owner, int type, const QString &text);
    void checkVariable(Block &owner, const Block &variable);
    void checkObjectVariable(Block &owner, const Block &object);
    // `owner` reads the variable: in the Start chain, nothing may have given it a value yet.
    void noteUse(Block &owner, const QString &identifier, const QString &name);
    void noteAssignments(const Block &block);
    bool isVariable(const QString &identifier) const;
    void add(Block &block, Problem::Kind kind, const QString &message);
    void insert(int index, Block &block, Problem::Kind kind, const QString &message);
    // A warning about the whole program, such as a pin never set up: told on the first
    // block it concerns only. `concern` tells it from the others; the message, a
    // translation, is made only when it is told.
    template<typename Message>
    void addOnce(Block &block, const QString &concern, const Message &message)
    {
        if (m_toldOnce.contains(concern))
            return;
        m_toldOnce.insert(concern);
        add(block, Problem::Kind::Warning, message());
    }

    ProgramFacts m_facts;
    ChainWalk m_walk{m_facts.chains()};
    const Chain *m_chain = nullptr;
    QList<OpenLoop> m_loops;
    // The parameters of the function being checked, and the variables that have a value
    // so far in the Start chain.
    QSet<QString> m_parameters;
    QSet<QString> m_assigned;
    QSet<QPair<const Block *, QString>> m_reported;
    QSet<QString> m_toldOnce;
    QList<Problem> m_problems;
};
