#pragma once

#include "BoardInputs.h"
#include "CommandReader.h"
#include "Pacer.h"
#include "PinMonitor.h"
#include "SerialBridge.h"
#include "SonarEcho.h"
#include "StepperWatch.h"
#include "StopSet.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FlashStore;
class Microcontroller;
class Reporter;

// Runs the board in step with the wall clock and does what the program asks on standard
// input, one command a line (virtualboard/SimulatorProtocol.h, SimulatorCommand).
// With no stop address the firmware runs as it would without them, at full speed.
// Opening the serial port restarts the board, as on a real Uno, so that the terminal shows
// the program from its start. While bytes from the port wait for the firmware, and for a
// moment after it took them, while it answers, it runs as fast as it can: an upload takes
// what the bootloader's work takes, not the line's time, while the bootloader's own waits
// still last as long as on a real board. Once the port
// is let go of, what a bootloader wrote into the flash is kept in its file.
class Simulator
{
public:
    Simulator(Microcontroller &mcu, int serialFd, FlashStore &flash, Reporter &reporter);

    // Runs until the program closes the simulator's input; answers the exit status.
    int run();

private:
    struct Command
    {
        // Commands with `anyCount` take as many numbers as they are given.
        static constexpr int anyCount = -1;

        const char *name;
        int arguments;
        void (Simulator::*perform)(const std::vector<int> &arguments);
    };

    bool running() const;
    void waitForWork();
    void handle(const std::string &line);
    void start(const std::vector<int> &);
    void reset(const std::vector<int> &);
    void setLevel(const std::vector<int> &arguments);
    void setLevels(const std::vector<int> &arguments);
    void setAnalog(const std::vector<int> &arguments);
    void addSonar(const std::vector<int> &arguments);
    void setDistance(const std::vector<int> &arguments);
    void addStepper(const std::vector<int> &arguments);
    void pause(const std::vector<int> &);
    void resume(const std::vector<int> &);
    void addStops(const std::vector<int> &arguments);
    void clearStops(const std::vector<int> &);
    void readMemory(const std::vector<int> &arguments);
    void readFlash(const std::vector<int> &arguments);
    void answerRead(const std::vector<int> &arguments,
                    uint32_t memorySize,
                    const char *memoryName,
                    const std::function<uint8_t(uint32_t)> &byteAt);
    bool arePins(const std::vector<int> &numbers) const;
    bool hasRoomFor(size_t devices, const char *kind) const;
    void resetBoard();
    void followReader();
    bool mayRun();
    void simulateSlice();
    void finishSending();
    void reportWhenDue();
    void reportFrame();

    Microcontroller &m_mcu;
    FlashStore &m_flash;
    Reporter &m_reporter;
    CommandReader m_commands;
    PinMonitor m_monitor;
    BoardInputs m_inputs;
    SerialBridge m_serial;
    Pacer m_pacer;
    std::vector<std::unique_ptr<SonarEcho>> m_sonars;
    std::vector<std::unique_ptr<StepperWatch>> m_steppers;
    StopSet m_stops;
    bool m_started = false;
    bool m_paused = false;
    bool m_haltReported = false;
    Pacer::Clock::time_point m_nextFrame;
};
