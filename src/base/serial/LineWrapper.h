#pragma once

#include <QString>

// Breaks what a board prints into lines of at most a given length. A board that never
// prints a line end would otherwise grow one line without bound, and a text area lays a
// line out whole again at every arrival: the longer the line, the slower every arrival.
// The length of the unfinished line is kept between arrivals.
class LineWrapper
{
public:
    explicit LineWrapper(int longestLine);

    // The text with a line feed wherever a line would grow beyond the longest.
    QString wrap(const QString &text);
    // What comes next starts a line of its own.
    void startNewLine() { m_length = 0; }
    // The characters of the unfinished line so far.
    int lineLength() const { return m_length; }

private:
    int m_longestLine;
    int m_length = 0;
};
