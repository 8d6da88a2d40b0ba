/*
 * Computes the sizes and keeps one shared set of them, at scale 1 until set() replaces it.
 */
#include "ScaleFactors.h"

#include <algorithm>

namespace {

ScaleFactors &instance()
{
    static ScaleFactors factors(1.0, 0);
    return factors;
}

} // namespace

// At scale 1, a screen 5000 wide gives S 2, P 714 and T 50.
ScaleFactors::ScaleFactors(double interfaceScale, int screenWidth)
    : s(interfaceScale)
    , S(interfaceScale * std::max(1.0, screenWidth / 2500.0))
    , P(int(std::max(360, screenWidth / 7) * interfaceScale))
    , T(int(50 * interfaceScale))
{}

void ScaleFactors::set(const ScaleFactors &factors)
{
    instance() = factors;
}

const ScaleFactors &ScaleFactors::current()
{
    return instance();
}
