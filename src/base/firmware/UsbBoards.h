#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What a USB serial port's vendor and product ids tell of the board behind it. An Arduino's
// own USB chip names the board; the USB-serial chips that clones carry are sold on any
// board, so the board they most often sit on is only a guess.
struct UsbBoard
{
    // An entry of boardNames().
    QString board;
    // The USB-serial chip of a guess ("CH340"); empty when the ids name the board itself.
    QString chip;

    bool isGuess() const { return !chip.isEmpty(); }
};

// The board behind the ids; nothing for ids of no known board or chip.
std::optional<UsbBoard> usbBoard(quint16 vendor, quint16 product);
// How the port list names a port: "Arduino Uno (ttyACM0)", "Arduino Nano? (CH340, ttyUSB0)",
// or the port's name alone.
QString portLabel(const QString &port, const std::optional<UsbBoard> &board);
