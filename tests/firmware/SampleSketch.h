#pragma once

#include <QString>

// The sketch that the program generates for the project file at `path` for a board; empty
// when the file cannot be read.
QString projectSketch(const QString &path, const QString &boardName);
// The same for a small sample project (a variable, a Start chain with a Russian text, and
// a function with a parameter).
QString sampleSketch(const QString &boardName);
