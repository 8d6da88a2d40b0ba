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

    GeneratedSketch m_sketch;
    int m_indent = 0;
    int m_line = 0;
};
