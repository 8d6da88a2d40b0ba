#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Microcontroller;

// The board's flash in a file, as an Intel HEX file that the simulator reads again at its
// next start: what a bootloader wrote is kept as a real chip keeps it, across the end of
// the simulator. Only bytes that are not erased are written.
class FlashStore
{
public:
    // The file at `path` holds what the flash of `mcu` holds now; an empty path keeps
    // nothing.
    FlashStore(std::string path, const Microcontroller &mcu);

    // Writes the flash to the file when it changed since it was last written or read;
    // false when the file cannot be written.
    bool keep(const Microcontroller &mcu);

private:
    static std::vector<uint8_t> imageOf(const Microcontroller &mcu);
    static std::string hexText(const std::vector<uint8_t> &image);

    std::string m_path;
    std::vector<uint8_t> m_kept;
};
