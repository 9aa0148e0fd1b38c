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

} // namespace plot
