#pragma once

#include "SimulatorProtocol.h"

#include <QJsonObject>
#include <QMetaType>
#include <QVector>

// One frame of the simulator's report, about thirty a second: the time since the reset,
// whether the firmware still runs, the serial traffic, every pin and every stepper.
struct BoardReport
{
    qint64 timeUs = 0;
    bool halted = false;
    int sent = 0;
    int received = 0;
    QVector<PinReading> pins;
    QVector<qint64> steppers;

    static BoardReport fromJson(const QJsonObject &frame);
    // The pin's reading; a pin the report does not have is an idle input.
    PinReading pin(int number) const;
};

Q_DECLARE_METATYPE(BoardReport)
