#include "Simulator.h"

#include "Excerpt.h"
#include "FlashStore.h"
#include "Microcontroller.h"
#include "Reporter.h"
#include "base/virtualboard/SimulatorProtocol.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace {

// The simulation runs a millisecond of simulated time at a time, then waits for the wall
// clock when it is ahead.
constexpr avr_cycle_count_t sliceCycles = Microcontroller::frequency / 1000;
// The program is told what happened about thirty times a second.
constexpr auto frameInterval = std::chrono::milliseconds(33);
// The output buffer of the Arduino core goes out in less than this at 4800 baud or more.
constexpr avr_cycle_count_t longestSending = Microcontroller::frequency / 5;
// More than all the variables of a program; a read of more is refused.
constexpr int longestRead = 4096;

// A time already past becomes zero, since ppoll refuses a negative timeout. 33 ms gives 0 seconds
// and 33000000 nanoseconds.
timespec timespecOf(Pacer::Clock::duration duration)
{
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(duration, Pacer::Clock::duration::zero()));
    return {time_t(nanoseconds.count() / 1000000000), long(nanoseconds.count() % 1000000000)};
}

} // namespace

Simulator::Simulator(Microcontroller &mcu, int serialFd, FlashStore &flash, Reporter &reporter)
    : m_mcu(mcu)
    , m_flash(flash)
    , m_reporter(reporter)
    , m_commands(STDIN_FILENO, stderr)
    , m_monitor(mcu)
    , m_inputs(mcu)
    , m_serial(mcu, serialFd)
    , m_pacer(Microcontroller::frequency)
    , m_stops(mcu.flashSize())
    , m_nextFrame(Pacer::Clock::now())
{}

int Simulator::run()
{
    while (!m_commands.ended()) {
        waitForWork();
        for (const std::string &line : m_commands.read())
            handle(line);
        followReader();
        if (mayRun())
            simulateSlice();
        m_serial.pump();
        reportWhenDue();
    }
    return 0;
}

bool Simulator::running() const
{
    return m_started && !m_paused && !m_mcu.halted();
}

void Simulator::followReader()
{
    switch (m_serial.readerChange()) {
    case SerialBridge::ReaderChange::Opened:
        // Like the DTR line of a board's USB chip.
        if (m_started)
            resetBoard();
        break;
    case SerialBridge::ReaderChange::Closed:
        if (!m_flash.keep(m_mcu))
            std::fprintf(stderr, "zolvex-simulator: the flash cannot be kept in its file\n");
        break;
    case SerialBridge::ReaderChange::None:
        break;
    }
}

// Running flat out ahead of the wall clock is not made up for by waiting afterwards: the
// clock is in step again from where the bytes were taken.
bool Simulator::mayRun()
{
    if (!running())
        return false;
    if (m_serial.receiving()) {
        m_pacer.restart(m_mcu.cycle());
        return true;
    }
    return m_pacer.lead(m_mcu.cycle()) <= Pacer::Clock::duration::zero();
}

// Sleeps until the simulation may go on, the next frame is due, or the program or the
// terminal has sent something.
void Simulator::waitForWork()
{
    const Pacer::Clock::time_point now = Pacer::Clock::now();
    Pacer::Clock::duration timeout = m_nextFrame - now;
    if (running())
        timeout = std::min(timeout,
                           m_serial.receiving() ? Pacer::Clock::duration::zero()
                                                : m_pacer.lead(m_mcu.cycle()));
    pollfd sources[] = {{m_commands.fd(), POLLIN, 0}, {m_serial.fd(), POLLIN, 0}};
    const nfds_t count = m_serial.readerConnected() ? 2 : 1;
    const timespec wait = timespecOf(timeout);
    ::ppoll(sources, count, &wait, nullptr);
}

void Simulator::handle(const std::string &line)
{
    static const Command commands[] = {
            {SimulatorCommand::run, 0, &Simulator::start},
            {SimulatorCommand::reset, 0, &Simulator::reset},
            {SimulatorCommand::level, 2, &Simulator::setLevel},
            {SimulatorCommand::levels, Command::anyCount, &Simulator::setLevels},
            {SimulatorCommand::analog, 2, &Simulator::setAnalog},
            {SimulatorCommand::sonar, 2, &Simulator::addSonar},
            {SimulatorCommand::distance, 2, &Simulator::setDistance},
            {SimulatorCommand::stepper, 4, &Simulator::addStepper},
            {SimulatorCommand::pause, 0, &Simulator::pause},
            {SimulatorCommand::resume, 0, &Simulator::resume},
            {SimulatorCommand::stop, Command::anyCount, &Simulator::addStops},
            {SimulatorCommand::clearStops, 0, &Simulator::clearStops},
            {SimulatorCommand::read, Command::anyCount, &Simulator::readMemory},
            {SimulatorCommand::readFlash, Command::anyCount, &Simulator::readFlash},
    };
    std::istringstream words(line);
    std::string name;
    words >> name;
    std::vector<int> arguments;
    for (int number; words >> number;)
        arguments.push_back(number);
    const bool understood = words.eof();
    for (const Command &command : commands) {
        const bool counted = command.arguments == Command::anyCount
                             || arguments.size() == size_t(command.arguments);
        if (understood && name == command.name && counted) {
            (this->*command.perform)(arguments);
            return;
        }
    }
    std::fprintf(stderr, "zolvex-simulator: command not understood: %s\n", excerpt(line).c_str());
}

