#pragma once

#include <QString>

class Block;

// What the checks before a compile found wrong on one block: an error, which the compiler
// would refuse, or a warning, which compiles but will not work as the student expects.
struct Problem
{
    enum class Kind { Error, Warning };

    Block *block = nullptr;
    Kind kind = Kind::Error;
    QString message;
};
