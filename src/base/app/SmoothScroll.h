#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The smooth scrolling of the palette: a turn of the wheel sets the speed (in wheel
// steps), which holds for a moment and then decays tick by tick until it is too slow to
// see.
class SmoothScroll : public QObject
{
    Q_OBJECT

public:
    // Scrolls by `units` scroll units (negative: up).
    using Scroll = std::function<void(float units)>;

    explicit SmoothScroll(Scroll scroll);

    // A turn of the wheel by `steps` steps, which scrolls at once and then on.
    void turn(int steps);
    // One tick of the scrolling; the timer calls it every 20 ms.
    void tick();
    bool isActive() const { return m_timer.isActive(); }

private:
    Scroll m_scroll;
    QTimer m_timer;
    float m_velocity = 0;
    int m_elapsed = 0;
};
