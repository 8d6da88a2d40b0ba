#pragma once

#include "blocks/Block.h"
#include "blocks/Variable.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>

class FunctionDraft;

// The owner of the palette: six categories of blocks, the built-in catalogue, the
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
    int firstUserIndex() const { return int(m_builtInCounts[Math]); }

    Block *addBlock(int objectType,
                    const QString &signature,
                    const QString &codeCall,
                    int category,
                    const QColor &colour);
    StackPtr createStartHead() const;

    bool createVariable(const QString &name, int type, const QColor &colour);
    bool deleteVariable(const QString &name);
    void clearVariables();
    bool variableNameExists(const QString &name) const;
    const QList<Variable> &variables() const { return m_variables; }
    // The sketch generator records declaration lines on the records.
    QList<Variable> &variables() { return m_variables; }

    // Checks names and parameters of a function the user is about to create, telling the
    // user what is wrong; nothing changes.
    bool validateFunction(const FunctionDraft &draft) const;
    // Adds the function's palette block in the current function colour, unless a
    // function with the same name and parameter types exists (then the user is told).
    bool addFunction(const FunctionDraft &draft);
    // Adds a function's palette block silently, unless its signature is already known.
    bool restoreFunction(const QString &signature,
                         const QString &codeCall,
                         const QColor &colour,
                         const QStringList &paramNames);
    bool functionSignatureExists(const QString &signature) const;
    void clearFunctions();

    QColor functionColour{255, 100, 50};

private:
    void fillMotion();
    void fillSensors();
    void fillConditions();
    void fillControls();
    void fillMath();

    std::array<Category, categoryCount> m_categories;
    // How many built-in blocks lead each category; the user's blocks follow them.
    std::array<size_t, categoryCount> m_builtInCounts{};
    QList<Variable> m_variables;
    // Looked up for every variable and function read from a project: kept beside the
    // lists so that reading stays linear in their number.
    QSet<QString> m_variableNames;
    QSet<QString> m_functionKeys;
};
