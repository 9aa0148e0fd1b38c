#pragma once

// The arithmetic of an axis, kept apart from drawing so that it can be checked with plain
// numbers: where a value lands on the screen, which value a label step stands for, and
// how many labels to leave out so that the rest do not overlap.

#include <cstddef>
#include <vector>

namespace plot
{

/// The pixel coordinate of `value` on an axis that runs from `min` (at `pixelAtMin`) to
/// `max` (at `pixelAtMax`). A vertical axis passes its bottom edge as `pixelAtMin`. An
/// axis without extent (min == max) puts every value in the middle.
double ValueToPixel(double value, double min, double max, double pixelAtMin, double pixelAtMax);

/// The axis value of label step `step` of `count` labels spread evenly from `min` to `max`
/// (both ends included). With fewer than two labels the only label is at `min`.
double LabelValue(std::size_t step, std::size_t count, double min, double max);

/// The smallest stride k such that drawing every k-th label (steps 0, k, 2k, ...) leaves at
/// least `minGap` pixels between neighbours. `centres` and `sizes` are the labels' centre
/// coordinates along the axis and their extents along it, one per label step.
std::size_t LabelStride(const std::vector<double>& centres, const std::vector<double>& sizes, double minGap);

/// Round label values from `min` to `max`: every multiple inside the range of the smallest
/// step of 1, 2, 2.5 or 5 times a power of ten that gives at most `maxCount` labels (at least
/// 2). Empty for a range without extent or with a bound that is not finite.
std::vector<double> NiceTicks(double min, double max, std::size_t maxCount);

/// A calendar step of a time axis: whole years, months or days.
struct CalendarStep
{
    enum Unit
    {
        Days,
        Months,
        Years,
    };
    Unit unit = Days;
    int count = 1;
};

/// The smallest whole calendar step (1, 2, 7 or 14 days; 1, 2, 3 or 6 months; 1, 2, 5, 10,
/// 20, 25, 50, 100 ... years) that puts at most `maxCount` labels (at least 2) on a span of
/// `days` days.
CalendarStep NiceCalendarStep(double days, std::size_t maxCount);

} // namespace plot
