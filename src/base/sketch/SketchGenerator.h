#pragma once

#include "base/blocks/Variable.h"

#include <QList>
#include <QSet>
#include <QString>

class Block;

// Turns the program into the text of one Arduino sketch and records on every generated
// block, function header and variable the sketch line it stands on, so that compiler
// errors can be traced back to blocks.
class SketchGenerator
{
public:
    QString generateSketch(Block *startHead,
                           const QList<Block *> &functionHeaders,
                           QList<Variable> &variables,
                           const QString &boardDefine);
    const QString &sketch() const { return m_sketch; }

private:
    void generateChain(Block *first, const QSet<QString> &variableNames);
    void generateFunction(Block *header, const QSet<QString> &variableNames);
    void appendIndent();
    void appendLine(const QString &text);

    QString m_sketch;
    int m_indent = 0;
    int m_line = 0;
};
