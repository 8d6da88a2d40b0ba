#pragma once

#include <QString>

// The serial line of the virtual board: a pseudo-terminal whose one side the simulator
// drives as UART 0 and whose other side the terminal opens like any port. The program
// owns it, not a simulator, so that an open terminal stays connected while the board is
// switched off, restarted or given new firmware.
class VirtualSerialLine
{
public:
    VirtualSerialLine();
    ~VirtualSerialLine();
    VirtualSerialLine(const VirtualSerialLine &) = delete;
    VirtualSerialLine &operator=(const VirtualSerialLine &) = delete;

    bool isOpen() const { return m_boardSide >= 0; }
    // The side the simulator inherits; closed on exec for every other child process.
    int boardSide() const { return m_boardSide; }
    // The port the terminal opens, such as /dev/pts/4.
    QString device() const { return m_device; }

private:
    int m_boardSide = -1;
    QString m_device;
};
