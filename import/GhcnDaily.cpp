// GHCN-Daily: `.dly` files (one line per station, month and element, fixed width) and the
// station list `ghcnd-stations.txt`.
#include "OpenReaders.h"

#include "obSource.h"

#include <algorithm>

namespace
{

// 21 characters of station, year, month and element, then 31 days of 8 characters each: 21 + 31 *
// 8 = 269.
constexpr std::size_t kLineWidth = 269;

// The column text of 1-based `first` to `last`, blanks where the line is short.
std::string Columns(const std::string& line, std::size_t first, std::size_t last)
{
    // A line that ends before `first` is answered here, since substr throws when its start lies
    // past the end.
    if (line.size() < first)
        return std::string(last - first + 1, ' ');
    std::string text = line.substr(first - 1, last - first + 1);
    // Pads a field that the line cuts short, so the result is always last - first + 1 characters
    // wide.
    text.resize(last - first + 1, ' ');
    return text;
}

// The slot of 1-based columns `first` to `first + 4` as a whole number, blanks around it
// allowed; false for anything else. Read in place: a station of a century has a million slots.
bool SlotValue(const std::string& line, std::size_t first, long& value)
{
    std::size_t at = first - 1;
    // Stops at the line's end when the slot is cut off, so nothing is read past it.
    const std::size_t end = std::min(line.size(), at + 5);
    while (at < end && line[at] == ' ')
        ++at;
    const bool negative = at < end && line[at] == '-';
    if (negative)
        ++at;
    const std::size_t digits = at;
    value = 0;
    while (at < end && line[at] >= '0' && line[at] <= '9')
        value = value * 10 + (line[at++] - '0');
    // A blank slot, a lone "-" and a slot beyond the line's end have no digits and are refused. "
    // -15" gives -15.
    if (at == digits)
        return false;
    while (at < end && line[at] == ' ')
        ++at;
    if (negative)
        value = -value;
    // Characters left over, as in "12a", make the slot invalid. Five characters at most keep the
    // value from overflowing.
    return at == end;
}

// `month` must be 1 to 12, as it indexes the table; ReadGhcnDaily tests it first. By the leap rule
// 2000 has a 29 February and 1900 has not.
int DaysIn(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

// Each line holds a month of one element, so the lines for TAVG, TMIN and TMAX fill different
// fields of the same days. The station is flushed when its id changes, so its lines have to stand
// together.
bool ReadGhcnDaily(ReadContext& context)
{
    OpenStation station;
    std::string line;
    while (context.lines.Next(line))
    {
        if (TrimmedText(line).empty())
        {
            ++context.writer.counts.skippedLines;
            continue;
        }
        // Below 21 characters the element is incomplete. Up to 8 characters more than the full
        // width are tolerated.
        if (line.size() < 21 || line.size() > kLineWidth + 8)
            return context.Fail("not a GHCN-Daily line (" + std::to_string(line.size()) + " characters, " +
                                std::to_string(kLineWidth) + " expected)");
        const std::string id = TrimmedText(Columns(line, 1, 11));
        const std::optional<long> year = WholeNumberIn(Columns(line, 12, 15));
        const std::optional<long> month = WholeNumberIn(Columns(line, 16, 17));
        const std::string element = Columns(line, 18, 21);
        if (id.empty() || !year || *year < 1 || *year > 9999 || !month || *month < 1 || *month > 12)
            return context.Fail("no station id, year or month where GHCN-Daily has them");
        if (id != station.sourceId)
        {
            // Hands over the previous station while its id and days are still in `station`.
            if (!context.Flush(station))
                return false;
            station.source = obSource::ghcn_daily;
            station.sourceId = id;
            station.country = id.substr(0, 2);
        }
        // Null stands for an element that is not imported. Its slots are still read below, so its
        // values are checked and counted.
        double OpenValues::*field = element == "TAVG"   ? &OpenValues::tam
                                    : element == "TMIN" ? &OpenValues::tan
                                    : element == "TMAX" ? &OpenValues::tax
                                                        : nullptr;
        const int days = DaysIn(static_cast<int>(*year), static_cast<int>(*month));
        for (int day = 1; day <= 31; ++day)
        {
            // The first column of the day's slot, counted from 1: day 1 starts at 22, day 2 at 30
            // and day 31 at 262.
            const std::size_t at = 22 + 8 * static_cast<std::size_t>(day - 1);
            long value = 0;
            // Read before the days past the month's end are skipped, so all 31 slots must hold a
            // number, even in February.
            if (!SlotValue(line, at, value))
                return context.Fail("day " + std::to_string(day) + " holds '" + TrimmedText(Columns(line, at, at + 4)) +
                                    "', not a value in tenths");
            // The slots past the month's last day are filler, whatever they hold.
            if (day > days || value == -9999)
                continue;
            if (field == nullptr)
            {
                ++context.writer.counts.otherElements;
                continue;
            }
            // `at` counts from 1 and the index from 0, so this is the second character after the
            // five of the value: column 28 for day 1. A line whose trailing blanks were cut off
            // counts as unflagged.
            const char quality = at + 5 < line.size() ? line[at + 5] : ' ';
            if (quality != ' ')
            {
                if (!context.options.keepFlagged)
                {
                    ++context.writer.counts.flagged;
                    continue;
                }
                ++context.writer.counts.flaggedKept;
            }
            // Values are tenths of a degree: -53 is -5.3 °C.
            const double celsius = static_cast<double>(value) / 10.0;
            if (!context.InRange(celsius))
                continue;
            // The key has the form YYYYMMDD, like those of the other readers: 18 July 2020 is
            // 20200718.
            station.days[static_cast<int>(*year * 10000 + *month * 100 + day)].*field = celsius;
        }
    }
    if (!context.lines.Error().empty())
        return context.Fail(context.lines.Error());
    return context.Flush(station);
}

// Reads the fixed columns of the list and passes each station's name and place to the writer,
// under the same source and id that ReadGhcnDaily uses.
bool ReadGhcnStations(ReadContext& context)
{
    std::string line;
    long named = 0;
    while (context.lines.Next(line))
    {
        if (TrimmedText(line).empty())
            continue;
        const std::string id = TrimmedText(Columns(line, 1, 11));
        const std::optional<double> latitude = DecimalIn(Columns(line, 13, 20));
        const std::optional<double> longitude = DecimalIn(Columns(line, 22, 30));
        const std::optional<double> elevation = DecimalIn(Columns(line, 32, 37));
        if (id.empty() || !latitude || !longitude || !elevation)
            return context.Fail("not a line of the GHCN-Daily station list");
        const std::string name = TrimmedText(Columns(line, 42, 71));
        // -999.9 is the list's no elevation.
        const double altitude = *elevation <= -999.0 ? 0.0 : *elevation;
        // An unnamed station is given its id as name. As with the ECA&D list, false without a
        // writer's error means "not counted" and does not stop the reading.
        if (context.writer.Describe(obSource::ghcn_daily, id, name.empty() ? id : name, *latitude, *longitude,
                                    altitude, id.substr(0, 2)))
            ++named;
        else if (!context.writer.Error().empty())
            return context.Fail(context.writer.Error());
        // Asks every 4096 lines whether to go on, which keeps a long list interruptible at little
        // cost. A stop returns false without an error message, and the count of named stations is
        // then not reported.
        if (context.lines.Number() % 4096 == 0 && !context.writer.GoOn(0, 1))
            return false;
    }
    if (!context.lines.Error().empty())
        return context.Fail(context.lines.Error());
    context.writer.counts.warnings.push_back(std::to_string(named) + (named == 1 ? " station" : " stations") +
                                             " named from the station list");
    return true;
}
