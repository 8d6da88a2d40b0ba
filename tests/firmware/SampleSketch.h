#pragma once

#include <QString>

// The sketch that the program generates for a small sample project (a variable, a
// Start chain with a Russian text, and a function with a parameter) for a board.
QString sampleSketch(const QString &boardName);
