#pragma once

#include <array>

// The zooms people know from browsers and office programs. The zoom keys and whole
// turns of the wheel go from one to the next, so that 150 % for a projector is a few
// presses away; a touchpad zooms smoothly between them.
namespace ZoomSteps {

inline constexpr std::array<double, 10> all{0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0};
inline constexpr double smallest = all.front();
inline constexpr double largest = all.back();

// The zoom `steps` steps up (positive) or down from `zoom`: from between two steps, the
// first step goes to the next one in that direction. Beyond the ends, the end.
double stepped(double zoom, int steps);

} // namespace ZoomSteps
