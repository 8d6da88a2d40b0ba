#pragma once

#include <QRandomGenerator>
#include <QVector>

// The contacts of a push button as they close or open: before the level settles it
// changes back and forth a few times over a few milliseconds, at random, as the contacts of
// a real button do.
class ContactBounce
{
public:
    // A level from this many microseconds on.
    struct Change
    {
        int afterUs;
        bool high;

        bool operator==(const Change &other) const
        {
            return afterUs == other.afterUs && high == other.high;
        }
    };

    // Changes from the first to the settled one; an odd count ends on the new level.
    static constexpr int fewestChanges = 3;
    static constexpr int mostChanges = 7;
    // From the first change to the last.
    static constexpr int shortestUs = 1000;
    static constexpr int longestUs = 5000;
    // Each level holds this long at least, so that a firmware can see every change.
    static constexpr int closestUs = 50;

    explicit ContactBounce(quint32 seed);

    // The changes that take a pin from the other level to `high`: the first one at once.
    QVector<Change> towards(bool high);

private:
    QRandomGenerator m_random;
};
