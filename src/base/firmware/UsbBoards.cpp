#include "UsbBoards.h"

namespace {

struct Known
{
    quint16 vendor;
    quint16 product;
    const char *board;
    const char *chip;
};

// The ids of the Arduino core's boards.txt for the boards of our list, then the chips of
// the clones: CH340 and CP2102 on most Nanos sold today, the FT232R on the old Nano too.
const Known known[] = {
        {0x2341, 0x0043, "Arduino Uno", nullptr},
        {0x2341, 0x0001, "Arduino Uno", nullptr},
        {0x2a03, 0x0043, "Arduino Uno", nullptr},
        {0x2341, 0x0243, "Arduino Uno", nullptr},
        {0x2341, 0x0010, "Arduino Mega 2560", nullptr},
        {0x2341, 0x0042, "Arduino Mega 2560", nullptr},
        {0x2a03, 0x0010, "Arduino Mega 2560", nullptr},
        {0x2a03, 0x0042, "Arduino Mega 2560", nullptr},
        {0x2341, 0x0036, "Arduino Leonardo", nullptr},
        {0x2341, 0x8036, "Arduino Leonardo", nullptr},
        {0x2a03, 0x0036, "Arduino Leonardo", nullptr},
        {0x2a03, 0x8036, "Arduino Leonardo", nullptr},
        {0x2341, 0x0037, "Arduino Micro", nullptr},
        {0x2341, 0x8037, "Arduino Micro", nullptr},
        {0x2a03, 0x0037, "Arduino Micro", nullptr},
        {0x2a03, 0x8037, "Arduino Micro", nullptr},
        {0x1a86, 0x7523, "Arduino Nano 328", "CH340"},
        {0x0403, 0x6001, "Arduino Nano 328", "FT232"},
        {0x10c4, 0xea60, "Arduino Nano 328", "CP2102"},
};

// The board of a guess without the chip variant that the list adds: "Arduino Nano".
QString family(const QString &board)
{
    return board.section(QLatin1Char(' '), 0, 1);
}

} // namespace

std::optional<UsbBoard> usbBoard(quint16 vendor, quint16 product)
{
    for (const Known &entry : known) {
        if (entry.vendor == vendor && entry.product == product)
            return UsbBoard{QLatin1String(entry.board), QLatin1String(entry.chip)};
    }
    return std::nullopt;
}

QString portLabel(const QString &port, const std::optional<UsbBoard> &board)
{
    if (!board)
        return port;
    if (board->isGuess())
        return QStringLiteral("%1? (%2, %3)").arg(family(board->board), board->chip, port);
    return QStringLiteral("%1 (%2)").arg(board->board, port);
}
