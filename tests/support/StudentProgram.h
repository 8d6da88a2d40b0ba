#pragma once

#include "base/blocks/Block.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Workspace;

// Builds a program on the workspace the way a student puts it together: copies of the
// palette's blocks hung one under the other below the Start head or into the body of a
// compound block or function, values plugged into their slots, texts typed into slots,
// variables and objects made as the palette's form and the set-up blocks make them.
class StudentProgram
{
public:
    explicit StudentProgram(Workspace &workspace);

    // A statement of the palette put under the last one, with `texts` typed into its
    // slots in order (an empty text leaves its slot alone).
    Block *put(const QString &codeCall, const QStringList &texts = {});
    // A copy of this very palette block, where several share a template.
    Block *put(const Block &entry);
    // A compound block (if, if-else, while): what is put next goes into its body until
    // close().
    Block *open(const QString &codeCall, int objectType);
    void close();
    // What is put next goes into the "else" part of the innermost open if-else.
    void otherwise();
    // The set-up block with this signature; the object named in its first slot is made.
    Block *setUp(const QString &signature, const QStringList &texts);
    // A function of the user with its definition on the workspace: what is put next goes
    // into its body, until startChain(). Its calls are put() by their template.
    Block *
    function(const QString &signature, const QString &codeCall, const QStringList &parameters = {});
    // What is put next goes under the Start chain again.
    void startChain();

    void createVariable(const QString &name, int type);
    // A value block of the palette plugged into slot `index` of `owner`.
    Block *
    plugValue(Block *owner, int index, const QString &codeCall, const QStringList &texts = {});
    // The palette block of a variable or object, plugged into slot `index` of `owner`.
    Block *plugVariable(Block *owner, int index, const QString &signature);
    // A copy of a function's parameter block, as dragging it out of the header makes one.
    Block *plugParameter(Block *owner, int index, const Block *header, int parameter);

private:
    StackPtr copy(const std::function<bool(const Block &)> &wanted) const;
    StackPtr copy(const QString &codeCall, int objectType = -1) const;
    static void typeAll(Block *block, const QStringList &texts);
    Block *hangBelowLast(StackPtr block);

    Workspace &m_workspace;
    Block *m_last = nullptr;
    // The compound blocks whose bodies are open, innermost last.
    QList<Block *> m_open;
};