// A second "run" changes nothing. The pacer starts from the present cycle, so the time spent on
// the wiring before is not caught up.
void Simulator::start(const std::vector<int> &)
{
    if (m_started)
        return;
    m_started = true;
    m_pacer.restart(m_mcu.cycle());
    m_monitor.restart();
}

void Simulator::reset(const std::vector<int> &)
{
    if (m_started)
        resetBoard();
}

void Simulator::setLevel(const std::vector<int> &arguments)
{
    if (arePins({arguments[0]}) && (arguments[1] == 0 || arguments[1] == 1))
        m_inputs.setLevel(arguments[0], arguments[1] == 1);
}

// A series out of order or with a level other than 0 or 1 is refused whole, so that a
// pin never keeps half of one.
void Simulator::setLevels(const std::vector<int> &arguments)
{
    const bool paired = arguments.size() >= 3 && arguments.size() % 2 == 1;
    if (!paired || !arePins({arguments[0]})) {
        std::fprintf(stderr, "zolvex-simulator: levels need a pin and time-level pairs\n");
        return;
    }
    std::vector<BoardInputs::TimedLevel> levels;
    for (size_t i = 1; i < arguments.size(); i += 2) {
        const int afterUs = arguments[i];
        const int level = arguments[i + 1];
        const bool later = levels.empty() || uint32_t(afterUs) >= levels.back().first;
        if (afterUs < 0 || !later || (level != 0 && level != 1)) {
            std::fprintf(stderr, "zolvex-simulator: levels out of order or not 0 or 1\n");
            return;
        }
        levels.emplace_back(uint32_t(afterUs), level == 1);
    }
    m_inputs.setLevels(arguments[0], levels);
}

void Simulator::setAnalog(const std::vector<int> &arguments)
{
    if (arguments[0] >= 0 && arguments[0] < m_mcu.pins().analogInputs)
        m_inputs.setAnalog(arguments[0], arguments[1]);
}

void Simulator::addSonar(const std::vector<int> &arguments)
{
    if (arePins(arguments) && hasRoomFor(m_sonars.size(), SimulatorCommand::sonar))
        m_sonars.push_back(std::make_unique<SonarEcho>(m_mcu, arguments[0], arguments[1]));
}

// A negative distance becomes 0, because SonarEcho converts it to an unsigned number for the
// length of the echo; 0 gives a pulse of 29 µs. An unknown trigger pin changes nothing.
void Simulator::setDistance(const std::vector<int> &arguments)
{
    for (const auto &sonar : m_sonars) {
        if (sonar->triggerPin() == arguments[0])
            sonar->setDistance(std::max(0, arguments[1]));
    }
}

void Simulator::addStepper(const std::vector<int> &arguments)
{
    if (arePins(arguments) && hasRoomFor(m_steppers.size(), SimulatorCommand::stepper))
        m_steppers.push_back(std::make_unique<StepperWatch>(
                m_mcu, std::array<int, 4>{arguments[0], arguments[1], arguments[2], arguments[3]}));
}

// A firmware that is not running is paused all the same, so that it stays held when it
// starts; the answer tells where it is.
void Simulator::pause(const std::vector<int> &)
{
    m_paused = true;
    m_reporter.paused(m_mcu.programCounter());
}

void Simulator::resume(const std::vector<int> &)
{
    if (!m_paused)
        return;
    // The wall clock went on during the pause, so the pacer starts afresh. Without a pause the
    // method has returned above and the pace is left alone.
    m_paused = false;
    m_pacer.restart(m_mcu.cycle());
}

// Adds to the stops already set; "stops-clear" removes them.
void Simulator::addStops(const std::vector<int> &arguments)
{
    for (const int address : arguments)
        m_stops.add(address);
}

void Simulator::clearStops(const std::vector<int> &)
{
    m_stops.clear();
}

void Simulator::readMemory(const std::vector<int> &arguments)
{
    answerRead(arguments, m_mcu.dataSize(), "the data memory", [this](uint32_t address) {
        return m_mcu.data(uint16_t(address));
    });
}

