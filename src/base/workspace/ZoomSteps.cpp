#include "ZoomSteps.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A zoom this near a step is on it: what a touchpad leaves just beside one is not
// another stop before it.
constexpr double onStep = 0.005;

double up(double zoom)
{
    const auto next = std::find_if(ZoomSteps::all.begin(),
                                   ZoomSteps::all.end(),
                                   [zoom](double step) { return step > zoom + onStep; });
    return next == ZoomSteps::all.end() ? ZoomSteps::largest : *next;
}

double down(double zoom)
{
    const auto next = std::find_if(ZoomSteps::all.rbegin(),
                                   ZoomSteps::all.rend(),
                                   [zoom](double step) { return step < zoom - onStep; });
    return next == ZoomSteps::all.rend() ? ZoomSteps::smallest : *next;
}

} // namespace

double ZoomSteps::stepped(double zoom, int steps)
{
    for (int i = 0; i < std::abs(steps); ++i)
        zoom = steps > 0 ? up(zoom) : down(zoom);
    return zoom;
}
