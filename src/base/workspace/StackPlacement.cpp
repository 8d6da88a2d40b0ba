/*
 * Works out positions from rectangles alone and moves nothing itself. One function lays sizes out
 * in rows, left to right. The other collects the spots around each taken area, sorts them by
 * distance from the wanted place and returns the first free one.
 */
#include "StackPlacement.h"

#include <algorithm>
#include <vector>

namespace {

// Each way out of one taken area, on a straight line from where the stack is wanted.
void addWaysOut(std::vector<QPoint> &candidates, const QRect &wanted, const QRect &area)
{
    // QRect's right() is left + width - 1, so adding 1 gives the first free column: an area at 10
    // with width 20 has right() 29, and the spot starts at 30.
    candidates.emplace_back(area.right() + 1, wanted.y());
    candidates.emplace_back(area.left() - wanted.width(), wanted.y());
    candidates.emplace_back(wanted.x(), area.bottom() + 1);
    candidates.emplace_back(wanted.x(), area.top() - wanted.height());
}

qint64 distance(const QPoint &a, const QPoint &b)
{
    const qint64 dx = a.x() - b.x();
    const qint64 dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

} // namespace

QList<QPoint> StackPlacement::rows(const QList<QSize> &sizes, int rowRight)
{
    QList<QPoint> corners;
    int x = arrangeGap;
    int y = arrangeGap;
    int rowBottom = arrangeGap;
    for (const QSize &size : sizes) {
        // The first test keeps a stack wider than the row at the start of its row instead of
        // leaving an empty row above it.
        if (x > arrangeGap && x + size.width() > rowRight) {
            x = arrangeGap;
            y = rowBottom + arrangeGap;
        }
        corners.append(QPoint(x, y));
        x += std::max(arrangePitch, size.width() + arrangeGap);
        rowBottom = std::max(rowBottom, y + size.height());
    }
    return corners;
}

QPoint StackPlacement::clearSpot(const QRect &wanted, const QList<QRect> &taken)
{
    QList<QRect> kept;
    for (const QRect &area : taken)
        kept.append(
                area.adjusted(-pasteClearance, -pasteClearance, pasteClearance, pasteClearance));
    std::vector<QPoint> candidates{wanted.topLeft()};
    int lowest = wanted.y();
    for (const QRect &area : kept) {
        addWaysOut(candidates, wanted, area);
        lowest = std::max(lowest, area.bottom() + 1);
    }
    const QPoint origin = wanted.topLeft();
    // `wanted` itself has distance 0 and so is tried first; of spots equally far, the one added
    // earlier wins.
    std::stable_sort(candidates.begin(), candidates.end(), [&origin](QPoint a, QPoint b) {
        return distance(a, origin) < distance(b, origin);
    });
    const auto fits = [&](const QPoint &corner) {
        // A spot past the edge is allowed only when it is no farther out than `wanted` already
        // was.
        if ((corner.x() < 0 && corner.x() < origin.x())
            || (corner.y() < 0 && corner.y() < origin.y()))
            return false;
        const QRect placed(corner, wanted.size());
        return std::none_of(kept.begin(), kept.end(), [&placed](const QRect &area) {
            return area.intersects(placed);
        });
    };
    const auto found = std::find_if(candidates.begin(), candidates.end(), fits);
    // Below everything there is always room.
    return found != candidates.end() ? *found : QPoint(origin.x(), lowest);
}
