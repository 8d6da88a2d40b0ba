#pragma once

#include "BoardFolder.h"
#include "BoardPins.h"
#include "BoardReport.h"
#include "BoardWiring.h"
#include "ContactBounce.h"
#include "FirmwareHandOver.h"
#include "VirtualSerialLine.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <memory>

class SimulatorProcess;

// What a debug build brings beside its firmware: its line table and its symbols as
// binutils printed them, and the name of the sketch it was built from.
struct DebugListings
{
    QByteArray lines;
    QByteArray symbols;
    QString sketchName;
};

// The virtual board: runs the firmware in its flash on the simulator beside the executable,
// one simulator process per start, ended with the board. Uploads reach it as they reach a
// board on USB: the toolchain asks for its serial port, the board starts with the
// bootloader of its chip, and avrdude writes the flash through it; the simulator keeps what
// was written in the board's flash file, so the board keeps its program across resets,
// restarts and uploads of nothing. A debug build is handed over instead, since the debugger
// needs its tables and its stops set before its first instruction: it runs without a
// bootloader. The board passes on what the simulator reports and the inputs the user sets,
// which stay as set across restarts and new firmware. Failures are reported, not shown: the
// board's window tells the user.
class VirtualBoard : public QObject
{
    Q_OBJECT

public:
    enum class State { Off, Starting, Running, Halted };

    explicit VirtualBoard(const QString &appFolderPath, QObject *parent = nullptr);
    ~VirtualBoard() override;

    QString serialDevice() const { return m_line.device(); }
    QString handOverAddress() const { return m_handOver->address(); }
    State state() const { return m_state; }
    bool hasFirmware() const { return !m_offer.mcu.isEmpty(); }
    QString boardName() const { return m_offer.board; }
    // Valid once the board has started.
    const BoardPins &pins() const { return m_pins; }
    const BoardWiring &wiring() const { return m_wiring; }
    bool level(int pin) const { return m_levels.value(pin); }
    int analog(int input) const { return m_analog.value(input); }
    int distance(int triggerPin) const;

    // A debug build's listings, read when it was handed over; empty for any other firmware.
    const DebugListings &debugListings() const { return m_debugListings; }
    bool isDebugBuild() const { return !m_debugListings.lines.isEmpty(); }
    // Ranges of the data memory: where each one begins, and its bytes.
    using MemoryRanges = QList<QPair<quint32, QByteArray>>;

public slots:
    // Starts the firmware in the flash from its beginning.
    void powerOn();
    void powerOff();
    void reset();
    void setLevel(int pin, bool high);
    // The same through the contacts of a push button, which bounce before they settle.
    void bounceTo(int pin, bool high);
    void setAnalog(int input, int value);
    void setDistance(int triggerPin, int cm);
    // Debugging: the flash addresses at which the firmware is held (kept for the next start
    // and reset), holding it now, and letting it run on.
    void setStops(const QList<quint32> &addresses);
    void pause();
    void resume();
    // Asks for ranges of the data memory (address and length each); memoryRead answers
    // with `tag`.
    void readMemory(int tag, const QList<QPair<quint32, int>> &ranges);
    // The same for ranges of the flash, in bytes; memoryRead answers.
    void readFlash(int tag, const QList<QPair<quint32, int>> &ranges);

signals:
    // A firmware runs from its start; pins(), wiring() and boardName() describe it.
    void started();
    // The firmware runs again from its start: started, or reset by the user. (Opening the
    // serial line resets it too; whoever opens it knows that.)
    void restarted();
    void reported(const BoardReport &report);
    // The firmware stopped for good (a crash, or sleep with interrupts off).
    void halted(bool crashed, const QString &reason);
    // The running simulator has reported nothing for a while: it is stopped or hangs. Its
    // next report shows that it answers again.
    void unresponsive();
    void stopped();
    void failed(const QString &message);
    // A debug build came: whoever debugs sets its stops before it starts.
    void debugFirmwareTaken();
    // The firmware is held with its program counter at `pc`.
    void paused(quint32 pc);
    void memoryRead(int tag, const MemoryRanges &ranges);

private:
    void take(const FirmwareOffer &offer);
    void prepareUpload(const FirmwareOffer &offer);
    // Tells the toolchain that the board is not there for it.
    void refuseOffer(const QString &reason);
    bool writeFactoryFlash() const;
    QString bootloaderPath(const QString &mcu) const;
    void launch();
    void endSimulator();
    void send(const QByteArray &command);
    QByteArray setUpCommands() const;
    QByteArray stopCommands() const;
    static QByteArray
    readCommand(const char *name, int tag, const QList<QPair<quint32, int>> &ranges);
    void readDebugListings(const FirmwareOffer &offer);
    static MemoryRanges memoryRanges(const QJsonObject &event);
    void readOutput();
    void handle(const QJsonObject &event);
    QString refusal(const QJsonObject &error) const;
    void simulatorEnded(int exitCode);
    void simulatorFailedToStart();
    void stopWith(const QString &message);
    QString flashPath() const;

    QString m_appFolderPath;
    BoardFolder m_folder;
    VirtualSerialLine m_line;
    FirmwareHandOver *m_handOver;
    QPointer<SimulatorProcess> m_process;
    QByteArray m_output;
    State m_state = State::Off;
    FirmwareOffer m_offer;
    // The board starts in its bootloader, which takes uploads.
    bool m_bootloader = false;
    BoardPins m_pins;
    BoardWiring m_wiring;
    QMap<int, bool> m_levels;
    ContactBounce m_bounce;
    QMap<int, int> m_analog;
    QMap<int, int> m_distances;
    DebugListings m_debugListings;
    QList<quint32> m_stops;
    QTimer m_silence;
};
