#pragma once

// Numbers for what a chart shows: per series, over the points inside a time window.

#include <cstddef>
#include <string>
#include <vector>

class obTimeSeries;

/// The points of one series inside a time window, summed up. Without points only `points`
/// (0) means anything.
struct WindowStatistics
{
    std::size_t points = 0;
    double first = 0; // day number of the first point
    double last = 0;  // day number of the last point
    double lowest = 0;
    double lowestAt = 0; // day number of the first point with the lowest value
    double mean = 0;
    double highest = 0;
    double highestAt = 0; // day number of the first point with the highest value
};

/// The statistics of the points of `series` whose x lies in [low, high]; a bound of 0 or
/// less is open, as the chart's date limits are.
WindowStatistics StatisticsOf(const obTimeSeries& series, double low, double high);

/// A tab-separated table of `series`' statistics in [low, high], with a header line: name,
/// points, first and last date, lowest and its date, mean, highest and its date. Dates ISO
/// (YYYY-MM-DD), values with a full stop and two decimals whatever the locale, as stored
/// bytes; empty cells for a series without points there.
std::string StatisticsTableText(const std::vector<const obTimeSeries*>& series, double low, double high);
