#include "RunningAverage.h"

#include <cstdint>

void RunningAverage::add(const obPoint& point)
{
    points_.push_back(point);
    sum_ += point.y;
    // The emptiness check matters only for a window below 0, which would evict the newest
    // point as well.
    while (!points_.empty() && point.x - points_.front().x > window_)
    {
        sum_ -= points_.front().y;
        points_.pop_front();
    }
    span_ = points_.empty() ? 0.0 : points_.back().x - points_.front().x;
}

bool RunningAverage::value(double& out) const
{
    if (points_.empty() || !(span_ / window_ > 0.9))
    {
        return false;
    }
    out = sum_ / static_cast<double>(points_.size());
    return true;
}

double RunningAverage::centre() const
{
    if (points_.empty())
    {
        return 0.0;
    }
    const auto days = static_cast<std::int32_t>(points_.back().x - points_.front().x);
    return points_.front().x + days / 2.0;
}
