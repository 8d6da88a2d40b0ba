#include "VirtualBoard.h"

#include "SimulatorProcess.h"
#include "SimulatorProtocol.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

#ifdef Q_OS_WIN
const char simulatorProgram[] = "zolvex-simulator.exe";
#else
const char simulatorProgram[] = "zolvex-simulator";
#endif
// A sketch is a few kilobytes; the wiring is not looked for in anything bigger.
constexpr qint64 largestSketch = 1 << 20;
// A debug build's line table is some hundred kilobytes.
constexpr qint64 largestTable = 16 << 20;
// The simulator takes lines of up to 4 096 characters: stop addresses go in groups.
constexpr int stopsPerLine = 256;
// A frame of the biggest board is a few kilobytes.
constexpr int longestReport = 1 << 20;
// Reports come about thirty times a second; a second without one is not a slow frame.
constexpr int longestSilenceMs = 1000;
// What the sonar sees until the user moves it.
constexpr int defaultDistanceCm = 100;
// What a board holds before its first upload: sei; rjmp .-2 at address 0. A chip with an
// erased flash would run through it into its bootloader at odd places.
const char factoryFlash[] = ":040000007894FFCF22\n:00000001FF\n";

// The bootloader of each chip, below the program's folder, as the Arduino core's
// boards.txt names them.
struct Bootloader
{
    const char *mcu;
    const char *path;
};
const Bootloader bootloaders[] = {
        {"atmega328p", "bootloaders/optiboot/optiboot_atmega328.hex"},
        {"atmega2560", "bootloaders/stk500v2/stk500boot_v2_mega2560.hex"},
};

// What the simulator finds wrong with a firmware file, in the user's language; %1 is the
// line it is on.
struct Refusal
{
    const char *problem;
    const char *text;
};
const Refusal refusals[] = {
        {SimulatorReport::Problem::unreadable,
         QT_TRANSLATE_NOOP("VirtualBoard", "файл прошивки не читается")},
        {SimulatorReport::Problem::notRecord,
         QT_TRANSLATE_NOOP("VirtualBoard", "строка %1 файла прошивки — не запись Intel HEX")},
        {SimulatorReport::Problem::length,
         QT_TRANSLATE_NOOP(
                 "VirtualBoard",
                 "в строке %1 файла прошивки не столько байтов, сколько указано в записи")},
        {SimulatorReport::Problem::checksum,
         QT_TRANSLATE_NOOP("VirtualBoard",
                           "в строке %1 файла прошивки неверная контрольная сумма")},
        {SimulatorReport::Problem::beyondFlash,
         QT_TRANSLATE_NOOP("VirtualBoard",
                           "строка %1 файла прошивки пишет за конец флеш-памяти платы")},
        {SimulatorReport::Problem::noEnd,
         QT_TRANSLATE_NOOP("VirtualBoard", "файл прошивки оборван: в нём нет записи конца файла")},
};

