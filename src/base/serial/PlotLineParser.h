#pragma once

#include "PlotValue.h"

#include <QString>
#include <QVector>

// Reads the numbers that a board prints, line by line, for the plot. A line holds numbers
// separated by blanks, tabs or commas, each optionally labelled ("distance:42",
// "a=1,b=2", "distance: 42"); what is not a number is passed over.
class PlotLineParser
{
public:
    // A longer line holds no measurements: the board prints garbage or no line feeds.
    static constexpr int maxLineLength = 1024;
    // Beyond this an Arduino prints "ovf" instead of a number; the bound keeps every sum
    // and scale of the plot finite whatever a garbled line holds.
    static constexpr double maxMagnitude = 1e15;

    // The numbers of every line that the text completes, lines without numbers left out.
    // A line not yet ended waits for the rest of it.
    QVector<PlotLine> take(const QString &text);
    // The unfinished line is forgotten.
    void clear();

    // The numbers of one whole line, without its line feed.
    static PlotLine parse(const QString &line);

private:
    void append(const QStringRef &part);

    QString m_partial;
    // The unfinished line has grown beyond the longest: the rest of it is dropped.
    bool m_overlong = false;
};
