#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// A program folder whose "zolvex-simulator" stands in for the simulator: it prints the
// events it is given, may write to the serial line and end, and records how it was started
// and what it read. While the object lives, the stand-in finds its script through the
// environment.
class StandInSimulator
{
public:
    // Lays the stand-in out in `programFolder`.
    explicit StandInSimulator(const QString &programFolder);
    ~StandInSimulator();
    StandInSimulator(const StandInSimulator &) = delete;
    StandInSimulator &operator=(const StandInSimulator &) = delete;

    QString folder() const { return m_folder; }

    // What the next runs do.
    StandInSimulator &print(const QJsonObject &event);
    StandInSimulator &writeSerial(const QByteArray &text);
    StandInSimulator &exitWith(int code);
    void install();

    // Every start so far: "pid", "arguments", "serial_is_terminal".
    QList<QJsonObject> runs() const;
    qint64 lastPid() const;
    // The command lines a run has read so far.
    QStringList commands(qint64 pid) const;

    static QJsonObject ready(const QString &mcu = QStringLiteral("atmega328p"));
    // A frame in which the given pins are high outputs and the rest are low inputs.
    static QJsonObject frame(qint64 timeUs, const QList<int> &highPins, int pins = 20);

private:
    QString filePath(const QString &name) const;

    QString m_folder;
    QJsonObject m_script;
    QByteArray m_previousVariable;
};
