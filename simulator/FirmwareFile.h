#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A firmware as the toolchain writes it, an Intel HEX file, read into an image of the flash.
// Every record is checked before anything of it runs: its form, its length against its line,
// its checksum and its addresses against the flash; a file without its end record was cut
// short. A file that fails a check is refused as a whole.
class FirmwareFile
{
public:
    // Why a file was refused: one of SimulatorReport::Problem, the line (from 1; 0 when the
    // file as a whole is at fault) and a line of text that says it.
    struct Refusal
    {
        const char *kind = nullptr;
        int line = 0;
        std::string text;
    };

    // Reads `path` for a flash of `flashSize` bytes; false, with refusal() set, when the
    // file is refused.
    bool read(const std::string &path, uint32_t flashSize);
    // The whole flash, erased (0xff) where the file writes nothing.
    const std::vector<uint8_t> &image() const { return m_image; }
    // The lowest address that the file writes; the size of the flash when it writes none.
    uint32_t firstAddress() const { return m_first; }
    const Refusal &refusal() const { return m_refusal; }

private:
    bool readLines(std::FILE *file);
    bool readRecord(const std::string &line);
    bool readData(uint16_t address, const std::vector<uint8_t> &data);
    bool refuse(const char *kind, const std::string &text);

    std::vector<uint8_t> m_image;
    uint32_t m_base = 0;
    uint32_t m_first = 0;
    int m_line = 0;
    bool m_ended = false;
    Refusal m_refusal;
};
