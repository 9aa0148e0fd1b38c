#pragma once

// Which point of which series lies nearest to the pointer, measured on the screen: the two
// axes have their own scales (days and degrees per pixel), so distances are in pixels.

#include <cstddef>
#include <vector>

class obTimeSeries;

/// The nearest point found: `series` and `index` into the list and the series searched.
struct NearestHit
{
    bool found = false;
    std::size_t series = 0;
    std::size_t index = 0;
    double distance = 0; // in pixels
};

/// The point of `series` with x in [low, high] nearest to (x, y), where one unit of x is
/// `xScale` pixels and one unit of y `yScale` pixels; none within `maxDistance` pixels
/// gives no hit. A series in increasing x (as stored) is searched by bisection on x and a
/// scan outwards that stops once x alone is too far; any other is scanned whole.
NearestHit FindNearestPoint(const std::vector<const obTimeSeries*>& series, double x, double y, double xScale,
                            double yScale, double low, double high, double maxDistance);
