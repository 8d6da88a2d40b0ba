#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>

// The pins of the simulated microcontroller as the simulator describes them when the
// firmware is loaded: how many there are in Arduino numbering, where the analog inputs
// begin and which pins have hardware PWM.
struct BoardPins
{
    QString mcu;
    int count = 0;
    int firstAnalog = 0;
    int analogInputs = 0;
    QSet<int> pwm;

    static BoardPins fromJson(const QJsonObject &ready);
    bool isMega() const { return mcu == QLatin1String("atmega2560"); }
    bool isAnalog(int pin) const { return pin >= firstAnalog && pin < firstAnalog + analogInputs; }
};