QByteArray fileText(const QString &path, qint64 largest)
{
    QFile file(path);
    if (path.isEmpty() || file.size() > largest || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QByteArray command(const char *name, std::initializer_list<int> arguments)
{
    QByteArray line(name);
    for (const int argument : arguments)
        line += ' ' + QByteArray::number(argument);
    return line + '\n';
}

} // namespace

VirtualBoard::VirtualBoard(const QString &appFolderPath, QObject *parent)
    : QObject(parent)
    , m_appFolderPath(appFolderPath)
    , m_handOver(new FirmwareHandOver(m_folder.path(), this))
    , m_bounce(QRandomGenerator::system()->generate())
{
    connect(m_handOver, &FirmwareHandOver::offered, this, &VirtualBoard::take);
    connect(m_handOver, &FirmwareHandOver::portAsked, this, &VirtualBoard::prepareUpload);
    m_silence.setSingleShot(true);
    m_silence.setInterval(longestSilenceMs);
    connect(&m_silence, &QTimer::timeout, this, &VirtualBoard::unresponsive);
}

VirtualBoard::~VirtualBoard()
{
    endSimulator();
}

int VirtualBoard::distance(int triggerPin) const
{
    return m_distances.value(triggerPin, defaultDistanceCm);
}

void VirtualBoard::powerOn()
{
    if (hasFirmware())
        launch();
}

void VirtualBoard::powerOff()
{
    if (m_state == State::Off)
        return;
    endSimulator();
    emit stopped();
}

void VirtualBoard::reset()
{
    if (m_state == State::Running || m_state == State::Halted) {
        send(command(SimulatorCommand::reset, {}));
        m_state = State::Running;
        emit restarted();
    } else if (m_state == State::Off) {
        powerOn();
    }
}

void VirtualBoard::setLevel(int pin, bool high)
{
    m_levels.insert(pin, high);
    send(command(SimulatorCommand::level, {pin, high ? 1 : 0}));
}

void VirtualBoard::bounceTo(int pin, bool high)
{
    m_levels.insert(pin, high);
    QByteArray line = SimulatorCommand::levels + (' ' + QByteArray::number(pin));
    for (const ContactBounce::Change &change : m_bounce.towards(high))
        line += ' ' + QByteArray::number(change.afterUs) + (change.high ? " 1" : " 0");
    send(line + '\n');
}

void VirtualBoard::setAnalog(int input, int value)
{
    m_analog.insert(input, value);
    send(command(SimulatorCommand::analog, {input, value}));
}

void VirtualBoard::setDistance(int triggerPin, int cm)
{
    m_distances.insert(triggerPin, cm);
    send(command(SimulatorCommand::distance, {triggerPin, cm}));
}

// The firmware goes into the board's own flash: the toolchain may build another one into
// the same file before the board is started again.
void VirtualBoard::take(const FirmwareOffer &offer)
{
    const QString received = flashPath() + QStringLiteral(".received");
    QFile::remove(received);
    if (!m_folder.isValid() || !QFile::copy(offer.firmware, received)) {
        refuseOffer(tr("прошивка %1 не читается").arg(offer.firmware));
        return;
    }
    // A simulator with a bootloader writes the flash back: it ends before the flash changes.
    endSimulator();
    QFile::remove(flashPath());
    QFile::rename(received, flashPath());
    m_offer = offer;
    m_bootloader = false;
    m_wiring = BoardWiring::fromSketch(QString::fromUtf8(fileText(offer.sketch, largestSketch)));
    readDebugListings(offer);
    m_stops.clear();
    if (isDebugBuild())
        emit debugFirmwareTaken();
    launch();
}

// The board starts in its bootloader with the program it holds, and with the wiring of the
// sketch to come; the toolchain gets its port once it runs. A board of another chip is
// another board: it comes with nothing in its flash.
void VirtualBoard::prepareUpload(const FirmwareOffer &offer)
{
    const bool otherChip = offer.mcu != m_offer.mcu;
    if (!m_folder.isValid()) {
        refuseOffer(tr("нет папки для её флеш-памяти"));
        return;
    }
    if (bootloaderPath(offer.mcu).isEmpty()) {
        refuseOffer(tr("у неё нет загрузчика для микроконтроллера %1").arg(offer.mcu));
        return;
    }
    endSimulator();
    if ((otherChip || !QFile::exists(flashPath())) && !writeFactoryFlash()) {
        refuseOffer(tr("её флеш-память не записывается"));
        return;
    }
    m_offer = offer;
    m_bootloader = true;
    m_wiring = BoardWiring::fromSketch(QString::fromUtf8(fileText(offer.sketch, largestSketch)));
    readDebugListings(offer);
    m_stops.clear();
    launch();
}

void VirtualBoard::refuseOffer(const QString &reason)
{
    m_handOver->refuse(reason);
    emit failed(tr("Виртуальная плата не может принять программу: %1").arg(reason));
}

bool VirtualBoard::writeFactoryFlash() const
{
    QFile flash(flashPath());
    return flash.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && flash.write(factoryFlash) == qint64(sizeof factoryFlash - 1);
}

// Empty for a chip without one.
QString VirtualBoard::bootloaderPath(const QString &mcu) const
{
    for (const Bootloader &bootloader : bootloaders) {
        if (mcu == QLatin1String(bootloader.mcu))
            return QDir(m_appFolderPath).filePath(QLatin1String(bootloader.path));
    }
    return QString();
}

// The listings are read at once: the toolchain may write the next build's over them.
void VirtualBoard::readDebugListings(const FirmwareOffer &offer)
{
    m_debugListings = {fileText(offer.lines, largestTable),
                       fileText(offer.symbols, largestTable),
                       QFileInfo(offer.sketch).fileName()};
}

void VirtualBoard::setStops(const QList<quint32> &addresses)
{
    m_stops = addresses;
    send(stopCommands());
}

void VirtualBoard::pause()
{
    send(QByteArray(SimulatorCommand::pause) + '\n');
}

void VirtualBoard::resume()
{
    send(QByteArray(SimulatorCommand::resume) + '\n');
}

void VirtualBoard::readMemory(int tag, const QList<QPair<quint32, int>> &ranges)
{
    send(readCommand(SimulatorCommand::read, tag, ranges));
}

void VirtualBoard::readFlash(int tag, const QList<QPair<quint32, int>> &ranges)
{
    send(readCommand(SimulatorCommand::readFlash, tag, ranges));
}

QByteArray
VirtualBoard::readCommand(const char *name, int tag, const QList<QPair<quint32, int>> &ranges)
{
    QByteArray line = name + (' ' + QByteArray::number(tag));
    for (const auto &range : ranges)
        line += ' ' + QByteArray::number(range.first) + ' ' + QByteArray::number(range.second);
    return line + '\n';
}

QByteArray VirtualBoard::stopCommands() const
{
    QByteArray commands = QByteArray(SimulatorCommand::clearStops) + '\n';
    for (int first = 0; first < m_stops.size(); first += stopsPerLine) {
        QByteArray line = SimulatorCommand::stop;
        for (const quint32 address : m_stops.mid(first, stopsPerLine))
            line += ' ' + QByteArray::number(address);
        commands += line + '\n';
    }
    return commands;
}

void VirtualBoard::launch()
{
    endSimulator();
    m_process = new SimulatorProcess(m_line.boardSide(), this);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &VirtualBoard::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        qDebug() << "simulator:" << m_process->readAllStandardError();
    });
    connect(m_process,
            QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
            this,
            &VirtualBoard::simulatorEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            simulatorFailedToStart();
    });
    m_output.clear();
    m_state = State::Starting;
    QStringList arguments{QLatin1String(SimulatorOption::mcu),
                          m_offer.mcu,
                          QLatin1String(SimulatorOption::firmware),
                          flashPath()};
    if (m_line.isOpen())
        arguments << QLatin1String(SimulatorOption::serialFd)
                  << QString::number(SimulatorProcess::serialDescriptor);
    if (m_bootloader)
        arguments << QLatin1String(SimulatorOption::bootloader) << bootloaderPath(m_offer.mcu);
    m_process->setWorkingDirectory(m_folder.path());
    m_process->start(QDir(m_appFolderPath).filePath(QLatin1String(simulatorProgram)), arguments);
    send(setUpCommands());
}

