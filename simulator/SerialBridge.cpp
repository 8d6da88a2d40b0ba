#include "SerialBridge.h"

#include "Microcontroller.h"

#include <simavr/avr_uart.h>
#include <simavr/sim_io.h>
#include <simavr/sim_irq.h>
#include <simavr/sim_regbit.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <utility>

namespace {

// A reader that stops reading does not make the simulator hoard its output.
constexpr size_t outputLimit = 65536;
constexpr size_t inputLimit = 4096;
// How far the speeds of the two ends may differ, as a share, for the bytes to arrive whole.
constexpr double speedTolerance = 0.05;
// A firmware that has taken no byte for this long, 10 ms, does not take them now.
constexpr avr_cycle_count_t stallCycles = Microcontroller::frequency / 100;
// The time a bootloader has to answer what it took, 50 ms: a page read back at 57 600 baud
// takes less than half of it.
constexpr avr_cycle_count_t answerCycles = Microcontroller::frequency / 20;

// The line speed that a termios speed constant stands for; 0 for one not listed.
uint32_t baudOf(speed_t speed)
{
    static const struct
    {
        speed_t constant;
        uint32_t baud;
    } speeds[] = {{B300, 300},
                  {B600, 600},
                  {B1200, 1200},
                  {B2400, 2400},
                  {B4800, 4800},
                  {B9600, 9600},
                  {B19200, 19200},
                  {B38400, 38400},
                  {B57600, 57600},
                  {B115200, 115200},
                  {B230400, 230400},
                  {B460800, 460800},
                  {B500000, 500000},
                  {B576000, 576000},
                  {B921600, 921600},
                  {B1000000, 1000000},
                  {B2000000, 2000000}};
    for (const auto &known : speeds) {
        if (known.constant == speed)
            return known.baud;
    }
    return 0;
}

avr_uart_t *firstUart(avr_t *avr)
{
    for (avr_io_t *io = avr->io_port; io; io = io->next) {
        // Works because an avr_uart_t begins with its avr_io_t. The kind is compared first, since
        // name may be read only if the module really is a UART.
        auto *uart = reinterpret_cast<avr_uart_t *>(io);
        if (std::strcmp(io->kind, "uart") == 0 && uart->name == '0')
            return uart;
    }
    return nullptr;
}

avr_irq_t *uartIrq(avr_t *avr, int irq)
{
    return avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), irq);
}

} // namespace

