#include "Microcontroller.h"

#include <simavr/avr_ioport.h>
#include <simavr/sim_regbit.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string &lastLogLine()
{
    static std::string line;
    return line;
}

// The line without simavr's colour codes and its line break.
std::string plainLine(const char *text)
{
    std::string line;
    for (const char *c = text; *c; ++c) {
        if (*c == '\x1b') {
            while (*c && *c != 'm')
                ++c;
            if (!*c)
                break;
        } else if (*c != '\n' && *c != '\r') {
            line += *c;
        }
    }
    return line;
}

// simavr says why a firmware crashed only in its log, with no way to tell which core
// spoke; this process runs one core. The lines go to standard error as well.
void keepLogLine(avr_t *, const int level, const char *format, va_list arguments)
{
    if (level > LOG_WARNING)
        return;
    char text[512];
    std::vsnprintf(text, sizeof text, format, arguments);
    const std::string line = plainLine(text);
    if (line.empty())
        return;
    lastLogLine() = line;
    std::fprintf(stderr, "simavr: %s\n", line.c_str());
}

// simavr reports a write beyond the RAM (a firmware whose stack overflowed) as a crash and
// then makes the write anyway, past the end of its data buffer, which took the simulator
// down with the firmware. A buffer for every 16-bit address takes such writes harmlessly.
void coverEveryAddress(avr_t *avr)
{
    constexpr size_t addresses = 0x10000;
    auto *data = static_cast<uint8_t *>(std::realloc(avr->data, addresses));
    if (!data)
        return;
    std::memset(data + avr->ramend + 1, 0, addresses - avr->ramend - 1);
    avr->data = data;
}

// The core's own sleep handler sleeps in wall time by itself; the simulation keeps pace
// with the wall clock on its own, so a sleeping core only lets time pass.
void letTimePass(avr_t *, avr_cycle_count_t) {}

} // namespace

std::unique_ptr<Microcontroller> Microcontroller::make(const PinMap &map)
{
    avr_global_logger_set(keepLogLine);
    avr_t *avr = avr_make_mcu_by_name(map.mcu.c_str());
    if (!avr)
        return nullptr;
    avr_init(avr);
    coverEveryAddress(avr);
    avr->frequency = frequency;
    avr->vcc = avr->avcc = avr->aref = supplyMillivolts;
    avr->sleep = letTimePass;
    // Crash reasons are logged as warnings.
    avr->log = LOG_WARNING;
    return std::unique_ptr<Microcontroller>(new Microcontroller(avr, map));
}

Microcontroller::Microcontroller(avr_t *avr, const PinMap &map)
    : m_avr(avr)
    , m_map(map)
    , m_flashGuard(avr)
    , m_pinLevelReset(avr, map)
{}

Microcontroller::~Microcontroller()
{
    avr_terminate(m_avr);
    // avr_terminate frees what the core holds but not the core, which avr_make_mcu_by_name
    // allocated with malloc for this object.
    std::free(m_avr);
}

void Microcontroller::load(const std::vector<uint8_t> &image)
{
    std::copy(image.begin(),
              image.begin() + std::min(image.size(), size_t(flashSize())),
              m_avr->flash);
}

// simavr keeps the status register as flags of its own; its byte in the data memory holds
// only what the firmware last wrote there, not what SEI, CLI and arithmetic did since.
uint8_t Microcontroller::data(uint16_t address) const
{
    if (address != R_SREG)
        return m_avr->data[address];
    uint8_t status = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if (m_avr->sreg[bit])
            status |= uint8_t(1 << bit);
    }
    return status;
}

void Microcontroller::loadBootloader(const std::vector<uint8_t> &image, uint32_t start)
{
    const uint32_t end = std::min(uint32_t(image.size()), flashSize());
    if (start >= end)
        return;
    std::copy(image.begin() + start, image.begin() + end, m_avr->flash + start);
    m_avr->reset_pc = start;
    m_avr->pc = start;
}

// simavr clears the reset flags on a reset; bootloaders read them to tell a reset from the
// button or the serial port (wait for an upload) from a power-on (start the program).
void Microcontroller::reset()
{
    avr_reset(m_avr);
    if (m_avr->reset_flags.extrf.reg)
        avr_regbit_set(m_avr, m_avr->reset_flags.extrf);
    m_avr->state = cpu_Running;
    lastLogLine().clear();
}

void Microcontroller::runUntil(avr_cycle_count_t cycle)
{
    while (m_avr->cycle < cycle && !halted())
        avr_run(m_avr);
}

bool Microcontroller::runUntil(avr_cycle_count_t cycle, const StopSet &stops)
{
    while (m_avr->cycle < cycle && !halted()) {
        avr_run(m_avr);
        // A sleeping core lets time pass without moving on: it has not reached anything.
        if (m_avr->state == cpu_Running && stops.contains(m_avr->pc))
            return true;
    }
    return false;
}

// A sleeping core only lets time pass and wakes for an interrupt, whose return brings it
// back to where it slept; one sleeping with interrupts off would halt for good.
void Microcontroller::runInterruptsUntil(avr_cycle_count_t cycle, const std::function<bool()> &done)
{
    const avr_flashaddr_t waiting = m_avr->pc;
    while (m_avr->cycle < cycle && !halted()) {
        if (m_avr->pc == waiting && m_avr->state != cpu_Sleeping) {
            if (done() || !m_avr->sreg[S_I])
                break;
            m_avr->state = cpu_Sleeping;
        }
        avr_run(m_avr);
    }
    if (m_avr->state == cpu_Sleeping)
        m_avr->state = cpu_Running;
}

bool Microcontroller::halted() const
{
    return m_avr->state == cpu_Done || m_avr->state == cpu_Crashed;
}

bool Microcontroller::crashed() const
{
    return m_avr->state == cpu_Crashed;
}

std::string Microcontroller::haltReason() const
{
    return lastLogLine();
}

avr_irq_t *Microcontroller::pinIrq(int pin) const
{
    const ArduinoPin &where = m_map.pins.at(size_t(pin));
    return avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ(where.port), where.bit);
}