// The simulator has written back what an upload put in the flash as the uploader let go of
// the port, so it is killed at once; the process object goes when it has noticed.
void VirtualBoard::endSimulator()
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    m_process->endTree();
    m_process->deleteLater();
    m_process = nullptr;
    m_silence.stop();
    m_state = State::Off;
}

void VirtualBoard::send(const QByteArray &command)
{
    if (m_process && m_state != State::Off)
        m_process->write(command);
}

QByteArray VirtualBoard::setUpCommands() const
{
    QByteArray commands;
    for (const Device &sonar : m_wiring.devices(Device::Sonar)) {
        commands += command(SimulatorCommand::sonar, {sonar.pins.at(0), sonar.pins.at(1)});
        commands += command(SimulatorCommand::distance,
                            {sonar.pins.at(0), distance(sonar.pins.at(0))});
    }
    for (const Device &stepper : m_wiring.devices(Device::Stepper)) {
        const QVector<int> &p = stepper.pins;
        commands += command(SimulatorCommand::stepper, {p.at(0), p.at(1), p.at(2), p.at(3)});
    }
    for (auto level = m_levels.cbegin(); level != m_levels.cend(); ++level)
        commands += command(SimulatorCommand::level, {level.key(), level.value() ? 1 : 0});
    for (auto input = m_analog.cbegin(); input != m_analog.cend(); ++input)
        commands += command(SimulatorCommand::analog, {input.key(), input.value()});
    // A new simulator has no stops to clear.
    if (!m_stops.isEmpty())
        commands += stopCommands();
    return commands + command(SimulatorCommand::run, {});
}

