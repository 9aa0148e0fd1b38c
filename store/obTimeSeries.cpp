#include "obTimeSeries.h"

#include "RunningAverage.h"

#include <sstream>

bool obTimeSeries::point(std::size_t index, obPoint& out) const
{
    if (index >= points_.size())
    {
        return false;
    }
    out = points_[index];
    return true;
}

std::unique_ptr<obTimeSeries> obTimeSeries::running_average(double window_days) const
{
    std::ostringstream name;
    name << name_ << "-RAVG-" << window_days;
    auto average = std::make_unique<obTimeSeries>(name.str());
    average->set_key(key_);
    average->set_max_gap(max_gap_);
    // A window of 0 or below covers nothing (and NaN compares false), so no point would
    // ever qualify; skip the walk.
    if (!(window_days > 0))
    {
        return average;
    }
    RunningAverage window(window_days);
    for (const obPoint& point : points_)
    {
        window.add(point);
        double value = 0.0;
        if (window.value(value))
        {
            average->append(obPoint{window.centre(), value});
        }
    }
    return average;
}
