#include "SmoothScroll.h"

#include <cmath>

namespace {

// The weight of a new wheel turn in the speed, the part of the speed lost per tick once
// the hold time (ms) is over, scroll units per wheel step, the tick.
constexpr float smoothing = 0.15f;
constexpr float damping = 0.25f;
constexpr int holdTime = 80;
constexpr float stepFactor = 1.5f;
constexpr int tickInterval = 20;

} // namespace

SmoothScroll::SmoothScroll(Scroll scroll)
    : m_scroll(std::move(scroll))
{
    m_timer.setInterval(tickInterval);
    connect(&m_timer, &QTimer::timeout, this, &SmoothScroll::tick);
}

void SmoothScroll::turn(int steps)
{
    m_elapsed = 0;
    if (!m_timer.isActive())
        m_timer.start();
    m_velocity = smoothing * steps + (1 - smoothing) * m_velocity;
    tick();
}

void SmoothScroll::tick()
{
    const float units = stepFactor * m_velocity;
    m_scroll(units);
    m_elapsed += tickInterval;
    if (m_elapsed <= holdTime)
        return;
    m_velocity *= 1 - damping;
    if (std::abs(units) < 0.1f)
        m_timer.stop();
}
