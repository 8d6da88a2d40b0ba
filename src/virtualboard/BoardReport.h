#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QVector>

// What one pin did over the last frame, as the simulator measured it.
struct PinState
{
    enum Mode { Input = 0, PullUp = 1, Output = 2 };

    int level = 0;
    Mode mode = Input;
    // Share of the time high, in thousandths; for a hardware PWM output, its set duty.
    int dutyPermille = 0;
    // The last high pulse and the time from the rising edge before it, while pulses come.
    int pulseUs = 0;
    int periodUs = 0;
    // When the level last changed, in µs since the board's reset; 0 if it has not.
    qint64 changedUs = 0;

    bool isInput() const { return mode != Output; }
};

// One frame of the simulator's report, about thirty a second: the time since the reset,
// whether the firmware still runs, the serial traffic, every pin and every stepper.
struct BoardReport
{
    qint64 timeUs = 0;
    bool halted = false;
    int sent = 0;
    int received = 0;
    QVector<PinState> pins;
    QVector<qint64> steppers;

    static BoardReport fromJson(const QJsonObject &frame);
    // The pin's state; a pin the report does not have is an idle input.
    PinState pin(int number) const;
};

Q_DECLARE_METATYPE(BoardReport)