void VirtualBoard::readOutput()
{
    m_output += m_process->readAllStandardOutput();
    // The lines are taken where they lie, and only the unfinished one is kept: a burst of
    // reports costs what it holds, not its square.
    int start = 0;
    for (int end; (end = m_output.indexOf('\n', start)) >= 0; start = end + 1) {
        handle(QJsonDocument::fromJson(m_output.mid(start, end - start)).object());
        if (!m_process)
            return;
    }
    m_output.remove(0, start);
    // A line longer than any report is no report: what came of it so far goes.
    if (m_output.size() > longestReport)
        m_output.clear();
}

void VirtualBoard::handle(const QJsonObject &event)
{
    using namespace SimulatorReport;
    const QString kind = event.value(QLatin1String(Key::event)).toString();
    if (kind == QLatin1String(Event::frame)) {
        m_silence.start();
        emit reported(BoardReport::fromJson(event));
    } else if (kind == QLatin1String(Event::ready)) {
        m_pins = BoardPins::fromJson(event);
        m_state = State::Running;
        m_silence.start();
        if (m_bootloader)
            m_handOver->answerPort(m_line.device());
        else
            m_handOver->accept();
        emit started();
        emit restarted();
    } else if (kind == QLatin1String(Event::halted)) {
        m_state = State::Halted;
        emit halted(event.value(QLatin1String(Key::crashed)).toBool(),
                    event.value(QLatin1String(Key::reason)).toString());
    } else if (kind == QLatin1String(Event::paused)) {
        emit paused(quint32(event.value(QLatin1String(Key::pc)).toDouble()));
    } else if (kind == QLatin1String(Event::memory)) {
        emit memoryRead(event.value(QLatin1String(Key::tag)).toInt(), memoryRanges(event));
    } else if (kind == QLatin1String(Event::error)) {
        m_handOver->refuse(event.value(QLatin1String(Key::message)).toString());
        stopWith(tr("Виртуальная плата не может запустить программу: %1").arg(refusal(event)));
    }
}

VirtualBoard::MemoryRanges VirtualBoard::memoryRanges(const QJsonObject &event)
{
    MemoryRanges ranges;
    const QJsonArray listed = event.value(QLatin1String(SimulatorReport::Key::ranges)).toArray();
    for (const QJsonValue &range : listed) {
        const QJsonArray fields = range.toArray();
        ranges.append({quint32(fields.at(0).toDouble()),
                       QByteArray::fromHex(fields.at(1).toString().toLatin1())});
    }
    return ranges;
}

// The simulator names what it finds wrong with a firmware file; anything else it says as is.
QString VirtualBoard::refusal(const QJsonObject &error) const
{
    using namespace SimulatorReport;
    const QString problem = error.value(QLatin1String(Key::problem)).toString();
    for (const Refusal &known : refusals) {
        if (problem == QLatin1String(known.problem)) {
            const QString text = tr(known.text);
            const int line = error.value(QLatin1String(Key::line)).toInt();
            return text.contains(QLatin1String("%1")) ? text.arg(line) : text;
        }
    }
    return error.value(QLatin1String(Key::message)).toString();
}

void VirtualBoard::simulatorEnded(int exitCode)
{
    qDebug() << "simulator ended by itself with" << exitCode;
    m_handOver->refuse(QStringLiteral("the simulator ended"));
    stopWith(tr("Виртуальная плата неожиданно остановилась (код %1).").arg(exitCode));
}

void VirtualBoard::simulatorFailedToStart()
{
    const QString missing = QDir::toNativeSeparators(m_process->missingProgram());
    m_handOver->refuse(QStringLiteral("the simulator cannot be started"));
    stopWith(tr("Не удается запустить виртуальную плату: не найден %1").arg(missing));
}

void VirtualBoard::stopWith(const QString &message)
{
    endSimulator();
    emit stopped();
    emit failed(message);
}

QString VirtualBoard::flashPath() const
{
    return m_folder.filePath(QStringLiteral("flash.hex"));
}
