#include "PlotScale.h"

#include <algorithm>
#include <cmath>

namespace {

// A round step that divides `span` into at most `most` parts.
double roundStep(double span, int most)
{
    const double raw = span / std::max(1, most);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw)
            return factor * power;
    }
    return 10 * power;
}

// Whole steps in a value, forgiving the error of the division: a value that is a mark
// stays on it.
double stepsDown(double value, double step)
{
    return std::floor(value / step + 1e-9);
}

double stepsUp(double value, double step)
{
    return std::ceil(value / step - 1e-9);
}

} // namespace

double AxisTicks::value(int index) const
{
    // Adding zero turns a negative zero into zero, which is printed without a sign.
    return (std::round(first / step) + index) * step + 0.0;
}

AxisTicks axisTicks(double low, double high, int most)
{
    AxisTicks ticks;
    if (!(high > low))
        return ticks;
    ticks.step = roundStep(high - low, most);
    ticks.first = stepsUp(low, ticks.step) * ticks.step;
    ticks.count = int(stepsDown(high - ticks.first, ticks.step)) + 1;
    ticks.decimals = std::max(0, int(-std::floor(std::log10(ticks.step) + 1e-9)));
    return ticks;
}

std::pair<double, double> valueAxisRange(std::pair<double, double> values, int most)
{
    auto [low, high] = values;
    // A board prints a few decimals: smaller differences are rounding, and would make steps
    // too small to hold in a double.
    const double noise = 1e-9 * std::max({1.0, std::abs(low), std::abs(high)});
    if (!(high - low > noise)) {
        // A constant shows in the middle, with a tenth of its size (at least 1) around it.
        const double room = std::max(std::abs(low) * 0.1, 1.0);
        low -= room;
        high += room;
    }
    const double step = roundStep(high - low, most);
    return {stepsDown(low, step) * step + 0.0, stepsUp(high, step) * step + 0.0};
}

QString tickText(double value, int decimals)
{
    if (std::abs(value) >= 1e7)
        return QString::number(value, 'g', 6);
    return QString::number(value, 'f', decimals);
}
