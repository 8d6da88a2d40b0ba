#include "StepperMotor.h"

namespace {

// Coil pattern of each full step, one bit per pin: two neighbouring coils
// on at a time give the full torque.
const uint8_t kPhases[4] = {0b0011, 0b0110, 0b1100, 0b1001};

} // namespace

StepperMotor::StepperMotor()
    : pins{0, 0, 0, 0}
    , phase(0)
    , initialized(false)
{}

void StepperMotor::InitPins(int pin1, int pin2, int pin3, int pin4)
{
    pins[0] = pin1;
    pins[1] = pin2;
    pins[2] = pin3;
    pins[3] = pin4;
    for (int pin : pins)
        pinMode(pin, OUTPUT);
    initialized = true;
    release();
}

void StepperMotor::run(int steps, int speed)
{
    runPair(*this, *this, steps, 0, speed, 0);
}

void StepperMotor::runPair(StepperMotor &first, StepperMotor &second, int steps1, int steps2,
                           int speed1, int speed2)
{
    Move moves[2] = {makeMove(first, steps1, speed1), makeMove(second, steps2, speed2)};
    // Each motor keeps its own rhythm; the first step of each comes at once.
    const unsigned long startUs = micros();
    for (Move &move : moves)
        move.lastStepUs = startUs - move.intervalUs;
    bool moving = true;
    while (moving) {
        const unsigned long nowUs = micros();
        moving = false;
        for (Move &move : moves)
            moving |= advance(move, nowUs);
    }
    first.release();
    second.release();
}

StepperMotor::Move StepperMotor::makeMove(StepperMotor &motor, int steps, int speed)
{
    Move move;
    move.motor = &motor;
    const long absSpeed = min(labs(speed), long(kMaxSpeed));
    move.stepsLeft = (motor.initialized && absSpeed > 0) ? labs(steps) : 0;
    move.direction = steps < 0 ? -1 : 1;
    move.intervalUs = absSpeed > 0 ? 1000000UL / absSpeed : 0;
    move.lastStepUs = 0;
    return move;
}

// Makes the move's next step when it is due; returns whether steps are left.
bool StepperMotor::advance(Move &move, unsigned long nowUs)
{
    if (move.stepsLeft == 0)
        return false;
    if (nowUs - move.lastStepUs >= move.intervalUs) {
        move.motor->step(move.direction);
        move.lastStepUs += move.intervalUs;
        --move.stepsLeft;
    }
    return move.stepsLeft > 0;
}

void StepperMotor::step(int8_t direction)
{
    phase = (phase + 4 + direction) % 4;
    for (uint8_t i = 0; i < 4; ++i)
        digitalWrite(pins[i], (kPhases[phase] >> i) & 1 ? HIGH : LOW);
}

void StepperMotor::release()
{
    if (!initialized)
        return;
    for (int pin : pins)
        digitalWrite(pin, LOW);
}
