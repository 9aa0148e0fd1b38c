#include "AxisScale.h"

#include <cmath>

namespace plot
{

double ValueToPixel(double value, double min, double max, double pixelAtMin, double pixelAtMax)
{
    if (max == min)
        return (pixelAtMin + pixelAtMax) / 2;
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
    return count > 0 ? count : 1;
}

} // namespace plot
