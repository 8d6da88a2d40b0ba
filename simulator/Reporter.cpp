/*
 * Turns each event into one line of JSON and sends it to the output at once. The small helpers
 * build JSON text from the inside out: quoted makes a string, numbers and array make lists, and
 * Line joins named members into an object. The public methods only choose the members, and every
 * line leaves through write. Names and the order of pin fields come from SimulatorReport, so both
 * sides agree on them.
 */
#include "Reporter.h"

#include "PinMap.h"

namespace {

using namespace SimulatorReport;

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

std::string array(const std::vector<std::string> &values)
{
    // The values must be JSON already; strings go through quoted first. This is what lets arrays
    // nest, as in pinList.
    std::string json = "[";
    for (size_t i = 0; i < values.size(); ++i)
        json += (i ? "," : "") + values[i];
    return json + ']';
}

template<typename T>
std::string numbers(const std::vector<T> &values)
{
    std::vector<std::string> texts;
    for (const T value : values)
        texts.push_back(std::to_string(value));
    return array(texts);
}

std::string pinFields(const PinReading &pin)
{
    // Each value is placed by its field index, so the order of the assignments does not matter and
    // a field without one is sent as 0.
    std::vector<uint64_t> fields(PinReading::FieldCount);
    fields[PinReading::LevelField] = uint64_t(pin.level);
    fields[PinReading::ModeField] = uint64_t(pin.mode);
    fields[PinReading::DutyField] = uint64_t(pin.dutyPermille);
    fields[PinReading::PulseField] = uint64_t(pin.pulseUs);
    fields[PinReading::PeriodField] = uint64_t(pin.periodUs);
    fields[PinReading::ChangedField] = uint64_t(pin.changedUs);
    return numbers(fields);
}

std::string pinList(const std::vector<PinReading> &pins)
{
    std::vector<std::string> texts;
    for (const PinReading &pin : pins)
        texts.push_back(pinFields(pin));
    return array(texts);
}

// One line of the report: its members in the order they are added, the event first.
class Line
{
public:
    // Every line passes through here, so the event is its first member.
    explicit Line(const char *event) { add(Key::event, quoted(event)); }

    Line &add(const char *key, const std::string &json)
    {
        // A length of 1 means that only the opening brace is there, so the first member gets no
        // comma. Keys are written without escaping and must not need any.
        m_text += (m_text.size() > 1 ? ",\"" : "\"") + std::string(key) + "\":" + json;
        return *this;
    }

    // The closing brace goes on a copy, which leaves the line itself open for more members.
    std::string text() const { return m_text + '}'; }

private:
    std::string m_text = "{";
};

} // namespace

Reporter::Reporter(std::FILE *out)
    : m_out(out)
{}

void Reporter::ready(const PinMap &map)
{
    // Lists the numbers of the pins that have a PWM output; for the ATmega328P these are 3, 5, 6,
    // 9, 10 and 11.
    std::vector<int> pwm;
    for (size_t pin = 0; pin < map.pins.size(); ++pin) {
        if (map.pins[pin].pwm.control)
            pwm.push_back(int(pin));
    }
    write(Line(Event::ready)
                  .add(Key::mcu, quoted(map.mcu))
                  .add(Key::pins, std::to_string(map.pins.size()))
                  .add(Key::analogFirst, std::to_string(map.firstAnalogPin))
                  .add(Key::analogInputs, std::to_string(map.analogInputs))
                  .add(Key::pwm, numbers(pwm))
                  .text());
}

void Reporter::error(const std::string &message)
{
    write(Line(Event::error).add(Key::message, quoted(message)).text());
}

void Reporter::refused(const FirmwareFile::Refusal &refusal)
{
    // Sent as the same event as error, with the kind of problem and the line as extra members, so
    // a reader that knows only the message can still use it.
    write(Line(Event::error)
                  .add(Key::message, quoted(refusal.text))
                  .add(Key::problem, quoted(refusal.kind))
                  .add(Key::line, std::to_string(refusal.line))
                  .text());
}

void Reporter::frame(const Frame &frame)
{
    write(Line(Event::frame)
                  .add(Key::timeUs, std::to_string(frame.timeUs))
                  .add(Key::state, quoted(frame.halted ? State::halted : State::running))
                  .add(Key::sent, std::to_string(frame.sent))
                  .add(Key::received, std::to_string(frame.received))
                  .add(Key::pins, pinList(frame.pins))
                  .add(Key::steppers, numbers(frame.steppers))
                  .text());
}

void Reporter::halted(bool crashed, const std::string &reason)
{
    write(Line(Event::halted)
                  .add(Key::crashed, crashed ? "true" : "false")
                  .add(Key::reason, quoted(reason))
                  .text());
}

void Reporter::paused(uint32_t pc)
{
    write(Line(Event::paused).add(Key::pc, std::to_string(pc)).text());
}

void Reporter::memory(int tag, const std::vector<Range> &ranges)
{
    std::vector<std::string> texts;
    for (const Range &range : ranges) {
        std::string hex;
        for (const uint8_t byte : range.bytes) {
            // Two digits and the terminator. The leading zero keeps two characters per byte, so
            // the bytes 0x0a and 0xff become 0aff.
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02x", byte);
            hex += digits;
        }
        // A range is a pair of address and hex text: the bytes above at address 256 give
        // [256,"0aff"].
        texts.push_back(array({std::to_string(range.address), quoted(hex)}));
    }
    write(Line(Event::memory)
                  .add(Key::tag, std::to_string(tag))
                  .add(Key::ranges, array(texts))
                  .text());
}

void Reporter::write(const std::string &line)
{
    // The line break ends the record. Without the flush, output to a pipe would wait in stdio's
    // buffer and the reader would get events late.
    std::fputs((line + '\n').c_str(), m_out);
    std::fflush(m_out);
}
