#pragma once

#include "BlockView.h"
#include "Problem.h"
#include "Variable.h"
#include "base/core/SourceCodeError.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class Block;
struct BlockFields;
namespace Catalogue {
struct Entry;
}
class QJsonArray;

// Whoever owns a block owns the chain that hangs below it through `next`: deleting a
// stack deletes its blocks one after the other (iteratively, so long chains are fine).
struct StackDeleter
{
    void operator()(Block *head) const;
};
using StackPtr = std::unique_ptr<Block, StackDeleter>;
using BlockList = std::vector<StackPtr>;

// One block on the workspace or in the palette. Statements are chained through
// next/prev; a compound block is followed in its chain by its body and its end bar (and
// else bar); value blocks sit in the argument slots of other blocks.
class Block
{
public:
    enum ObjectType {
        WhileLoop = 0,
        If = 1,
        IfElse = 2,
        VariableBlock = 3,
        StartHead = 4,
        Assignment = 5,
        ObjectVariable = 6,
        ObjectSetup = 7,
        Call = 8,
        Comparison = 9,
        Connective = 10,
        PlainValue = 11,
        Arithmetic = 12,
        EndBar = 13,
        ElseBar = 14,
        SlotPlaceholder = 15,
        FunctionHeader = 16,
        Return = 17,
    };

    // An empty block, to be initialised by the project reader.
    Block();
    Block(int objectType,
          int x,
          int y,
          const QString &signature,
          const QString &codeCall,
          const QColor &colour);
    // A copy has fresh empty slots: slot texts, plugged values, selection, error and links
    // are not copied.
    Block(const Block &source);
    Block(const Block &source, int objectType);
    Block &operator=(const Block &) = delete;
    ~Block();

    void init(int objectType,
              int x,
              int y,
              const QString &signature,
              const QString &codeCall,
              const QColor &colour);
    void createCompanions();
    void parseSignature(const QString &signature);

    int argCount() const { return int(m_arguments.size()); }
    bool hasArgs() const { return !m_arguments.empty(); }
    // The block in slot `index`: the plugged value, or the slot placeholder.
    Block *getArg(int index) const;
    // The block in the k-th slot as the block shows them, which a language may order
    // otherwise than the arguments.
    Block *shownArg(int shown) const;
    // Plugs `value` into slot `index` and hands back the value it replaces (none when the
    // placeholder was there). A null value puts the placeholder back. Out of range, the
    // value is handed back untouched.
    StackPtr setArg(StackPtr value, int index);
    // The placeholder of slot `index`, whether or not a value covers it.
    Block *slot(int index) const;

    Block *lastInChain() const;
    // Where the blocks of the chain from this one lie, as last laid out; this block's
    // corner at least.
    QRect chainArea() const;
    // Calls fn for this block and for every value block plugged into it, however deep.
    template<typename Fn>
    void forEachInTree(const Fn &fn)
    {
        fn(*this);
        for (Argument &argument : m_arguments) {
            if (argument.value)
                argument.value->forEachInTree(fn);
        }
    }
    // The block of a chain whose argument tree holds this block (itself when it sits in
    // no slot).
    Block *chainBlock();
    // For a compound block, its matching end bar.
    Block *endOfCompound();
    // Whether the run from `first` to `last` of one chain holds whole compound blocks
    // only: every bar with its compound block and every compound block with its end bar.
    static bool isWholeRun(const Block *first, const Block *last);
    QString firstLabel() const;
    void setNameFromLabel();
    void setParamNames(const QStringList &names);
    void setInSlot(bool flag);
    void setOwner(Block *block);

    void setError(const SourceCodeError &error);
    void clearError();
    const SourceCodeError *error() const;
    // What the checks before a compile found on this block.
    void setProblem(const Problem &problem);
    void clearProblem();
    const Problem *problem() const;

    void setLineEditText(const QString &text);
    // What the block holds changed (its slots, texts, types or labels): its size is
    // measured and its code written again, and so are those of every block it is plugged
    // into.
    void contentChanged();

    bool isCompound() const;
    // An end bar or an else bar.
    bool isBar() const;
    // A chain block that runs as a statement of its own: neither a bar nor a head. What
    // debugging steps to and stops at.
    bool isStatement() const;
    bool isVariable() const;
    bool isValueKind() const;
    QString objectName() const;
    Block *hitTest(int x, int y);

    // The block's sketch code: its template with the code of its arguments filled in.
    QString generateCode(const QList<Variable> &variables) const;
    // The same, given the names of the program's variables as typed.
    QString generateCode(const QSet<QString> &variableNames) const;

    // Argument trees deeper than this are not read from files: the file written back
    // would nest deeper than a JSON reader accepts, and the project could not be opened.
    static constexpr int maxArgumentDepth = 256;
    // Positions stay within this distance of the origin: layout adds sizes to them, and
    // values near the limits of int would overflow. Project files hold no farther ones.
    static constexpr int farthestPosition = 1000000;
    // Reads one block and its argument tree from a block object of a project file.
    void readJson(const QJsonObject &object);

    static bool isCompoundType(int objectType);
    static bool isValueType(int objectType);

    // A big program has hundreds of thousands of blocks: the members are ordered by size,
    // so that none is padded.
    BlockView view;
    QString name;
    QString codeCall;
    QString signature;
    QString lineEditText;
    QStringList paramNames;
    // The words shown, in the interface language: label pieces, with an empty piece where
    // a slot stands; the k-th slot shown is argument slotOrder[k] (in order when empty).
    QStringList labels;
    QVector<int> slotOrder;
    Block *owner = nullptr;
    Block *next = nullptr;
    Block *prev = nullptr;
    Block *parent = nullptr;
    int objectType = 0;
    int codeLine = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int returnType = -1;
    int argIndex = 0;
    bool inSlot = false;
    bool selected = false;
    bool topSlotVisible = true;
    bool bottomSlotVisible = true;
    // The code last generated for the block, for the variable names that `codeFor`
    // stands for (0: none), kept while what the block holds stays as it is.
    quint32 codeFor = 0;
    QString code;

private:
    // One argument position: its placeholder always, and the value plugged over it.
    struct Argument
    {
        StackPtr placeholder;
        StackPtr value;
    };

    void addSlot(int type);
    QString slotValue(const QSet<QString> &variableNames) const;
    QString expandTemplate(const QSet<QString> &variableNames) const;
    bool takesSemicolon(const QString &code) const;
    void readJson(const BlockFields &fields, int depth);
    void readArguments(const QJsonArray &arguments, int depth);
    void showDefaultNotches();
    void linkBelow(Block *bar);
    StackPtr makeBar(const Catalogue::Entry &bar) const;
    // A built-in block shows its words in the interface language, not its signature's.
    void showWording();

    std::vector<Argument> m_arguments;
    // Few blocks are marked at a time: a mark costs a block memory only while it is there.
    std::unique_ptr<SourceCodeError> m_error;
    std::unique_ptr<Problem> m_problem;
};
