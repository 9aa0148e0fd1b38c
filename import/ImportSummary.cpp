/*
 * Keeps the count and date range of stored rows up to date through Stored, and turns them with the
 * other counts into one line of text.
 */
#include "ImportSummary.h"

#include <cstdio>
#include <tuple>

namespace
{

std::string Count(long count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string DateText(const ImportSummary::Date& date)
{
    char text[32];
    // Day 0 marks a month, so March 1981 comes out as 1981-03.
    if (date.day == 0)
        std::snprintf(text, sizeof text, "%04d-%02d", date.year, date.month);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

} // namespace

bool ImportSummary::Date::operator<(const Date& other) const
{
    return std::tie(year, month, day) < std::tie(other.year, other.month, other.day);
}

void ImportSummary::Stored(const Date& date)
{
    // values is still 0 for the first row, which therefore sets both ends; it must be raised last,
    // or the empty date 0-0-0 would stay the earliest.
    if (values == 0 || date < first)
        first = date;
    if (values == 0 || last < date)
        last = date;
    ++values;
}

std::string ImportSummary::Text() const
{
    std::string text = Count(stations, "new station", "new stations") + ", " + Count(values, "value", "values");
    if (values > 0)
        text += " from " + DateText(first) + " to " + DateText(last);
    // Refusals only when there were any: the line has to fit a status bar.
    if (duplicates > 0)
        text += ", " + Count(duplicates, "duplicate", "duplicates") + " refused";
    if (invalidDates > 0)
        text += ", " + Count(invalidDates, "row", "rows") + " skipped for an invalid date";
    // more is joined without a separator and has to bring its own.
    return text + more;
}

std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
