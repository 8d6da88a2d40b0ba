#pragma once

#include <QString>

#include <utility>

// The marks of an axis of the plot: round numbers, 1, 2 or 5 times a power of ten apart.
struct AxisTicks
{
    double first = 0;
    double step = 1;
    int count = 0;
    // The digits after the decimal point that the marks need.
    int decimals = 0;

    // The value of the mark with this index, without the error that adding up steps gives.
    double value(int index) const;
};

// The marks between low and high, at most `most` of them (at least one).
AxisTicks axisTicks(double low, double high, int most);
// The range that a value axis shows for values from low to high: widened to whole marks,
// never empty.
std::pair<double, double> valueAxisRange(std::pair<double, double> values, int most);
// A mark's label; very large values in exponent form, so that labels stay short.
QString tickText(double value, int decimals);
