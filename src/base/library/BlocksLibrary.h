#pragma once

#include "base/blocks/Block.h"
#include "base/blocks/Variable.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <utility>

class FunctionDraft;
class LibraryJournal;

// The blocks the palette offers: six categories of blocks, the built-in catalogue, the
// user's variables (with their palette blocks) and the user's functions.
class BlocksLibrary : public QObject
{
    Q_OBJECT

public:
    enum CategoryIndex {
        Motion = 0,
        Sensors = 1,
        Conditions = 2,
        Controls = 3,
        Math = 4,
        MyBlocks = 5
    };
    static constexpr int categoryCount = 6;

    struct Category
    {
        QString name;
        QColor colour;
        BlockList blocks;
    };

    BlocksLibrary();
    ~BlocksLibrary() override;

    // Fills the categories with the built-in catalogue; called once after construction.
    void init();
    const Category &category(int index) const { return m_categories.at(size_t(index)); }
    // The name of category `index` in the interface language.
    static QString categoryName(int index);
    // The category that a variable of the type is offered in; -1 for a type that cannot be
    // a variable.
    static int variableCategory(int type);
    int firstUserIndex() const { return int(m_builtInCounts[Math]); }

    Block *addBlock(int objectType,
                    const QString &signature,
                    const QString &codeCall,
                    int category,
                    const QColor &colour);
    StackPtr createStartHead() const;

    // Who is told of the variables and functions created and deleted (none: nobody);
    // returns who was told so far.
    LibraryJournal *setJournal(LibraryJournal *journal)
    {
        return std::exchange(m_journal, journal);
    }

    bool createVariable(const QString &name, int type, const QColor &colour);
    // Gives the variable `oldName` (if there is one) a new name, which must pass the same
    // checks as a new variable's; a refused name changes nothing.
    bool
    replaceVariable(const QString &oldName, const QString &newName, int type, const QColor &colour);
    bool deleteVariable(const QString &name);
    // Brings a deleted variable back to the place it had, in the list and the palette.
    void restoreVariable(const Variable &variable, int position);
    void clearVariables();
    bool variableNameExists(const QString &name) const;
    const QList<Variable> &variables() const { return m_variables; }
    // Counts the changes to the variables and functions, which the sketch declares.
    quint64 revision() const { return m_revision; }
    // The sketch generator records declaration lines on the records.
    QList<Variable> &variables() { return m_variables; }

    // Checks names and parameters of a function the user is about to create, telling the
    // user what is wrong; nothing changes.
    bool validateFunction(const FunctionDraft &draft) const;
    // Adds the function's palette block in the current function colour when the checks
    // pass.
    bool addFunction(const FunctionDraft &draft);
    // Adds a function's palette block silently, unless its signature is already known.
    bool restoreFunction(const QString &signature,
                         const QString &codeCall,
                         const QColor &colour,
                         const QStringList &paramNames);
    bool functionSignatureExists(const QString &signature) const;
    // Removes the palette entry of category 5 at `index`; copies in the workspace stay.
    void removeFunction(int index);
    // Puts a removed function's entry back at `index`.
    void insertFunction(int index,
                        const QString &signature,
                        const QString &codeCall,
                        const QColor &colour,
                        const QStringList &paramNames);
    void clearFunctions();

    // The colour of the functions the user creates next.
    QColor functionColour{255, 100, 50};

signals:
    // A category's blocks changed: a variable or function came or went.
    void changed();

private:
    void fill(int category);
    Block *insertBlock(int index,
                       int objectType,
                       const QString &signature,
                       const QString &codeCall,
                       int category,
                       const QColor &colour);
    // The message that refuses `name` for a new variable, or an empty string. The
    // variable `replaced`, which the new one is to replace, does not count.
    QString variableRefusal(const QString &name, const QString &replaced = QString()) const;
    // Whether a variable or function of the user, or the sketch itself, already uses
    // the identifier: a second declaration of it would break the sketch.
    bool identifierTaken(const QString &identifier) const;
    void forgetFunction(const Block &block);
    void rememberFunction(const Block &block);

    std::array<Category, categoryCount> m_categories;
    // How many built-in blocks lead each category; the user's blocks follow them.
    std::array<size_t, categoryCount> m_builtInCounts{};
    QList<Variable> m_variables;
    // Looked up for every variable and function read from a project: kept beside the
    // lists so that reading stays linear in their number.
    QSet<QString> m_variableNames;
    QSet<QString> m_variableIdentifiers;
    QSet<QString> m_functionKeys;
    // Functions by their code template and by their identifier (overloads share one).
    QSet<QString> m_functionTemplates;
    QHash<QString, int> m_functionIdentifiers;
    quint64 m_revision = 0;
    LibraryJournal *m_journal = nullptr;
};
