#pragma once

// The sizes of the interface follow from the interface scale s, fixed once at start:
// S scales the side panels (larger on very wide screens), P is the palette's least width
// (it grows where a block would not fit) and T the size of a panel tab.
struct ScaleFactors
{
    ScaleFactors(double interfaceScale, int screenWidth);

    double s;
    double S;
    int P;
    int T;

    static void set(const ScaleFactors &factors);
    static const ScaleFactors &current();
};
