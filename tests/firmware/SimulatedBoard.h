#pragma once

#include "base/virtualboard/VirtualSerialLine.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class SimulatorProcess;

// A board with a real bootloader, as a student plugs it in: the simulator of the run tree
// with one of the bootloaders beside it, started with a program in its flash that waits
// for ever, its serial line on a pseudo-terminal that avrdude opens as the board's port.
class SimulatedBoard
{
public:
    // The bootloaders of the boards, and the chip each one is made for.
    enum Bootloader { Optiboot, OldNanoBootloader, MegaBootloader };

    explicit SimulatedBoard(Bootloader bootloader);
    ~SimulatedBoard();
    SimulatedBoard(const SimulatedBoard &) = delete;
    SimulatedBoard &operator=(const SimulatedBoard &) = delete;

    // Empty when the board did not come up.
    QString port() const;
    // The waits below let the event loop run, so that an upload goes on meanwhile.
    // Waits until the program on the board pulses `pin` with this period (µs, within a
    // hundredth), as the simulator measures it; false when it does not within the time.
    bool waitForPeriod(int pin, int periodUs, int timeoutMs);
    // Waits until the board has received this many bytes since it started.
    bool waitForReceived(int bytes, int timeoutMs);
    // Presses the board's reset button.
    void reset();

private:
    // Reads the simulator's reports that have come; false when it has ended.
    bool readReports();

    QTemporaryDir m_folder;
    VirtualSerialLine m_line;
    std::unique_ptr<SimulatorProcess> m_process;
    bool m_ready = false;
    int m_received = 0;
    QByteArray m_lastFrame;
};
