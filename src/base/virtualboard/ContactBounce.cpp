#include "ContactBounce.h"

ContactBounce::ContactBounce(quint32 seed)
    : m_random(seed)
{}

// The time between the first change and the last is shared out at random among the gaps
// between the changes, each getting at least the closest spacing.
QVector<ContactBounce::Change> ContactBounce::towards(bool high)
{
    const int changes = fewestChanges + 2 * m_random.bounded((mostChanges - fewestChanges) / 2 + 1);
    const int totalUs = shortestUs + m_random.bounded(longestUs - shortestUs + 1);
    const int gaps = changes - 1;
    QVector<int> weights;
    int weightSum = 0;
    for (int gap = 0; gap < gaps; ++gap) {
        weights.append(1 + m_random.bounded(100));
        weightSum += weights.constLast();
    }
    const int sharedUs = totalUs - gaps * closestUs;
    QVector<Change> bounce{{0, high}};
    int afterUs = 0;
    int weightSoFar = 0;
    for (int gap = 0; gap < gaps; ++gap) {
        weightSoFar += weights.at(gap);
        // Counted from the start, so that the rounding never adds up: the last one is at
        // the total exactly.
        afterUs = (gap + 1) * closestUs + sharedUs * weightSoFar / weightSum;
        bounce.append({afterUs, gap % 2 == 0 ? !high : high});
    }
    return bounce;
}
