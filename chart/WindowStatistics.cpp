/*
 * Sums up each series in one pass and writes one table row for it. Points are taken in the order
 * the series holds them, so the first and last dates are the earliest and latest only when x
 * increases. The window filters single points and does not end the loop, so the extremes and the
 * mean are right in any order.
 */
#include "WindowStatistics.h"
#include "ViewEntries.h"

#include "JulianDay.h"
#include "obTimeSeries.h"

#include <cstdio>

namespace
{

std::string Number(double value)
{
    char buffer[64];
    int length = std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::string Date(double julianDay)
{
    return FormatStoredDay(julianDay, "%Y-%m-%d");
}

} // namespace

WindowStatistics StatisticsOf(const obTimeSeries& series, double low, double high)
{
    WindowStatistics statistics;
    double sum = 0;
    for (const obPoint& point : series)
    {
        if ((low > 0 && point.x < low) || (high > 0 && point.x > high))
            continue;
        // The first point inside seeds the extremes. Starting from the default 0 would report a
        // lowest value of 0 for the values 3 and 5.
        if (statistics.points == 0)
        {
            statistics.first = point.x;
            statistics.lowest = statistics.highest = point.y;
            statistics.lowestAt = statistics.highestAt = point.x;
        }
        statistics.last = point.x;
        // The strict comparison keeps the earlier of equal values: for 2, 1, 1 the date stays that
        // of the second point.
        if (point.y < statistics.lowest)
        {
            statistics.lowest = point.y;
            statistics.lowestAt = point.x;
        }
        if (point.y > statistics.highest)
        {
            statistics.highest = point.y;
            statistics.highestAt = point.x;
        }
        sum += point.y;
        ++statistics.points;
    }
    // Without this test an empty window would divide zero by zero.
    if (statistics.points > 0)
        statistics.mean = sum / static_cast<double>(statistics.points);
    return statistics;
}

std::string StatisticsTableText(const std::vector<const obTimeSeries*>& series, double low, double high)
{
    std::string text = "Series\tPoints\tFirst\tLast\tLowest\tLowest date\tMean\tHighest\tHighest date\n";
    for (const obTimeSeries* one : series)
    {
        WindowStatistics s = StatisticsOf(*one, low, high);
        text += ShownName(*one) + '\t' + std::to_string(s.points);
        // Both branches add seven cells after the name and the count, so that each row has the
        // header's nine columns.
        if (s.points > 0)
            text += '\t' + Date(s.first) + '\t' + Date(s.last) + '\t' + Number(s.lowest) + '\t' +
                    Date(s.lowestAt) + '\t' + Number(s.mean) + '\t' + Number(s.highest) + '\t' +
                    Date(s.highestAt);
        else
            text += "\t\t\t\t\t\t\t";
        text += '\n';
    }
    return text;
}
