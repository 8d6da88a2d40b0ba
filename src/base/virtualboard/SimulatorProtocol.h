#pragma once

#include <cstdint>

// The protocol between the program and the simulator (zolvex-simulator), which both include
// so that the two sides cannot drift apart. Plain C++: the simulator is built without Qt.

// The simulator's command line, each option followed by its value:
//   zolvex-simulator --mcu atmega328p --firmware sketch.ino.hex [--serial-fd 3]
//                    [--bootloader optiboot_atmega328.hex]
namespace SimulatorOption {
// The microcontroller to simulate, as the toolchain names it ("atmega328p").
constexpr char mcu[] = "--mcu";
// The Intel HEX file to put in the flash.
constexpr char firmware[] = "--firmware";
// The master side of the pseudo-terminal of UART 0, inherited from the program; without it
// the serial line goes nowhere.
constexpr char serialFd[] = "--serial-fd";
// An Intel HEX file put over the firmware at the end of the flash, where the board starts
// (as a real board's fuses make it): the boot section's bootloader, which takes uploads
// over the serial line. With it, the firmware file is the board's flash: what an upload
// wrote is written back to it when the uploader lets go of the serial line.
constexpr char bootloader[] = "--bootloader";
} // namespace SimulatorOption

// What the simulator tells the program on its standard output: one JSON object a line, told
// apart by "event".
//   ready   the firmware is in the flash: "mcu", "pins" (how many), "analog_first",
//           "analog_inputs", "pwm" (the pins with hardware PWM)
//   error   it cannot be run: "message"; the simulator ends. When the firmware file is
//           refused, also "problem" (one of Problem below) and "line" (from 1; 0 when the
//           file as a whole is at fault)
//   frame   what happened since the last frame: "time_us" since the reset, "state"
//           ("running" or "halted"), "tx" and "rx" (bytes), "pins" (per pin, the fields of a
//           PinReading in its field order), "steppers" (steps)
//   halted  the firmware stopped for good: "crashed" (true or false), "reason"
//   paused  the firmware is held, at a stop address or when asked: "pc" (a byte address
//           in the flash)
//   memory  the answer to a read or a flash read: "tag" as the read gave it, "ranges" (per
//           range asked for, its address and its bytes as hexadecimal text)
namespace SimulatorReport {

namespace Event {
constexpr char ready[] = "ready";
constexpr char error[] = "error";
constexpr char frame[] = "frame";
constexpr char halted[] = "halted";
constexpr char paused[] = "paused";
constexpr char memory[] = "memory";
} // namespace Event

namespace Key {
constexpr char event[] = "event";
constexpr char mcu[] = "mcu";
constexpr char pins[] = "pins";
constexpr char analogFirst[] = "analog_first";
constexpr char analogInputs[] = "analog_inputs";
constexpr char pwm[] = "pwm";
constexpr char message[] = "message";
constexpr char problem[] = "problem";
constexpr char line[] = "line";
constexpr char timeUs[] = "time_us";
constexpr char state[] = "state";
constexpr char sent[] = "tx";
constexpr char received[] = "rx";
constexpr char steppers[] = "steppers";
constexpr char crashed[] = "crashed";
constexpr char reason[] = "reason";
constexpr char pc[] = "pc";
constexpr char tag[] = "tag";
constexpr char ranges[] = "ranges";
} // namespace Key

// The values of a frame's "state".
namespace State {
constexpr char running[] = "running";
constexpr char halted[] = "halted";
} // namespace State

// What is wrong with a firmware file that the simulator refuses.
namespace Problem {
// It cannot be opened or read.
constexpr char unreadable[] = "unreadable";
// A line is not an Intel HEX record of a kind the toolchain writes.
constexpr char notRecord[] = "not_record";
// A record says it holds more or fewer bytes than its line does.
constexpr char length[] = "length";
constexpr char checksum[] = "checksum";
// A record puts bytes beyond the end of the flash.
constexpr char beyondFlash[] = "beyond_flash";
// The file ends without its end record: it was cut short.
constexpr char noEnd[] = "no_end";
} // namespace Problem

} // namespace SimulatorReport

// What the program asks of the simulator on its standard input: one command a line, its
// numbers after its name, separated by blanks.
namespace SimulatorCommand {
// Starts the firmware, once the wiring and the inputs below are set.
constexpr char run[] = "run";
// Presses the reset button.
constexpr char reset[] = "reset";
// "level <pin> <0|1>": a switch on a digital input.
constexpr char level[] = "level";
// "levels <pin> <µs> <0|1> [<µs> <0|1>]…": the levels of a digital input over the next
// moments, each from its time on, counted in simulated time from the command's arrival and
// rising; the last one stays. The contacts of a button bounce so, and the firmware sees each
// change at its exact time, however fast the program sends. A later command for the pin
// drops what is still due.
constexpr char levels[] = "levels";
// "analog <input> <0..1023>": the voltage on analog input A<input>, as analogRead reads it.
constexpr char analog[] = "analog";
// "sonar <trigger> <echo>": a sonar on two pins.
constexpr char sonar[] = "sonar";
// "distance <trigger> <cm>": what the sonar on that trigger pin sees.
constexpr char distance[] = "distance";
// "stepper <p1> <p2> <p3> <p4>": a stepper motor whose steps are counted.
constexpr char stepper[] = "stepper";

// To debug the firmware:

// Holds the firmware where it is and reports where.
constexpr char pause[] = "pause";
// Lets a held firmware run on, at least one instruction, in step with the wall clock.
constexpr char resume[] = "resume";
// "stop <address>…" adds flash addresses at which the firmware is held.
constexpr char stop[] = "stop";
// Forgets every stop address.
constexpr char clearStops[] = "stops-clear";
// "read <tag> <address> <length>…" asks for ranges of the data memory.
constexpr char read[] = "read";
// "read-flash <tag> <address> <length>…" asks for ranges of the flash, in bytes.
constexpr char readFlash[] = "read-flash";
} // namespace SimulatorCommand

// What one pin did over a stretch of simulated time, as the simulator measures it.
struct PinReading
{
    enum Mode { Input = 0, PullUp = 1, Output = 2 };
    // A frame gives a pin as an array of its fields in this order.
    enum Field {
        LevelField,
        ModeField,
        DutyField,
        PulseField,
        PeriodField,
        ChangedField,
        FieldCount
    };

    int level = 0;
    Mode mode = Input;
    // Share of the time high, in thousandths; for a hardware PWM output, its set duty.
    int dutyPermille = 0;
    // The last high pulse and the time between its rising edge and the one before, while
    // pulses keep coming; 0 otherwise.
    int pulseUs = 0;
    int periodUs = 0;
    // When the level last changed, in µs since the reset; 0 when it has not.
    int64_t changedUs = 0;

    bool isInput() const { return mode != Output; }
};
