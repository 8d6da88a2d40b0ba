#pragma once

#include <QString>

// One error reported by the compiler, tied to a line of the generated sketch.
struct SourceCodeError
{
    QString fileName;
    int line = 0;
    int column = 0;
    QString context;
    QString message;
    // The compiler's message in plain words for the student, naming the block of the line;
    // empty when no rule explains it.
    QString explanation;

    QString toString() const;
};
