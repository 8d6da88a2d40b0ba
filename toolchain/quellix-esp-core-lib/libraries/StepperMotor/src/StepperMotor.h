#pragma once

#include <Arduino.h>

// A four-wire stepper motor (such as a 28BYJ-48 on a ULN2003 board, wired
// IN1..IN4 to the four pins in order), driven in full steps with two coils on.
class StepperMotor
{
public:
    static const int kMaxSpeed = 1000; // steps per second

    StepperMotor();

    void InitPins(int pin1, int pin2, int pin3, int pin4);

    // Turns by |steps| steps, backwards when steps is negative, at |speed|
    // steps per second (at most kMaxSpeed), and returns when done.
    // A speed of 0 does not move. The coils are switched off afterwards.
    void run(int steps, int speed);

    // Turns two motors at the same time, each by its own steps and speed,
    // and returns when both are done.
    static void runPair(StepperMotor &first, StepperMotor &second, int steps1, int steps2,
                        int speed1, int speed2);

private:
    struct Move
    {
        StepperMotor *motor;
        long stepsLeft;
        int8_t direction;
        unsigned long intervalUs;
        unsigned long lastStepUs;
    };

    static Move makeMove(StepperMotor &motor, int steps, int speed);
    static bool advance(Move &move, unsigned long nowUs);
    void step(int8_t direction);
    void release();

    int pins[4];
    uint8_t phase;
    bool initialized;
};
