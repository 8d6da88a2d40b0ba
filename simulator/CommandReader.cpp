#include "CommandReader.h"

#include "Excerpt.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

CommandReader::CommandReader(int fd, std::FILE *complaints)
    : m_fd(fd)
    , m_complaints(complaints)
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
}

std::vector<std::string> CommandReader::read()
{
    std::vector<std::string> lines;
    if (hungUp()) {
        m_ended = true;
        return lines;
    }
    const ssize_t count = ::read(m_fd, m_buffer.data() + m_held, m_buffer.size() - m_held);
    if (count > 0)
        split(size_t(count), lines);
    else if (count == 0 || (errno != EAGAIN && errno != EINTR))
        m_ended = true;
    return lines;
}

// A pipe whose writer has closed it says so even while bytes are left in it: they were
// commands for a program that has gone, and the simulator ends without running them.
bool CommandReader::hungUp() const
{
    pollfd source{m_fd, POLLIN, 0};
    return ::poll(&source, 1, 0) > 0 && (source.revents & POLLHUP);
}

// Only the bytes that have just arrived are searched: those before them hold no line break.
void CommandReader::split(size_t arrived, std::vector<std::string> &lines)
{
    const size_t end = m_held + arrived;
    size_t lineStart = 0;
    for (size_t searched = m_held; searched < end;) {
        const char *from = m_buffer.data() + searched;
        const auto *lineBreak = static_cast<const char *>(std::memchr(from, '\n', end - searched));
        if (!lineBreak)
            break;
        const size_t at = size_t(lineBreak - m_buffer.data());
        if (!m_skipping)
            lines.emplace_back(m_buffer.data() + lineStart, at - lineStart);
        m_skipping = false;
        lineStart = searched = at + 1;
    }
    keep(lineStart, end);
}

// Keeps the line that has not ended at the front of the buffer; a line that fills the
// buffer without ending is longer than any command, and is dropped here.
void CommandReader::keep(size_t from, size_t end)
{
    const size_t rest = m_skipping ? 0 : end - from;
    if (rest == m_buffer.size()) {
        std::fprintf(m_complaints,
                     "zolvex-simulator: a line longer than %zu bytes refused: %s\n",
                     longestLine,
                     excerpt({m_buffer.data(), rest}).c_str());
        m_skipping = true;
        m_held = 0;
        return;
    }
    if (from > 0 && rest > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + from, rest);
        m_moved += rest;
    }
    m_held = rest;
}
