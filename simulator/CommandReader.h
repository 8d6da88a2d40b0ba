#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

// Reads the program's commands from a file descriptor (standard input) without blocking:
// one command a line. The end of the input means the program has gone.
// What it holds is bounded whatever arrives: at most one line, of at most `longestLine`
// bytes; a longer one is refused as it comes in, with a complaint.
class CommandReader
{
public:
    // More than the longest command the program sends; the program keeps within it.
    static constexpr size_t longestLine = 4096;

    CommandReader(int fd, std::FILE *complaints);

    int fd() const { return m_fd; }
    // The lines that at most a buffer full more of the input completes, so that a flood of
    // commands is taken in pieces between the slices of the simulation.
    std::vector<std::string> read();
    bool ended() const { return m_ended; }

    // The bytes of the line that has not ended yet.
    size_t held() const { return m_held; }
    // The bytes moved to the front of the buffer so far: only ever those of a line that
    // had not ended, each at most once, so that a burst of lines costs no more per byte
    // than one line does.
    size_t moved() const { return m_moved; }

private:
    bool hungUp() const;
    void split(size_t arrived, std::vector<std::string> &lines);
    void keep(size_t from, size_t end);

    int m_fd;
    std::FILE *m_complaints;
    // A line of the longest length with its line break.
    std::array<char, longestLine + 1> m_buffer;
    size_t m_held = 0;
    size_t m_moved = 0;
    // Dropping the rest of a line that was too long, up to its line break.
    bool m_skipping = false;
    bool m_ended = false;
};
