/*
 * Turns numbers into colours along a fixed range. The two factories choose the range from the
 * finite values they are given, and At blends between end colours within it. Both keep the high
 * end above the low one, which At relies on when it divides.
 */
#include "ColourScale.h"

#include <algorithm>
#include <cmath>

namespace
{

// Diverging: dark blue, white, dark red; sequential: pale yellow to dark blue-green.
constexpr Rgb kCold{0.129, 0.400, 0.675};
constexpr Rgb kMiddle{0.969, 0.969, 0.969};
constexpr Rgb kWarm{0.698, 0.094, 0.169};
constexpr Rgb kShort{1.000, 0.969, 0.737};
constexpr Rgb kLong{0.031, 0.271, 0.353};

Rgb Mix(const Rgb& from, const Rgb& to, double t)
{
    return Rgb{from.red + (to.red - from.red) * t, from.green + (to.green - from.green) * t,
               from.blue + (to.blue - from.blue) * t};
}

/// The smallest of 1, 2, 2.5, 5 times a power of ten that is not below `value` (above 0).
double RoundUp(double value)
{
    // For 0.37 the power is 0.1, and the first step that reaches the value is 5, giving 0.5. The
    // tiny tolerance keeps a value that is already round from being pushed up a step by rounding
    // error.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (step * power >= value * (1.0 - 1e-12))
            return step * power;
    return 10.0 * power;
}

} // namespace

ColourScale ColourScale::Diverging(const std::vector<double>& values)
{
    double largest = 0.0;
    for (double value : values)
        if (std::isfinite(value))
            largest = std::max(largest, std::fabs(value));
    ColourScale scale;
    scale.diverging_ = true;
    // With no finite value, or only zeros, RoundUp would take the logarithm of zero.
    scale.high_ = largest > 0.0 ? RoundUp(largest) : 1.0;
    scale.low_ = -scale.high_;
    return scale;
}

ColourScale ColourScale::Sequential(const std::vector<double>& values)
{
    ColourScale scale;
    bool any = false;
    for (double value : values)
    {
        if (!std::isfinite(value))
            continue;
        scale.low_ = any ? std::min(scale.low_, value) : value;
        scale.high_ = any ? std::max(scale.high_, value) : value;
        any = true;
    }
    if (!any)
    {
        scale.low_ = 0.0;
        scale.high_ = 1.0;
    }
    else if (scale.high_ <= scale.low_)
        scale.high_ = scale.low_ + 1.0;
    return scale;
}

Rgb ColourScale::At(double value) const
{
    if (!std::isfinite(value))
        return kMiddle;
    const double t = std::clamp((value - low_) / (high_ - low_), 0.0, 1.0);
    if (!diverging_)
        return Mix(kShort, kLong, t);
    // Each half is stretched to 0 to 1: t = 0.75 lies halfway from white to red.
    return t < 0.5 ? Mix(kCold, kMiddle, t * 2.0) : Mix(kMiddle, kWarm, t * 2.0 - 1.0);
}

Rgb PlainDotColour()
{
    return Rgb{0.800, 0.200, 0.100};
}
