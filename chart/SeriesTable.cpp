/*
 * Lays series side by side in two passes: the first writes the headings and finds the longest
 * series, the second writes that many rows. A row pairs points by index and not by date, which is
 * why each series carries its own day columns. Days go through FormatStoredDay, so the text shows
 * the date that was stored.
 */
#include "SeriesTable.h"

#include "JulianDay.h"
#include "obTimeSeries.h"

#include <algorithm>
#include <cstdio>

namespace
{

void AppendNumber(std::string& text, double value)
{
    char buffer[64];
    int length = std::snprintf(buffer, sizeof buffer, "%.3f", value);
    text.append(buffer, static_cast<std::size_t>(std::max(0, length)));
}

} // namespace

std::string SeriesTableText(const std::vector<const obTimeSeries*>& series)
{
    std::string text;
    if (series.empty())
        return text;

    std::size_t rows = 0;
    for (std::size_t s = 0; s < series.size(); ++s)
    {
        std::string name = series[s]->name();
        if (s > 0)
            text += '\t';
        text += name + "-JD\t" + name + "-YYYY-MM-DD\t" + name + "-Value";
        rows = std::max<std::size_t>(rows, series[s]->size());
    }
    text += '\n';

    for (std::size_t row = 0; row < rows; ++row)
    {
        for (std::size_t s = 0; s < series.size(); ++s)
        {
            if (s > 0)
                text += '\t';
            obPoint point;
            if (!series[s]->point(row, point))
            {
                // Two tabs keep the three columns of a series that has run out, so the series to
                // its right stay under their headings.
                text += " \t \t ";
                continue;
            }
            AppendNumber(text, point.x);
            text += '\t';
            text += FormatStoredDay(point.x, "%Y-%m-%d");
            text += '\t';
            AppendNumber(text, point.y);
        }
        text += '\n';
    }
    return text;
}
