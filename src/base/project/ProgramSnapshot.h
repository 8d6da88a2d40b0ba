#pragma once

#include "base/blocks/Variable.h"

#include <QList>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <optional>
#include <vector>

class Block;
class JsonTextWriter;
class Workspace;

// What a project file holds of a program, copied out of its blocks at one moment. The
// texts are shared with the blocks (a copy only counts a reference), so taking it costs
// a small part of writing the file, and it can be written on another thread while the
// program goes on changing.
class ProgramSnapshot
{
public:
    // The chains from the given start blocks, chain k ending after lengths[k] blocks when
    // lengths are given, and the variables when given (none otherwise).
    ProgramSnapshot(const QList<Block *> &starts,
                    const QList<int> *lengths,
                    const QList<Variable> *variables);
    // Every stack of the workspace, and its variables.
    explicit ProgramSnapshot(const Workspace &workspace);

    // The project document, its keys in the order in which Qt's writer sorts them.
    void write(JsonTextWriter &writer) const;

private:
    // One block of the file; its arguments are the records that follow it, each with its
    // own arguments after it.
    struct Record
    {
        QString codeCall;
        QString lineEditText;
        QString signature;
        // All the file keeps of the colour is its name, which this gives.
        QRgb colour = 0;
        int objectType = 0;
        int argCount = 0;
    };
    // The chain blocks of one stack, whose first one is written with the stack's position.
    struct Stack
    {
        int length = 0;
        QPoint position;
    };

    void addStack(const Block *start, int length);
    static void add(std::vector<Record> &records, const Block &block);
    // Writes the record at `index` with its arguments, and the position keys when given;
    // returns the index after them.
    static size_t writeBlock(JsonTextWriter &writer,
                             const std::vector<Record> &records,
                             size_t index,
                             std::optional<QPoint> position = std::nullopt);
    void writeVariables(JsonTextWriter &writer) const;

    std::vector<Record> m_functionHeaders;
    // The chain blocks of every stack, one stack after the other.
    std::vector<Record> m_stackBlocks;
    std::vector<Stack> m_stacks;
    QList<Variable> m_variables;
};
