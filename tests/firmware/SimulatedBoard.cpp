/*
 * Runs a simulator process as a board on a pseudo-terminal and follows it through the JSON lines
 * it prints. The constructor starts it and blocks until it reports ready; if a step fails, the
 * port stays empty, so a test must check port() before it calls the waits or reset(). Both waits
 * poll readReports(), which keeps the latest frame and a running total of received bytes, and let
 * the event loop run in between.
 */
#include "SimulatedBoard.h"

#include "base/virtualboard/SimulatorProcess.h"
#include "base/virtualboard/SimulatorProtocol.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

constexpr int startTimeoutMs = 30000;

struct BootloaderFile
{
    const char *mcu;
    const char *path;
};

// As boards.txt of the Arduino core names them, below the run tree's bootloaders/.
const BootloaderFile bootloaderFiles[] = {
        {"atmega328p", "optiboot/optiboot_atmega328.hex"},
        {"atmega328p", "atmega/ATmegaBOOT_168_atmega328.hex"},
        {"atmega2560", "stk500v2/stk500boot_v2_mega2560.hex"},
};

// sei; rjmp .-2 at address 0: without a program in its flash, a chip runs through the
// erased flash into its bootloader at odd places.
const QByteArray waitingProgram(":040000007894FFCF22\n:00000001FF\n");

} // namespace

SimulatedBoard::SimulatedBoard(Bootloader bootloader)
{
    const BootloaderFile &file = bootloaderFiles[bootloader];
    const QString program = m_folder.filePath(QStringLiteral("waiting.hex"));
    QFile hex(program);
    if (!hex.open(QIODevice::WriteOnly) || hex.write(waitingProgram) < 0)
        return;
    // Closing flushes the program to disk before the simulator opens it.
    hex.close();
    m_process = std::make_unique<SimulatorProcess>(m_line.boardSide());
    m_process->start(QStringLiteral(ZOLVEX_RUN_DIR "/zolvex-simulator"),
                     {QLatin1String(SimulatorOption::mcu),
                      QLatin1String(file.mcu),
                      QLatin1String(SimulatorOption::firmware),
                      program,
                      QLatin1String(SimulatorOption::serialFd),
                      QString::number(SimulatorProcess::serialDescriptor),
                      QLatin1String(SimulatorOption::bootloader),
                      QStringLiteral(ZOLVEX_RUN_DIR "/bootloaders/") + QLatin1String(file.path)});
    if (!m_process->waitForStarted(startTimeoutMs))
        return;
    m_process->write(QByteArray(SimulatorCommand::run) + '\n');
    // The port is the board's only once the simulator has it: opening it earlier would not
    // reset the board into its bootloader.
    QElapsedTimer timer;
    timer.start();
    // Ends on the ready report, when the simulator ends, or after 30 s; only the first leaves a
    // port to use.
    while (!m_ready && readReports() && timer.elapsed() < startTimeoutMs)
        m_process->waitForReadyRead(100);
}

SimulatedBoard::~SimulatedBoard()
{
    if (!m_process)
        return;
    // The end of its input tells the simulator to finish; it is killed only if it is still there
    // after 30 s.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(startTimeoutMs))
        m_process->kill();
}

QString SimulatedBoard::port() const
{
    return m_ready ? m_line.device() : QString();
}

bool SimulatedBoard::readReports()
{
    // Takes whole lines only; a line that has come in part stays buffered for the next call.
    while (m_process->canReadLine()) {
        const QByteArray line = m_process->readLine();
        const QJsonObject report = QJsonDocument::fromJson(line).object();
        const QString event = report.value(QLatin1String(SimulatorReport::Key::event)).toString();
        if (event == QLatin1String(SimulatorReport::Event::ready))
            m_ready = true;
        if (event != QLatin1String(SimulatorReport::Event::frame))
            continue;
        // Each frame carries only its own count, so every frame must be added, while for the pins
        // the last one is enough.
        m_received += report.value(QLatin1String(SimulatorReport::Key::received)).toInt();
        m_lastFrame = line;
    }
    return m_process->state() == QProcess::Running;
}

bool SimulatedBoard::waitForPeriod(int pin, int periodUs, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (readReports() && timer.elapsed() < timeoutMs) {
        const QJsonArray pins = QJsonDocument::fromJson(m_lastFrame)
                                        .object()
                                        .value(QLatin1String(SimulatorReport::Key::pins))
                                        .toArray();
        const int period = pins.at(pin).toArray().at(PinReading::PeriodField).toInt();
        // For 20000 µs the tolerance is 200, so 19800 to 20200 pass. Below 100 µs the integer
        // division gives 0 and the period must match exactly. Before the first frame, or for a pin
        // it lacks, the period reads as 0 and the wait goes on.
        if (qAbs(period - periodUs) <= periodUs / 100)
            return true;
        QTest::qWait(50);
    }
    return false;
}

bool SimulatedBoard::waitForReceived(int bytes, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The total is never set back, not even by reset(), so `bytes` must include what earlier
    // uploads sent.
    while (readReports() && m_received < bytes && timer.elapsed() < timeoutMs)
        QTest::qWait(50);
    return m_received >= bytes;
}

void SimulatedBoard::reset()
{
    m_process->write(QByteArray(SimulatorCommand::reset) + '\n');
}
