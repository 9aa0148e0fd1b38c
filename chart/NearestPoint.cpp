/*
 * Squared pixel distances are compared, so a root is taken just once, at the end. One running best
 * is shared by the series, so a close hit in one shortens the scan of the next. Where the x order
 * holds, the scan runs right and then left from the pointer; otherwise each point is considered.
 */
#include "NearestPoint.h"

#include "obTimeSeries.h"

#include <algorithm>
#include <cmath>

namespace
{

bool InIncreasingX(const obTimeSeries& series)
{
    return std::is_sorted(series.begin(), series.end(),
                          [](const obPoint& a, const obPoint& b) { return a.x < b.x; });
}

} // namespace

NearestHit FindNearestPoint(const std::vector<const obTimeSeries*>& series, double x, double y, double xScale,
                            double yScale, double low, double high, double maxDistance)
{
    NearestHit best;
    // Starting from the limit makes it inclusive: with maxDistance 10, a point 6 pixels across and
    // 8 up gives 100 <= 100 and is a hit.
    double bestSquared = maxDistance * maxDistance;
    auto consider = [&](std::size_t s, std::size_t i, const obPoint& point) {
        if (point.x < low || point.x > high)
            return;
        double dx = (point.x - x) * xScale, dy = (point.y - y) * yScale;
        double squared = dx * dx + dy * dy;
        // On a tie the point considered later wins, so a later series beats an earlier one.
        if (squared <= bestSquared)
        {
            bestSquared = squared;
            best = NearestHit{true, s, i, 0};
        }
    };
    for (std::size_t s = 0; s < series.size(); ++s)
    {
        const obTimeSeries& one = *series[s];
        auto begin = one.begin(), end = one.end();
        if (!InIncreasingX(one))
        {
            for (auto point = begin; point != end; ++point)
                consider(s, static_cast<std::size_t>(point - begin), *point);
            continue;
        }
        auto split = std::lower_bound(begin, end, x, [](const obPoint& point, double at) { return point.x < at; });
        for (auto point = split; point != end; ++point)
        {
            double dx = (point->x - x) * xScale;
            // From here on x only moves further away, so no later point can win. The test is
            // strict because consider still accepts a distance equal to the best.
            if (dx * dx > bestSquared)
                break;
            consider(s, static_cast<std::size_t>(point - begin), *point);
        }
        for (auto point = split; point != begin;)
        {
            --point;
            double dx = (x - point->x) * xScale;
            if (dx * dx > bestSquared)
                break;
            consider(s, static_cast<std::size_t>(point - begin), *point);
        }
    }
    if (best.found)
        best.distance = std::sqrt(bestSquared);
    return best;
}
