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

    QString toString() const;
};