void Simulator::readFlash(const std::vector<int> &arguments)
{
    answerRead(arguments, m_mcu.flashSize(), "the flash", [this](uint32_t address) {
        return m_mcu.flash(address);
    });
}

// Ranges outside the memory, or more bytes than any program has, are no read: the whole
// command is refused so that the answer always matches the question.
void Simulator::answerRead(const std::vector<int> &arguments,
                           uint32_t memorySize,
                           const char *memoryName,
                           const std::function<uint8_t(uint32_t)> &byteAt)
{
    if (arguments.size() % 2 != 1) {
        std::fprintf(stderr, "zolvex-simulator: a read needs a tag and address-length pairs\n");
        return;
    }
    std::vector<Reporter::Range> ranges;
    int total = 0;
    for (size_t i = 1; i < arguments.size(); i += 2) {
        const int address = arguments[i];
        const int length = arguments[i + 1];
        if (address < 0 || length < 0 || length > longestRead - total
            || int64_t(address) + length > int64_t(memorySize)) {
            std::fprintf(stderr, "zolvex-simulator: a read outside %s\n", memoryName);
            return;
        }
        total += length;
        Reporter::Range range{uint32_t(address), {}};
        for (int offset = 0; offset < length; ++offset)
            range.bytes.push_back(byteAt(uint32_t(address + offset)));
        ranges.push_back(std::move(range));
    }
    m_reporter.memory(arguments[0], ranges);
}

// Pins are numbered from 0, so with 20 pins the last one accepted is 19.
bool Simulator::arePins(const std::vector<int> &numbers) const
{
    const int count = int(m_mcu.pins().pins.size());
    return std::all_of(
            numbers.begin(), numbers.end(), [count](int pin) { return pin >= 0 && pin < count; });
}

// Each sonar answers on an echo pin of its own and each stepper's coils need pins of their
// own, so a board holds fewer of either than it has pins. More are refused: a device watches
// its pins as long as the simulator runs, and simavr walks a pin's watchers one by one on
// every change of the pin and for every watcher added.
bool Simulator::hasRoomFor(size_t devices, const char *kind) const
{
    const size_t most = m_mcu.pins().pins.size();
    if (devices < most)
        return true;
    std::fprintf(stderr,
                 "zolvex-simulator: %s refused: the board has room for no more than %zu\n",
                 kind,
                 most);
    return false;
}

// Shared by the reset command and the opening of the port. The microcontroller is reset first,
// then pending echoes are cancelled and the inputs applied anew. Stops and stepper positions are
// kept.
void Simulator::resetBoard()
{
    m_mcu.reset();
    for (const auto &sonar : m_sonars)
        sonar->restart();
    m_monitor.restart();
    m_inputs.apply();
    m_pacer.restart(m_mcu.cycle());
    m_haltReported = false;
    // A reset board runs from its start to the first stop, as a new one does.
    m_paused = false;
}

void Simulator::simulateSlice()
{
    const avr_cycle_count_t end = m_mcu.cycle() + sliceCycles;
    if (m_stops.empty()) {
        m_mcu.runUntil(end);
    } else if (m_mcu.runUntil(end, m_stops)) {
        finishSending();
        m_paused = true;
        reportFrame();
        m_reporter.paused(m_mcu.programCounter());
        return;
    }
    if (!m_mcu.halted() || m_haltReported)
        return;
    m_haltReported = true;
    reportFrame();
    m_reporter.halted(m_mcu.crashed(), m_mcu.haltReason());
}

// Held at a stop, the firmware's code waits; what it printed before goes out all the same,
// as the interrupts that send it run, so that a step over printing shows the line. The
// clock moves on by the time the bytes take.
void Simulator::finishSending()
{
    m_mcu.runInterruptsUntil(m_mcu.cycle() + longestSending,
                             [this] { return !m_serial.transmitting(); });
}

void Simulator::reportWhenDue()
{
    const Pacer::Clock::time_point now = Pacer::Clock::now();
    if (now < m_nextFrame)
        return;
    // Counted from now and not from the missed time: a frame due at 33 ms but sent at 50 is
    // followed by one at 83, not by a burst. It moves on before "run" too, or waitForWork() would
    // no longer sleep.
    m_nextFrame = now + frameInterval;
    if (m_started)
        reportFrame();
}

// Taking the serial counts also clears them, so a byte shows up in one frame even when a stop or
// halt adds an extra one. Steppers are listed in the order they were added.
void Simulator::reportFrame()
{
    Reporter::Frame frame;
    frame.timeUs = m_monitor.microsecondsSinceRestart();
    frame.halted = m_mcu.halted();
    frame.sent = m_serial.takeSent();
    frame.received = m_serial.takeReceived();
    frame.pins = m_monitor.takeReadings();
    for (const auto &stepper : m_steppers)
        frame.steppers.push_back(stepper->position());
    m_reporter.frame(frame);
}
