/*
 * Turns the flash into Intel HEX text and rewrites the file only when the bytes differ from the
 * copy in m_kept. That copy moves on only after the rename has succeeded, so a failed write is
 * tried again at the next call.
 */
#include "FlashStore.h"

#include "Microcontroller.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr uint32_t bytesPerRecord = 16;

enum RecordType : uint8_t { Data = 0, EndOfFile = 1, LinearAddress = 4 };

std::string record(RecordType type, uint16_t address, const uint8_t *data, uint32_t length)
{
    std::vector<uint8_t> bytes{uint8_t(length), uint8_t(address >> 8), uint8_t(address), type};
    bytes.insert(bytes.end(), data, data + length);
    uint8_t sum = 0;
    for (const uint8_t byte : bytes)
        sum = uint8_t(sum + byte);
    // The two's complement makes all bytes of a record add up to 0 modulo 256: the end record's 00
    // 00 00 01 gives FF, hence ":00000001FF".
    bytes.push_back(uint8_t(-sum));
    std::string line = ":";
    char digits[3];
    for (const uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        line += digits;
    }
    return line + "\n";
}

} // namespace

FlashStore::FlashStore(std::string path, const Microcontroller &mcu)
    : m_path(std::move(path))
    , m_kept(imageOf(mcu))
{}

bool FlashStore::keep(const Microcontroller &mcu)
{
    if (m_path.empty())
        return true;
    std::vector<uint8_t> image = imageOf(mcu);
    if (image == m_kept)
        return true;
    // Written beside and renamed over it: a file half written is never read.
    const std::string written = m_path + ".new";
    std::FILE *file = std::fopen(written.c_str(), "w");
    if (!file)
        return false;
    const std::string text = hexText(image);
    const bool complete = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed on every path, and its result counts because
    // buffered text may fail to reach the disk only then.
    if (std::fclose(file) != 0 || !complete || std::rename(written.c_str(), m_path.c_str()) != 0) {
        std::remove(written.c_str());
        return false;
    }
    m_kept = std::move(image);
    return true;
}

std::vector<uint8_t> FlashStore::imageOf(const Microcontroller &mcu)
{
    std::vector<uint8_t> image(mcu.flashSize());
    for (uint32_t address = 0; address < image.size(); ++address)
        image[address] = mcu.flash(address);
    return image;
}

std::string FlashStore::hexText(const std::vector<uint8_t> &image)
{
    std::string text;
    uint32_t segment = 0;
    for (uint32_t address = 0; address < image.size(); address += bytesPerRecord) {
        const uint32_t length
                = std::min<uint32_t>(bytesPerRecord, uint32_t(image.size()) - address);
        const uint8_t *data = image.data() + address;
        // A chunk is left out only when all of it is erased; a single other byte keeps the whole
        // chunk, its 0xff bytes included.
        if (std::all_of(data, data + length, [](uint8_t byte) { return byte == 0xff; }))
            continue;
        // A data record holds just the low 16 bits of its address. From 0x10000 on, a record with
        // the upper half (00 01) must come first; below that none is needed, as segment starts at
        // 0.
        if (address >> 16 != segment) {
            segment = address >> 16;
            const uint8_t upper[] = {uint8_t(segment >> 8), uint8_t(segment)};
            text += record(LinearAddress, 0, upper, 2);
        }
        text += record(Data, uint16_t(address), data, length);
    }
    return text + record(EndOfFile, 0, nullptr, 0);
}
