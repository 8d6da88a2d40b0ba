/*
 * Sets up a folder with a scriptable program in the simulator's place and reads back the logs it
 * leaves. Script calls such as print and exitWith only collect entries in memory; install writes
 * them to script.json, so nothing takes effect before it. The results come from runs.jsonl and one
 * command file per process id, read afresh on each call. The static helpers build event objects to
 * pass to print.
 */
#include "StandInSimulator.h"

#include "base/virtualboard/SimulatorProtocol.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

const char scriptVariable[] = "ZOLVEX_STAND_IN_SIMULATOR";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

StandInSimulator::StandInSimulator(const QString &programFolder)
    : m_folder(programFolder)
    , m_previousVariable(qgetenv(scriptVariable))
{
    // The folder must exist before the copy. The variable is process-wide, so its earlier value
    // was saved in the initialiser list. The closing install writes an empty script, replacing one
    // left in the folder.
    QDir().mkpath(m_folder);
    const QString program = filePath(QStringLiteral("zolvex-simulator"));
    QFile::copy(QStringLiteral(ZOLVEX_STAND_IN_SIMULATOR), program);
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    qputenv(scriptVariable, m_folder.toUtf8());
    install();
}

StandInSimulator::~StandInSimulator()
{
    // A null value means the variable was not set before, while an empty one means it was set to
    // nothing; each state is restored as it was.
    if (m_previousVariable.isNull())
        qunsetenv(scriptVariable);
    else
        qputenv(scriptVariable, m_previousVariable);
}

StandInSimulator &StandInSimulator::print(const QJsonObject &event)
{
    // The array is a copy, so it has to be put back after the append. Events add up in call order,
    // while a repeated writeSerial or exitWith replaces the earlier value.
    QJsonArray events = m_script.value(QLatin1String("print")).toArray();
    events.append(event);
    m_script.insert(QStringLiteral("print"), events);
    return *this;
}

StandInSimulator &StandInSimulator::writeSerial(const QByteArray &text)
{
    m_script.insert(QStringLiteral("serial"), QString::fromUtf8(text));
    return *this;
}

StandInSimulator &StandInSimulator::exitWith(int code)
{
    m_script.insert(QStringLiteral("exit"), code);
    return *this;
}

void StandInSimulator::install()
{
    QFile file(filePath(QStringLiteral("script.json")));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(m_script).toJson());
    // Clearing the script makes the next one start from nothing rather than extend this one; the
    // file keeps the installed script until the next install.
    m_script = QJsonObject();
}

QList<QJsonObject> StandInSimulator::runs() const
{
    QList<QJsonObject> runs;
    const QList<QByteArray> lines = readFile(filePath(QStringLiteral("runs.jsonl"))).split('\n');
    for (const QByteArray &line : lines) {
        if (!line.isEmpty())
            runs.append(QJsonDocument::fromJson(line).object());
    }
    return runs;
}

qint64 StandInSimulator::lastPid() const
{
    const QList<QJsonObject> started = runs();
    // JSON numbers are read as doubles, which hold a process id exactly; -1 means no run is
    // recorded.
    return started.isEmpty() ? -1
                             : qint64(started.constLast().value(QLatin1String("pid")).toDouble());
}

QStringList StandInSimulator::commands(qint64 pid) const
{
    const QString text
            = QString::fromUtf8(readFile(filePath(QStringLiteral("commands-%1.txt").arg(pid))));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QJsonObject StandInSimulator::ready(const QString &mcu)
{
    using namespace SimulatorReport;
    // Any other name gets the smaller layout. In both, the analog inputs are the last pins: 54 +
    // 16 = 70 and 14 + 6 = 20.
    const bool mega = mcu == QLatin1String("atmega2560");
    return QJsonObject{{Key::event, Event::ready},
                       {Key::mcu, mcu},
                       {Key::pins, mega ? 70 : 20},
                       {Key::analogFirst, mega ? 54 : 14},
                       {Key::analogInputs, mega ? 16 : 6},
                       {Key::pwm,
                        mega ? QJsonArray{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 44, 45, 46}
                             : QJsonArray{3, 5, 6, 9, 10, 11}}};
}

QJsonObject StandInSimulator::frame(qint64 timeUs, const QList<int> &highPins, int pins)
{
    using namespace SimulatorReport;
    QJsonArray states;
    for (int pin = 0; pin < pins; ++pin) {
        // Each pin gets six numbers in pin order: with highPins {13}, entry 13 is [1, 2, 1000, 0,
        // 0, 0] and the others are all zeros. A listed pin outside 0 to pins - 1 has no effect.
        const bool high = highPins.contains(pin);
        states.append(QJsonArray{high ? 1 : 0, high ? 2 : 0, high ? 1000 : 0, 0, 0, 0});
    }
    return QJsonObject{{Key::event, Event::frame},
                       {Key::timeUs, double(timeUs)},
                       {Key::state, State::running},
                       {Key::sent, 0},
                       {Key::received, 0},
                       {Key::pins, states},
                       {Key::steppers, QJsonArray()}};
}

QString StandInSimulator::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}
