#pragma once

#include <string>
#include <vector>

// Reads the program's commands from a file descriptor (standard input) without blocking:
// one command a line. The end of the input means the program has gone.
class CommandReader
{
public:
    explicit CommandReader(int fd);

    int fd() const { return m_fd; }
    // The complete lines that have arrived.
    std::vector<std::string> read();
    bool ended() const { return m_ended; }

private:
    int m_fd;
    std::string m_pending;
    bool m_ended = false;
};