SerialBridge::SerialBridge(Microcontroller &mcu, int lineFd)
    : m_mcu(mcu)
    , m_fd(lineFd)
    , m_uart(firstUart(mcu.avr()))
{
    avr_t *avr = mcu.avr();
    // simavr would echo every line to standard error as well, and sleep a while in wall time
    // on every read of the status register while nothing is coming or going: a firmware
    // that waits on the line, as a bootloader does, would crawl at a hundredth of real time.
    uint32_t flags = 0;
    avr_ioctl(avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~uint32_t(AVR_UART_FLAG_STDIO | AVR_UART_FLAG_POLL_SLEEP);
    avr_ioctl(avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_register_notify(uartIrq(avr, UART_IRQ_OUTPUT), byteSent, this);
    avr_irq_register_notify(uartIrq(avr, UART_IRQ_OUT_XON), receiverReady, this);
    avr_irq_register_notify(uartIrq(avr, UART_IRQ_OUT_XOFF), receiverFull, this);
    if (m_fd < 0)
        return;
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    // What the terminal sent while the board was off never reaches it.
    ::tcflush(m_fd, TCIFLUSH);
    m_connected = !hungUp();
}

SerialBridge::~SerialBridge()
{
    avr_t *avr = m_mcu.avr();
    avr_irq_unregister_notify(uartIrq(avr, UART_IRQ_OUTPUT), byteSent, this);
    avr_irq_unregister_notify(uartIrq(avr, UART_IRQ_OUT_XON), receiverReady, this);
    avr_irq_unregister_notify(uartIrq(avr, UART_IRQ_OUT_XOFF), receiverFull, this);
}

void SerialBridge::byteSent(avr_irq_t *, uint32_t value, void *param)
{
    auto *bridge = static_cast<SerialBridge *>(param);
    ++bridge->m_sent;
    // Beyond the limit new bytes are dropped and the older ones kept; m_sent counts them all the
    // same.
    if (bridge->m_connected && bridge->m_output.size() < outputLimit)
        bridge->m_output.push_back(char(value));
}

void SerialBridge::receiverReady(avr_irq_t *, uint32_t, void *param)
{
    static_cast<SerialBridge *>(param)->m_receiverReady = true;
}

void SerialBridge::receiverFull(avr_irq_t *, uint32_t, void *param)
{
    static_cast<SerialBridge *>(param)->m_receiverReady = false;
}

// The master side of a pseudo-terminal hangs up while no one has the other side open.
bool SerialBridge::hungUp() const
{
    pollfd line{m_fd, POLLIN, 0};
    // A timeout of 0 makes poll answer at once, so the simulation is not held up.
    return ::poll(&line, 1, 0) > 0 && (line.revents & POLLHUP);
}

SerialBridge::ReaderChange SerialBridge::readerChange()
{
    if (m_fd < 0)
        return ReaderChange::None;
    const bool connected = !hungUp();
    if (!connected) {
        m_output.clear();
        m_input.clear();
    }
    const bool was = std::exchange(m_connected, connected);
    if (connected == was)
        return ReaderChange::None;
    return connected ? ReaderChange::Opened : ReaderChange::Closed;
}

void SerialBridge::pump()
{
    keepPace();
    if (m_connected) {
        writeOutput();
        readInput();
    }
    feedUart();
    followTaking();
}

// simavr counts a parity bit into every byte whether parity is on or not, which makes
// 9600 baud about 10 % slow. The time of a byte follows from the UART's registers.
void SerialBridge::keepPace()
{
    if (!m_uart)
        return;
    avr_t *avr = m_mcu.avr();
    static const int dataBits[] = {5, 6, 7, 8, 8, 8, 8, 9};
    const uint32_t divisor = avr_regbit_get(avr, m_uart->ubrrl)
                             | uint32_t(avr_regbit_get(avr, m_uart->ubrrh)) << 8;
    const uint32_t cyclesPerBit = (divisor + 1) * (avr_regbit_get(avr, m_uart->u2x) ? 8 : 16);
    m_uartBaud = double(Microcontroller::frequency) / cyclesPerBit;
    const int data
            = dataBits[avr_regbit_get(avr, m_uart->ucsz) | avr_regbit_get(avr, m_uart->ucsz2) << 2];
    const int parity = (avr->data[m_uart->r_ucsrc] >> 4 & 3) ? 1 : 0;
    const int stop = 1 + avr_regbit_get(avr, m_uart->usbs);
    m_uart->cycles_per_byte = cyclesPerBit * uint32_t(1 + data + parity + stop);
}

void SerialBridge::writeOutput()
{
    while (!m_output.empty()) {
        const ssize_t written = ::write(m_fd, m_output.data(), m_output.size());
        // The descriptor does not block, so a full terminal ends the loop here and the rest stays
        // queued for the next pump.
        if (written <= 0)
            return;
        m_output.erase(0, size_t(written));
    }
}

// What comes at a speed other than the UART's is noise to it: a pseudo-terminal passes
// bytes at any speed, a real line does not.
void SerialBridge::readInput()
{
    uint8_t buffer[256];
    ssize_t count;
    while (m_input.size() < inputLimit && (count = ::read(m_fd, buffer, sizeof buffer)) > 0) {
        if (atUartSpeed())
            m_input.insert(m_input.end(), buffer, buffer + count);
    }
}

// The two ends of a pseudo-terminal share their settings: the master sees the speed that
// the terminal set.
bool SerialBridge::atUartSpeed() const
{
    termios settings{};
    if (!m_uart || ::tcgetattr(m_fd, &settings) != 0)
        return true;
    const double line = baudOf(::cfgetospeed(&settings));
    return std::abs(line - m_uartBaud) <= speedTolerance * line;
}

void SerialBridge::feedUart()
{
    avr_irq_t *input = uartIrq(m_mcu.avr(), UART_IRQ_INPUT);
    // Raising the IRQ can run receiverFull before it returns, so the flag is tested again for each
    // byte; otherwise bytes would be pushed into a full receiver.
    while (m_receiverReady && !m_input.empty()) {
        const uint8_t byte = m_input.front();
        m_input.pop_front();
        ++m_received;
        avr_raise_irq(input, byte);
    }
}

bool SerialBridge::transmitting() const
{
    return m_uart && avr_regbit_get(m_mcu.avr(), m_uart->udrc.enable);
}

// A firmware that leaves the bytes where they are is not hurried: only one that takes them,
// and for a while after the last one, in which it answers them.
bool SerialBridge::receiving() const
{
    const avr_cycle_count_t now = m_mcu.cycle();
    if (m_bytesWaiting)
        return now - std::max(m_lastTaken, m_waitingSince) < stallCycles;
    return m_taken && now - m_lastTaken < answerCycles;
}

void SerialBridge::followTaking()
{
    if (!m_uart)
        return;
    // simavr defines its queue's functions for itself only: an empty one reads where it writes.
    const uint16_t readCursor = m_uart->input.read;
    const bool waiting = !m_input.empty() || readCursor != m_uart->input.write;
    if (readCursor != m_readCursor) {
        m_lastTaken = m_mcu.cycle();
        m_taken = true;
    }
    if (waiting && !m_bytesWaiting)
        m_waitingSince = m_mcu.cycle();
    m_bytesWaiting = waiting;
    m_readCursor = readCursor;
}

int SerialBridge::takeSent()
{
    // Reading also resets the count, so each call answers for the time since the one before.
    const int sent = m_sent;
    m_sent = 0;
    return sent;
}

int SerialBridge::takeReceived()
{
    const int received = m_received;
    m_received = 0;
    return received;
}
