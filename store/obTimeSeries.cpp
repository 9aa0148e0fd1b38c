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

void obTimeSeries::mark_break()
{
    if (points_.empty() || (!breaks_.empty() && breaks_.back() == points_.size() - 1))
    {
        return;
    }
    breaks_.push_back(points_.size() - 1);
}

std::unique_ptr<obTimeSeries> obTimeSeries::running_average(double window_days) const
{
    std::ostringstream name;
    name << name_ << "-RAVG-" << window_days;
    auto average = std::make_unique<obTimeSeries>(name.str());
    average->set_key(key_);
    // Averages follow each other at uneven steps (each sits in the middle of the whole days
    // its window covers), so a distance says nothing: the line breaks where an average is
    // missing, and only there.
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
        else
        {
            average->mark_break();
        }
    }
    return average;
}
