#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

/// One observation: x the Julian day number, y the value.
struct obPoint
{
    double x = 0.0;
    double y = 0.0;
};

/// A named series of points in the order they were appended (never sorted).
class obTimeSeries
{
public:
    using const_iterator = std::vector<obPoint>::const_iterator;

    explicit obTimeSeries(const std::string& name) : name_(name) {}
    virtual ~obTimeSeries() = default;

    std::string name() const { return name_; }
    std::size_t size() const { return points_.size(); }
    /// Copies the point at `index` into `out`; false, with `out` untouched, past the end.
    bool point(std::size_t index, obPoint& out) const;
    const_iterator begin() const { return points_.begin(); }
    const_iterator end() const { return points_.end(); }

    void reserve(std::size_t count) { points_.reserve(count); }
    void append(const obPoint& point) { points_.push_back(point); }

    /// The running average over `window_days` calendar days, named after this series with
    /// "-RAVG-" and the window. Empty for a window that is not above 0.
    std::unique_ptr<obTimeSeries> running_average(double window_days) const;

private:
    std::string name_;
    std::vector<obPoint> points_;
};
