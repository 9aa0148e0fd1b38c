/*
 * Maps values to pixels and chooses label positions that fit. The tick and calendar functions try
 * steps from small to large and return the first that keeps within the label limit, so the order
 * of the candidates is what makes the result the smallest. LabelStride works the same way on
 * labels already measured.
 */
#include "AxisScale.h"

#include <algorithm>
#include <cmath>

namespace plot
{

double ValueToPixel(double value, double min, double max, double pixelAtMin, double pixelAtMax)
{
    if (max == min)
        return (pixelAtMin + pixelAtMax) / 2;
    // The pixel difference carries the direction: on an axis from pixel 200 up to 100, the value 5
    // of 0 to 10 lands on 150.
    return pixelAtMin + (value - min) * (pixelAtMax - pixelAtMin) / (max - min);
}

double LabelValue(std::size_t step, std::size_t count, double min, double max)
{
    if (count < 2)
        return min;
    return min + static_cast<double>(step) * (max - min) / static_cast<double>(count - 1);
}

namespace
{

bool FitsWithStride(const std::vector<double>& centres, const std::vector<double>& sizes, std::size_t count,
                    double minGap, std::size_t stride)
{
    for (std::size_t step = stride; step < count; step += stride)
    {
        std::size_t previous = step - stride;
        double room = std::fabs(centres[step] - centres[previous]);
        // Labels are centred, so half of each counts: sizes 40 and 20 with a gap of 5 need 35
        // pixels between centres.
        if (room < (sizes[step] + sizes[previous]) / 2 + minGap)
            return false;
    }
    return true;
}

} // namespace

std::size_t LabelStride(const std::vector<double>& centres, const std::vector<double>& sizes, double minGap)
{
    std::size_t count = centres.size() < sizes.size() ? centres.size() : sizes.size();
    for (std::size_t stride = 1; stride < count; ++stride)
    {
        if (FitsWithStride(centres, sizes, count, minGap, stride))
            return stride;
    }
    // When no stride fits, `count` leaves label 0 alone. Without labels the result is 1, so a loop
    // stepping by it still advances.
    return count > 0 ? count : 1;
}

std::vector<double> NiceTicks(double min, double max, std::size_t maxCount)
{
    std::vector<double> ticks;
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min))
        return ticks;
    maxCount = std::max<std::size_t>(2, maxCount);
    const double rough = (max - min) / static_cast<double>(maxCount);
    // The search starts a decade below the rough step. For 0 to 10 with 5 labels the rough step is
    // 2 and the power 0.1; step 2 would give 6 labels, so 2.5 is taken.
    double power = std::pow(10.0, std::floor(std::log10(rough)) - 1);
    for (;; power *= 10)
        for (double factor : {1.0, 2.0, 2.5, 5.0})
        {
            const double step = factor * power;
            // The tolerance keeps a bound that is itself a multiple: 0.3 / 0.1 comes out just
            // under 3, and a bare floor would lose that label.
            const double first = std::ceil(min / step - 1e-9);
            const double last = std::floor(max / step + 1e-9);
            if (last - first + 1 > static_cast<double>(maxCount))
                continue;
            for (double k = first; k <= last; ++k)
                // Zero comes out as 0, not as -0 or a rounding crumb.
                ticks.push_back(std::fabs(k) < 0.5 ? 0.0 : k * step);
            return ticks;
        }
}

CalendarStep NiceCalendarStep(double days, std::size_t maxCount)
{
    maxCount = std::max<std::size_t>(2, maxCount);
    // A span holding n whole steps can carry n + 1 labels, hence one less here. With 30 days and 6
    // labels the room is 5: steps of 1 and 2 days give 30 and 15, 7 days gives 4 and is chosen.
    const double room = static_cast<double>(maxCount - 1);
    for (int count : {1, 2, 7, 14})
        if (std::floor(days / count) <= room)
            return CalendarStep{CalendarStep::Days, count};
    const double months = days / 30.436875;
    for (int count : {1, 2, 3, 6})
        if (std::floor(months / count) <= room)
            return CalendarStep{CalendarStep::Months, count};
    const double years = days / 365.2425;
    for (double power = 1;; power *= 10)
        for (double factor : {1.0, 2.0, 5.0})
        {
            // 25 years sit between 20 and 50, as people count decades and centuries.
            for (double step : {factor * power, factor == 2.0 && power >= 10 ? 2.5 * power : 0.0})
                if (step >= 1 && std::floor(years / step) <= room)
                    return CalendarStep{CalendarStep::Years, static_cast<int>(step)};
        }
}

} // namespace plot
