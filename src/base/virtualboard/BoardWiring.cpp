/*
 * Finds the devices by matching patterns in the sketch's text, without parsing it. fromSketch
 * takes the declarations in order, looks up each class in the table, then the object's first
 * set-up call, and reads its leading arguments as pins. An object that fails at one of these steps
 * is left out.
 */
#include "BoardWiring.h"

#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace {

struct Library
{
    const char *className;
    Device::Kind kind;
    const char *setUp;
    int pins;
};

// How the blocks declare and set up each kind of object.
constexpr Library libraries[] = {
        {"Servo", Device::Servo, "attach", 1},
        {"DC_Motor", Device::Motor, "initPins", 2},
        {"StepperMotor", Device::Stepper, "InitPins", 4},
        {"Ultrasonic", Device::Sonar, "initPins", 2},
};

const Library *libraryOf(const QString &className)
{
    for (const Library &library : libraries) {
        if (className == QLatin1String(library.className))
            return &library;
    }
    return nullptr;
}

// The first `count` arguments when they are plain numbers.
std::optional<QVector<int>> pinNumbers(const QString &arguments, int count)
{
    // An object without a set-up call arrives here as an empty string, which splits into one empty
    // part and fails as a number. Arguments after the first `count` are ignored.
    const QStringList parts = arguments.split(QLatin1Char(','));
    if (parts.size() < count)
        return std::nullopt;
    QVector<int> pins;
    for (int i = 0; i < count; ++i) {
        bool isNumber = false;
        const int pin = parts.at(i).trimmed().toInt(&isNumber);
        if (!isNumber || pin < 0)
            return std::nullopt;
        pins.append(pin);
    }
    return pins;
}

// The first set-up call of every object, by the object's name.
QHash<QString, QString> setUpArguments(const QString &sketch, const QString &method)
{
    static const QRegularExpression call(
            QStringLiteral("\\b([A-Za-z_]\\w*)\\s*\\.\\s*(\\w+)\\s*\\(([^()]*)\\)"));
    QHash<QString, QString> arguments;
    for (auto match = call.globalMatch(sketch); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // The first call counts even when its arguments turn out not to be numbers; a later one
        // does not replace it.
        if (found.captured(2) == method && !arguments.contains(found.captured(1)))
            arguments.insert(found.captured(1), found.captured(3));
    }
    return arguments;
}

} // namespace

BoardWiring BoardWiring::fromSketch(const QString &sketch)
{
    // Matches one name for each declaration, as in "Servo arm;", but not "Servo a, b;". A line
    // such as "return x;" matches too and is dropped because its first word is no library class.
    static const QRegularExpression declaration(
            QStringLiteral("^\\s*(\\w+)\\s+([A-Za-z_]\\w*)\\s*;"),
            QRegularExpression::MultilineOption);
    BoardWiring wiring;
    for (auto match = declaration.globalMatch(sketch); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const Library *library = libraryOf(found.captured(1));
        if (!library)
            continue;
        const QString name = found.captured(2);
        const QString arguments = setUpArguments(sketch, QLatin1String(library->setUp)).value(name);
        if (const auto pins = pinNumbers(arguments, library->pins)) {
            // Counted before the device is added, so the first of a kind gets 0; objects left out
            // use up no number.
            const int ordinal = wiring.devices(library->kind).size();
            wiring.m_devices.append({library->kind, name, *pins, ordinal});
        }
    }
    return wiring;
}

QVector<Device> BoardWiring::devices(Device::Kind kind) const
{
    QVector<Device> found;
    for (const Device &device : m_devices) {
        if (device.kind == kind)
            found.append(device);
    }
    return found;
}
