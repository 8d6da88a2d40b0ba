#pragma once

#include <cstdint>
#include <deque>
#include <string>

class Microcontroller;
struct avr_irq_t;
struct avr_uart_t;

// UART 0 on the master side of a pseudo-terminal, whose other side the terminal opens like
// a port. Like the USB chip of a board, it passes bytes only while someone has the port
// open; what the firmware sends meanwhile is lost. Like a real line, it passes the
// terminal's bytes to the firmware only when the port is set to the UART's speed.
class SerialBridge
{
public:
    SerialBridge(Microcontroller &mcu, int lineFd);
    ~SerialBridge();
    SerialBridge(const SerialBridge &) = delete;
    SerialBridge &operator=(const SerialBridge &) = delete;

    enum class ReaderChange { None, Opened, Closed };

    int fd() const { return m_fd; }
    bool readerConnected() const { return m_connected; }
    // Looks whether a reader opened or closed the port since the last look.
    ReaderChange readerChange();
    // Sends what the firmware wrote, takes what the reader wrote and feeds it to the UART
    // as fast as its receive buffer allows.
    void pump();
    // The firmware has bytes waiting to go out: it asks for the interrupt that sends the
    // next one.
    bool transmitting() const;
    // Bytes from the reader wait for the firmware, which takes them, or it took some a
    // moment ago and may be answering.
    bool receiving() const;
    // The bytes sent and received since the last call, for the board's TX and RX lights.
    int takeSent();
    int takeReceived();

private:
    static void byteSent(avr_irq_t *irq, uint32_t value, void *param);
    static void receiverReady(avr_irq_t *irq, uint32_t value, void *param);
    static void receiverFull(avr_irq_t *irq, uint32_t value, void *param);
    bool hungUp() const;
    void keepPace();
    void writeOutput();
    void readInput();
    bool atUartSpeed() const;
    void feedUart();
    void followTaking();

    Microcontroller &m_mcu;
    int m_fd;
    avr_uart_t *m_uart = nullptr;
    bool m_connected = false;
    bool m_receiverReady = true;
    double m_uartBaud = 0;
    std::string m_output;
    std::deque<uint8_t> m_input;
    bool m_bytesWaiting = false;
    uint16_t m_readCursor = 0;
    bool m_taken = false;
    uint64_t m_lastTaken = 0;
    uint64_t m_waitingSince = 0;
    int m_sent = 0;
    int m_received = 0;
};
