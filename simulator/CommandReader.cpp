/*
 * Drains a non-blocking descriptor into a buffer and hands out the complete lines, keeping an
 * unfinished one for the next call.
 */
#include "CommandReader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A line this long is no command; it is dropped rather than kept growing.
constexpr size_t longestLine = 4096;

} // namespace

CommandReader::CommandReader(int fd)
    : m_fd(fd)
{
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
}

std::vector<std::string> CommandReader::read()
{
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(m_fd, buffer, sizeof buffer)) > 0)
        m_pending.append(buffer, size_t(count));
    // EAGAIN means only that nothing more has arrived yet; a count of 0 or another error ends the
    // input, though lines already buffered are still returned.
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR))
        m_ended = true;
    std::vector<std::string> lines;
    size_t end;
    while ((end = m_pending.find('\n')) != std::string::npos) {
        lines.push_back(m_pending.substr(0, end));
        m_pending.erase(0, end + 1);
    }
    if (m_pending.size() > longestLine)
        m_pending.clear();
    return lines;
}
