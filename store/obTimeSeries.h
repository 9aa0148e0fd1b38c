#pragma once

#include <cstddef>
#include <limits>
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
    /// The key of the registry entry this series was computed for; empty when it has none.
    const std::string& key() const { return key_; }
    void set_key(const std::string& key) { key_ = key; }
    /// Largest distance in days between two consecutive points that are still joined by a
    /// line; points further apart start a new line. Unbounded unless the maker sets it.
    double max_gap() const { return max_gap_; }
    void set_max_gap(double days) { max_gap_ = days; }
    std::size_t size() const { return points_.size(); }
    /// Copies the point at `index` into `out`; false, with `out` untouched, past the end.
    bool point(std::size_t index, obPoint& out) const;
    const_iterator begin() const { return points_.begin(); }
    const_iterator end() const { return points_.end(); }

    void reserve(std::size_t count) { points_.reserve(count); }
    void append(const obPoint& point) { points_.push_back(point); }
    /// The line does not run on from the last appended point to the next one, whatever the
    /// distance. Ignored while the series is empty or when already marked there.
    void mark_break();
    /// The indices i, in increasing order, of the points whose line does not run on to
    /// point i + 1, as marked; gaps wider than max_gap break the line as well.
    const std::vector<std::size_t>& breaks() const { return breaks_; }

    /// The running average over `window_days` calendar days, named after this series with
    /// "-RAVG-" and the window. Empty for a window that is not above 0. Its line breaks
    /// exactly where the average is missing (the window is not covered well enough).
    std::unique_ptr<obTimeSeries> running_average(double window_days) const;

private:
    std::string name_;
    std::string key_;
    double max_gap_ = std::numeric_limits<double>::infinity();
    std::vector<obPoint> points_;
    std::vector<std::size_t> breaks_;
};
