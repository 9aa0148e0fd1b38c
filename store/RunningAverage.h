#pragma once

#include "obTimeSeries.h"

#include <deque>

/// The points of the last `window` calendar days up to the newest point, with their sum kept
/// up to date as points come and go.
class RunningAverage
{
public:
    explicit RunningAverage(double window) : window_(window) {}
    virtual ~RunningAverage() = default;

    /// Takes in the next point (points come in non-decreasing x).
    void add(const obPoint& point);
    /// The mean of the window when its points cover more than 90 % of it; false otherwise.
    bool value(double& out) const;
    /// Where the current mean belongs: the oldest point's x plus half the whole days covered.
    double centre() const;

private:
    double window_;
    std::deque<obPoint> points_;
    double span_ = 0.0;
    double sum_ = 0.0;
};
