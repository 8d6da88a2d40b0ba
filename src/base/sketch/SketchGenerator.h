#pragma once

#include "base/blocks/LineMap.h"
#include "base/blocks/Variable.h"

#include <QList>
#include <QSet>
#include <QString>

class Block;

// A sketch as the generator wrote it: its text, and the statement of the program (a block
// of the Start chain or of a function, or a function's header) that wrote each line, so
// that what is said of a line of this sketch is traced to its block.
struct GeneratedSketch
{
    QString text;
    LineMap lines;
};

// Turns the program into the text of one Arduino sketch with the map of its lines, and
// records on every generated block, function header and variable the sketch line it
// stands on.
class SketchGenerator
{
public:
    // Whether the code of each statement is kept on its block, so that the next sketch
    // writes again only what changed since; a generator that keeps nothing writes the
    // whole program every time, and reads nothing another one kept.
    enum class Code { Kept, Afresh };

    explicit SketchGenerator(Code code = Code::Kept);

    const GeneratedSketch &generateSketch(Block *startHead,
                                          const QList<Block *> &functionHeaders,
                                          QList<Variable> &variables,
                                          const QString &boardDefine);
    // The sketch last generated.
    const GeneratedSketch &sketch() const { return m_sketch; }

private:
    void generateChain(Block *first, const QSet<QString> &variableNames);
    void generateFunction(Block *header, const QSet<QString> &variableNames);
    void appendIndent();
    void appendLine(const QString &text);
    // The last line appended was written by `statement`.
    void writtenBy(Block *statement);
    QString codeOf(Block *statement, const QSet<QString> &variableNames) const;

    GeneratedSketch m_sketch;
    int m_indent = 0;
    int m_line = 0;
    Code m_code;
    // Stands, among every generator of the process, for the variable names that this one
    // last wrote a sketch with: the code a block keeps is for the names it was written
    // with.
    quint32 m_namesId = 0;
    QSet<QString> m_names;
};
