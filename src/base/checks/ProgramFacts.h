#pragma once

#include "ChainWalk.h"
#include "base/blocks/Block.h"
#include "base/firmware/BoardPinTable.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class QDeadlineTimer;
class Workspace;

// What the blocks of a program set up, gathered before they are checked: the pins set up
// as outputs and as inputs, the hardware objects set up, the labels of each chain, whether
// the output to the screen is switched on, and what each function does when it is called.
// Only the chains that the sketch holds count: the Start chain and the functions' bodies.
// Pins are told apart as the chosen board numbers them.
class ProgramFacts
{
public:
    ProgramFacts(const Workspace &workspace, const BoardPinTable &pins);
    ProgramFacts(const ProgramFacts &) = delete;
    ProgramFacts &operator=(const ProgramFacts &) = delete;

    // Goes through the program, a block at a time until the deadline has passed; true
    // once everything is gathered. The program must not change meanwhile.
    bool gather(const QDeadlineTimer &deadline);

    const QList<Chain> &chains() const { return m_chains; }
    const BoardPinTable &pins() const { return m_pins; }

    bool isOutput(const QString &pin) const { return m_outputs.contains(pin); }
    bool isInput(const QString &pin) const { return m_inputs.contains(pin); }
    bool outputOn() const { return m_outputOn; }
    // Whether a set-up block names the object of type `type` with this identifier.
    bool isSetUp(int type, const QString &identifier) const;
    bool hasLabel(const Block *header, const QString &identifier) const;
    // Whether the identifier is one of the user's variables (objects aside).
    bool isVariable(const QString &identifier) const { return m_variables.contains(identifier); }
    // The identifier of the variable typed as `name` into a slot, or an empty string.
    QString variableNamed(const QString &name) const { return m_variableNames.value(name); }

    // The variable block that an assignment gives a value, or none.
    static const Block *assignedVariable(const Block &block);
    // The function header that a call block calls, or none.
    const Block *calledFunction(const Block &block) const;
    // What a function does when called, with the functions it calls in turn.
    bool prints(const Block *header) const { return m_functions.value(header).prints; }
    bool waits(const Block *header) const { return m_functions.value(header).waits; }
    QSet<QString> assigns(const Block *header) const { return m_functions.value(header).assigns; }

    // The pin written in slot `index` of `block`, when it is a number or a name of a pin
    // of the board typed in; an empty string for anything else.
    QString pinIn(const Block &block, int index) const;

private:
    struct FunctionFacts
    {
        bool prints = false;
        bool waits = false;
        QSet<QString> assigns;
        QList<const Block *> calls;
    };

    void gatherFrom(Block &block, const Block *header);
    // Adds what the functions that `header` calls do, and what they call, to its own.
    void followCalls(const Block *header);

    const BoardPinTable m_pins;
    QList<Chain> m_chains;
    ChainWalk m_walk{m_chains};
    bool m_gathered = false;
    QSet<QString> m_outputs;
    QSet<QString> m_inputs;
    bool m_outputOn = false;
    QSet<QPair<int, QString>> m_objects;
    QHash<const Block *, QSet<QString>> m_labels;
    QSet<QString> m_variables;
    QHash<QString, QString> m_variableNames;
    QHash<QString, const Block *> m_functionsByTemplate;
    QHash<const Block *, FunctionFacts> m_functions;
};
