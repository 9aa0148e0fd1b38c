/*
 * Computes zoomed and shifted windows as new spans, leaving the given one unchanged. The day
 * functions go through the local calendar and back to stored numbers, so their bounds equal those
 * made from picked dates.
 */
#include "ZoomWindow.h"

#include "JulianDay.h"

#include <ctime>

namespace zoom
{

double PixelToValue(double pixel, double min, double max, double pixelAtMin, double pixelAtMax)
{
    if (pixelAtMax == pixelAtMin)
        return min;
    return min + (pixel - pixelAtMin) * (max - min) / (pixelAtMax - pixelAtMin);
}

Span ZoomAround(const Span& window, double anchor, double factor)
{
    // Each side's distance to the anchor is scaled: 0 to 10 around 4 with factor 0.5 gives 2 to 7.
    return Span{anchor - (anchor - window.low) * factor, anchor + (window.high - anchor) * factor};
}

Span Shift(const Span& window, double delta)
{
    return Span{window.low + delta, window.high + delta};
}

namespace
{

// The stored number of local midnight at the start of the day that `julianDay` falls in.
double MidnightOf(double julianDay)
{
    std::tm local = LocalTimeOfStoredDay(julianDay);
    return JulianDayOfLocalDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// The midnight `days` whole days after the midnight `midnight`.
double DaysLater(double midnight, int days)
{
    std::tm local = LocalTimeOfStoredDay(midnight);
    // The day may run past the month's end; the C library's conversion carries it over, so 31
    // January plus 1 becomes 1 February. Adding 1.0 instead would miss midnight when the clocks
    // change.
    return JulianDayOfLocalDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday + days);
}

} // namespace

Span WholeDays(const Span& window, int minDays)
{
    Span days{MidnightOf(window.low), MidnightOf(window.high)};
    if (days.high < window.high)
        days.high = DaysLater(days.high, 1);
    // Half a day of slack absorbs truncation and the hour lost to summer time: two days of 47
    // hours measure about 1.958 and still count as two.
    if (days.high - days.low < minDays - 0.5)
        days.high = DaysLater(days.low, minDays);
    return days;
}

Span ShiftDays(const Span& window, int days)
{
    return Span{DaysLater(window.low, days), DaysLater(window.high, days)};
}

} // namespace zoom
