#pragma once

#include <QString>
#include <QVector>

// A device the program drives through one of our libraries, and the pins it is on.
struct Device
{
    enum Kind { Servo, Motor, Stepper, Sonar };

    Kind kind;
    // The object's name in the sketch.
    QString name;
    // In the order of the set-up call: the servo's pin; the motor's forward and backward
    // pins; the stepper's four coils; the sonar's trigger and echo pins.
    QVector<int> pins;
    // Its place among the devices of its kind, in the order of the sketch.
    int ordinal = 0;
};

// What is wired to the virtual board, read from the sketch: every servo, DC motor, stepper
// motor and sonar object with the pins of its set-up call. An object whose pins are not
// plain numbers, or that is never set up, is not wired.
class BoardWiring
{
public:
    static BoardWiring fromSketch(const QString &sketch);

    const QVector<Device> &devices() const { return m_devices; }
    QVector<Device> devices(Device::Kind kind) const;

private:
    QVector<Device> m_devices;
};
