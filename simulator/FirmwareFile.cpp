/*
 * Reads an Intel HEX file line by line into an image the size of the flash, and stops at the first
 * record that fails a check. Each line goes from readLines() through readRecord() to readData(),
 * and a failure returns through refuse(), whose false travels back up to read(). Address records
 * set a base that holds for the data records after them, so the order of lines matters. A refused
 * file can leave the image partly filled: use it only when read() returned true.
 */
#include "FirmwareFile.h"

#include "base/virtualboard/SimulatorProtocol.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace {

using namespace SimulatorReport;

enum RecordType : uint8_t {
    Data = 0,
    EndOfFile = 1,
    SegmentAddress = 2,
    StartSegment = 3,
    LinearAddress = 4,
    StartLinear = 5
};

// A record is a colon and, in hex digits, its length, address, type, up to 255 data bytes
// and a checksum; a longer line is not one.
constexpr size_t shortestRecord = 1 + 2 * (1 + 2 + 1 + 1);
// 521 characters, without the line break.
constexpr size_t longestRecord = 1 + 2 * (1 + 2 + 1 + 255 + 1);

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The bytes that the hex digits after the colon stand for; false when a digit is not one.
bool decode(const std::string &line, std::vector<uint8_t> &bytes)
{
    // Takes digits in pairs, so "3A" gives 0x3A. A last digit without a partner would be passed
    // over, but readRecord() refuses such lines beforehand.
    for (size_t i = 1; i + 1 < line.size(); i += 2) {
        const int high = hexDigit(line[i]);
        const int low = hexDigit(line[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(uint8_t(high << 4 | low));
    }
    return true;
}

// The line without its line break, which may be a Windows one.
std::string withoutBreak(const char *text)
{
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

} // namespace

bool FirmwareFile::read(const std::string &path, uint32_t flashSize)
{
    m_image.assign(flashSize, 0xff);
    m_base = 0;
    // Starts past every valid address, so that the minimum taken in readData() finds the lowest
    // one, and stays there when nothing is written.
    m_first = flashSize;
    m_line = 0;
    m_ended = false;
    m_refusal = Refusal();
    const std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                                &std::fclose);
    if (!file)
        return refuse(Problem::unreadable,
                      "cannot be opened: " + std::string(std::strerror(errno)));
    if (!readLines(file.get()))
        return false;
    // fgets ends the loop in the same way on a read error as at the end of the file; asking here
    // keeps a failed read from being reported as a missing end record.
    if (std::ferror(file.get()))
        return refuse(Problem::unreadable, "cannot be read");
    if (!m_ended) {
        m_line = 0;
        return refuse(Problem::noEnd, "it ends without its end record");
    }
    return true;
}

bool FirmwareFile::readLines(std::FILE *file)
{
    // Room for the longest record, a two-character line break and the terminating zero.
    char text[longestRecord + 3];
    // Nothing after the end record is read.
    while (!m_ended && std::fgets(text, sizeof text, file)) {
        ++m_line;
        const size_t length = std::strlen(text);
        // A line that does not fit (or holds a zero byte) is longer than any record.
        if ((length == 0 || text[length - 1] != '\n') && !std::feof(file))
            return refuse(Problem::notRecord, "the line is too long");
        const std::string line = withoutBreak(text);
        // Blank lines are passed over but still counted, so the line numbers in refusals match the
        // file.
        if (!line.empty() && !readRecord(line))
            return false;
    }
    return true;
}

bool FirmwareFile::readRecord(const std::string &line)
{
    std::vector<uint8_t> bytes;
    // A colon and whole pairs of digits make an odd length. The shortest length guarantees at
    // least five bytes, which the indexing and the subtraction below rely on.
    if (line[0] != ':' || line.size() < shortestRecord || line.size() % 2 == 0
        || !decode(line, bytes))
        return refuse(Problem::notRecord, "not an Intel HEX record");
    const size_t count = bytes[0];
    // The five are the length, two address bytes, the type and the checksum.
    if (bytes.size() != count + 5)
        return refuse(Problem::length,
                      "the record says " + std::to_string(count) + " data bytes, its line holds "
                              + std::to_string(bytes.size() - 5));
    // The checksum brings the sum of all bytes to 0 modulo 256: in ":0100000001FE", 01 + 01 + FE
    // is 0x100, which is cut to 0.
    uint8_t sum = 0;
    for (const uint8_t byte : bytes)
        sum = uint8_t(sum + byte);
    if (sum != 0)
        return refuse(Problem::checksum, "the checksum is wrong");
    const uint16_t address = uint16_t(bytes[1] << 8 | bytes[2]);
    const std::vector<uint8_t> data(bytes.begin() + 4, bytes.end() - 1);
    // Any other count gives 0 here, and the address cases then refuse the record.
    const uint32_t value = count == 2 ? uint32_t(data[0] << 8 | data[1]) : 0;
    switch (bytes[3]) {
    case Data:
        return readData(address, data);
    case EndOfFile:
        m_ended = count == 0;
        return m_ended || refuse(Problem::notRecord, "an end record holds no data");
    case SegmentAddress:
        // Counts in units of 16 bytes: 0x1000 gives base 0x10000, the same as a linear address of
        // 0x0001.
        m_base = value << 4;
        return count == 2 || refuse(Problem::notRecord, "a segment address has two bytes");
    case LinearAddress:
        m_base = value << 16;
        return count == 2 || refuse(Problem::notRecord, "a linear address has two bytes");
    case StartSegment:
    case StartLinear:
        // Where a debugger would start; a board starts at its reset vector.
        return count == 4 || refuse(Problem::notRecord, "a start address has four bytes");
    }
    return refuse(Problem::notRecord, "not a kind of record that the toolchain writes");
}

bool FirmwareFile::readData(uint16_t address, const std::vector<uint8_t> &data)
{
    // In 64 bits, because a base of 0xFFFF0000 plus address and length could wrap round in 32 and
    // pass the check.
    const uint64_t start = uint64_t(m_base) + address;
    if (start + data.size() > m_image.size())
        return refuse(Problem::beyondFlash,
                      "the record writes beyond the end of the flash ("
                              + std::to_string(m_image.size() / 1024) + " KiB)");
    std::copy(data.begin(), data.end(), m_image.begin() + std::ptrdiff_t(start));
    // A record without data writes nothing, so its address must not count as the first.
    if (!data.empty())
        m_first = std::min(m_first, uint32_t(start));
    return true;
}

// The result is false in every case, so that callers can return it directly or after "||". Only
// the pointer `kind` is kept, so its text must outlive the refusal.
bool FirmwareFile::refuse(const char *kind, const std::string &text)
{
    m_refusal.kind = kind;
    m_refusal.line = m_line;
    m_refusal.text = "the firmware file is refused: "
                     + (m_line > 0 ? "line " + std::to_string(m_line) + ": " : std::string())
                     + text;
    return false;
}
