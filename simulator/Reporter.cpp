#include "Reporter.h"

#include "PinMap.h"

namespace {

std::string quoted(const std::string &text)
{
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + '"';
}

template<typename T>
std::string joined(const std::vector<T> &values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

template<typename T>
std::string list(const std::vector<T> &values)
{
    return '[' + joined(values) + ']';
}

std::string pinList(const std::vector<PinReading> &pins)
{
    std::string json = "[";
    for (size_t i = 0; i < pins.size(); ++i) {
        const PinReading &pin = pins[i];
        json += (i ? ",[" : "[")
                + joined(std::vector<uint64_t>{uint64_t(pin.level),
                                               uint64_t(pin.mode),
                                               uint64_t(pin.dutyPermille),
                                               uint64_t(pin.pulseUs),
                                               uint64_t(pin.periodUs),
                                               pin.changedUs})
                + ']';
    }
    return json + ']';
}

} // namespace

Reporter::Reporter(std::FILE *out)
    : m_out(out)
{}

void Reporter::ready(const PinMap &map)
{
    std::vector<int> pwm;
    for (size_t pin = 0; pin < map.pins.size(); ++pin) {
        if (map.pins[pin].pwm.control)
            pwm.push_back(int(pin));
    }
    write("{\"event\":\"ready\",\"mcu\":" + quoted(map.mcu)
          + ",\"pins\":" + std::to_string(map.pins.size())
          + ",\"analog_first\":" + std::to_string(map.firstAnalogPin) + ",\"analog_inputs\":"
          + std::to_string(map.analogInputs) + ",\"pwm\":" + list(pwm) + "}");
}

void Reporter::error(const std::string &message)
{
    write("{\"event\":\"error\",\"message\":" + quoted(message) + "}");
}

void Reporter::frame(const Frame &frame)
{
    write("{\"event\":\"frame\",\"time_us\":" + std::to_string(frame.timeUs)
          + ",\"state\":" + (frame.halted ? "\"halted\"" : "\"running\"")
          + ",\"tx\":" + std::to_string(frame.sent) + ",\"rx\":" + std::to_string(frame.received)
          + ",\"pins\":" + pinList(frame.pins) + ",\"steppers\":" + list(frame.steppers) + "}");
}

void Reporter::halted(bool crashed, const std::string &reason)
{
    write(std::string("{\"event\":\"halted\",\"crashed\":") + (crashed ? "true" : "false")
          + ",\"reason\":" + quoted(reason) + "}");
}

void Reporter::write(const std::string &line)
{
    std::fputs((line + '\n').c_str(), m_out);
    std::fflush(m_out);
}
