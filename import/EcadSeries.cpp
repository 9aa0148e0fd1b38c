// ECA&D: series files (TG_, TN_, TX_; blended by STAID or per source by SOUID) and the station
// list `stations.txt`.
#include "OpenReaders.h"

#include "obSource.h"

#include <algorithm>
#include <cctype>

namespace
{

// The length stays the same, so a position found in the upper-case copy also holds in the
// original, which NameFromHeader relies on. The unsigned char keeps std::toupper defined for bytes
// above 127.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// "This is the blended series of station OSLO - BLINDERN, NORWAY (STAID: 193)": the name,
// and the country's code in `country` when the name is one we know.
std::string NameFromHeader(const std::string& line, std::string& country)
{
    // Searched in upper case but cut from the original line, so the name keeps its own case. The
    // 11 below is the length of "OF STATION ".
    const std::size_t of = Upper(line).find("OF STATION ");
    if (of == std::string::npos)
        return {};
    std::string rest = line.substr(of + 11);
    // The bracket has to go first; otherwise the country after the last comma would be "NORWAY
    // (STAID: 193)".
    const std::size_t bracket = rest.rfind(" (");
    if (bracket != std::string::npos)
        rest.erase(bracket);
    // The last comma parts name and country, so a name may hold commas itself. Without a comma
    // `country` is left as it was.
    const std::size_t comma = rest.rfind(',');
    if (comma != std::string::npos)
    {
        country = CountryCodeOfName(TrimmedText(rest.substr(comma + 1)));
        rest.erase(comma);
    }
    return TrimmedText(rest);
}

// ±DD:MM:SS as degrees.
std::optional<double> Degrees(const std::string& text)
{
    const std::string trimmed = TrimmedText(text);
    if (trimmed.empty())
        return std::nullopt;
    // The sign is set aside and applied to the sum at the end. "-00:30:00" would lose it if it
    // were read with the degrees, as -0 is 0; this way it gives -0.5.
    const bool negative = trimmed[0] == '-';
    const std::string digits = trimmed[0] == '-' || trimmed[0] == '+' ? trimmed.substr(1) : trimmed;
    double value = 0.0;
    double unit = 1.0;
    std::size_t from = 0;
    // Adds degrees, minutes and seconds with the divisors 1, 60 and 3600: "+59:56:34" is 59 +
    // 56/60 + 34/3600 = 59.9428. Minutes and seconds may be left out.
    for (int part = 0; part < 3 && from <= digits.size(); ++part)
    {
        const std::size_t colon = digits.find(':', from);
        const std::optional<long> number =
            WholeNumberIn(digits.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
        // Minutes and seconds must be below 60. A negative part is refused, since the one sign
        // allowed was taken off above.
        if (!number || *number < 0 || (part > 0 && *number >= 60))
            return std::nullopt;
        value += static_cast<double>(*number) / unit;
        unit *= 60.0;
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    return negative ? -value : value;
}

} // namespace

// Works in two steps. The header gives the station's name, country and terms of use, and its line
// of column names tells which temperature the file holds. Then each row gives one day of that
// temperature, and a change of id flushes the station gathered so far.
bool ReadEcadSeries(ReadContext& context)
{
    OpenStation station;
    std::string line;
    std::string name;
    std::string country;
    std::string licence;
    bool inTerms = false;
    int idColumn = -1, dateColumn = -1, valueColumn = -1, qualityColumn = -1, sourceColumn = -1;
    bool blended = true;
    bool saysBlended = false;
    // Which of the three temperatures the rows fill. Null also means that the column names have
    // not been found yet, which keeps the header loop going.
    double OpenValues::*field = nullptr;
    // The header, up to the column names.
    while (field == nullptr && context.lines.Next(line))
    {
        const std::string upper = Upper(TrimmedText(line));
        // The terms run from the line with "CAN BE USED" up to the description of the format. The
        // flag is updated before the line is added, so the opening line is kept and the closing
        // one is not.
        if (upper.find("CAN BE USED") != std::string::npos)
            inTerms = true;
        else if (upper.rfind("FILE FORMAT", 0) == 0 || upper.rfind("01-", 0) == 0)
            inTerms = false;
        if (inTerms && !upper.empty())
            licence += (licence.empty() ? "" : " ") + TrimmedText(line);
        if (upper.find("BLENDED") != std::string::npos)
            saysBlended = true;
        if (upper.find("OF STATION ") != std::string::npos)
            name = NameFromHeader(TrimmedText(line), country);
        // The line must begin with an id column and name DATE as well, so a line of the
        // description that just mentions STAID is not taken for it.
        if ((upper.rfind("STAID", 0) == 0 || upper.rfind("SOUID", 0) == 0) && upper.find("DATE") != std::string::npos)
        {
            const std::vector<std::string> columns = SplitFields(upper, ',', false);
            for (std::size_t i = 0; i < columns.size(); ++i)
            {
                const std::string column = TrimmedText(columns[i]);
                const int at = static_cast<int>(i);
                if (column == "STAID")
                    idColumn = at;
                else if (column == "SOUID")
                    sourceColumn = at;
                else if (column == "DATE")
                    dateColumn = at;
                else if (column == "TG" || column == "TN" || column == "TX")
                {
                    // The file's element settles the field for all its rows: TG is the mean, TN
                    // the lowest and TX the highest.
                    valueColumn = at;
                    field = column == "TG" ? &OpenValues::tam : column == "TN" ? &OpenValues::tan : &OpenValues::tax;
                }
                else if (column.rfind("Q_", 0) == 0)
                    qualityColumn = at;
            }
            // A series of one source (not said to be blended, or without a STAID) is that
            // source's station; a blended series the STAID's, whichever source a day came from.
            if (sourceColumn >= 0 && (idColumn < 0 || !saysBlended))
            {
                idColumn = sourceColumn;
                blended = false;
            }
            // After this test the four indexes used below are 0 or more. A -1 would turn into a
            // huge number in the casts to std::size_t.
            if (field == nullptr || idColumn < 0 || dateColumn < 0 || qualityColumn < 0)
                return context.Fail("the column names hold no STAID or SOUID, DATE, TG, TN or TX and its Q_ column");
        }
    }
    // The lines ran out before the column names, either at the end of the file or through a read
    // error; the message tells which.
    if (field == nullptr)
        return context.Fail(context.lines.Error().empty() ? "the file ends before its column names"
                                                          : context.lines.Error());
    // The highest index in use, so one comparison per row covers all four fields.
    const std::size_t needed = static_cast<std::size_t>(std::max({idColumn, dateColumn, valueColumn, qualityColumn}));
    while (context.lines.Next(line))
    {
        if (TrimmedText(line).empty())
        {
            ++context.writer.counts.skippedLines;
            continue;
        }
        const std::vector<std::string> fields = SplitFields(line, ',', false);
        if (fields.size() <= needed)
            return context.Fail("has " + std::to_string(fields.size()) + " fields, not " + std::to_string(needed + 1));
        const std::optional<long> id = WholeNumberIn(fields[static_cast<std::size_t>(idColumn)]);
        const std::optional<long> date = WholeNumberIn(fields[static_cast<std::size_t>(dateColumn)]);
        const std::optional<long> value = WholeNumberIn(fields[static_cast<std::size_t>(valueColumn)]);
        const std::optional<long> quality = WholeNumberIn(fields[static_cast<std::size_t>(qualityColumn)]);
        if (!id || !date || !value || !quality)
            return context.Fail("a station id, date, value or quality code is not a whole number");
        // Takes the date apart: 20200718 gives 2020, 07 and 18. Once it is known to exist, the
        // number itself serves as the key in station.days.
        const int year = static_cast<int>(*date / 10000), month = static_cast<int>(*date / 100 % 100),
                  day = static_cast<int>(*date % 100);
        if (!DateExists(year, month, day))
            return context.Fail("the date " + TrimmedText(fields[static_cast<std::size_t>(dateColumn)]) +
                                " does not exist");
        // The prefix keeps source 193 and blended station 193 apart, as both are filed under the
        // same ecad source.
        const std::string sourceId = (blended ? "" : "SOUID ") + std::to_string(*id);
        if (sourceId != station.sourceId)
        {
            // Must come before the fields are overwritten, because `station` still describes the
            // previous id.
            if (!context.Flush(station))
                return false;
            station.source = obSource::ecad;
            station.sourceId = sourceId;
            // Name, country and terms come from the header, so they are the same for each id in
            // the file.
            station.name = name;
            station.country = country;
            station.licence = licence;
        }
        // Missing days are passed over without being counted, and before the quality code is
        // judged, so they do not swell the flagged counts.
        if (*quality == 9 || *value == -9999)
            continue;
        // Values with code 1 are dropped unless the user keeps them. Either way they are counted,
        // so the result shows how many there were.
        if (*quality == 1)
        {
            if (!context.options.keepFlagged)
            {
                ++context.writer.counts.flagged;
                continue;
            }
            ++context.writer.counts.flaggedKept;
        }
        else if (*quality != 0)
            return context.Fail("quality code " + std::to_string(*quality) + " is not 0, 1 or 9");
        // Values are whole tenths of a degree: 173 is 17.3 °C.
        const double celsius = static_cast<double>(*value) / 10.0;
        // A value out of range leaves the day as it was and the import goes on.
        if (context.InRange(celsius))
            station.days[static_cast<int>(*date)].*field = celsius;
    }
    if (!context.lines.Error().empty())
        return context.Fail(context.lines.Error());
    return context.Flush(station);
}

// Passes the name, country and position of each listed station to the writer; no temperatures are
// read. Ids are given without a prefix, as ReadEcadSeries does for blended series, so both mean
// the same station.
bool ReadEcadStations(ReadContext& context)
{
    std::string line;
    bool inRows = false;
    long named = 0;
    while (context.lines.Next(line))
    {
        const std::string upper = Upper(TrimmedText(line));
        if (!inRows)
        {
            // Text before the column names is ignored. The `continue` also applies to the line
            // that sets the flag, so the names themselves are not read as a station.
            inRows = upper.rfind("STAID", 0) == 0 && upper.find("STANAME") != std::string::npos;
            continue;
        }
        if (upper.empty())
            continue;
        std::vector<std::string> fields = SplitFields(line, ',', false);
        // An extra or missing comma would shift the coordinates into the wrong fields, so any
        // other count is refused.
        if (fields.size() != 6)
            return context.Fail("has " + std::to_string(fields.size()) + " fields, not the 6 of STAID,STANAME,CN,LAT,LON,HGHT");
        const std::optional<long> id = WholeNumberIn(fields[0]);
        const std::optional<double> latitude = Degrees(fields[3]);
        const std::optional<double> longitude = Degrees(fields[4]);
        const std::optional<double> height = DecimalIn(fields[5]);
        if (!id || !latitude || !longitude || !height)
            return context.Fail("STAID, LAT (+DD:MM:SS), LON or HGHT does not read");
        const std::string name = TrimmedText(fields[1]);
        // A station without a name gets its id instead. False from Describe is a failure only when
        // the writer holds an error; otherwise the station is just not counted as named.
        if (context.writer.Describe(obSource::ecad, std::to_string(*id), name.empty() ? std::to_string(*id) : name,
                                    *latitude, *longitude, *height, TrimmedText(fields[2])))
            ++named;
        else if (!context.writer.Error().empty())
            return context.Fail(context.writer.Error());
    }
    if (!context.lines.Error().empty())
        return context.Fail(context.lines.Error());
    // Without this a file of another kind would pass as a list of 0 stations.
    if (!inRows)
        return context.Fail("the file ends before the STAID,STANAME column names");
    // The number is reported through the warnings, although nothing is wrong.
    context.writer.counts.warnings.push_back(std::to_string(named) + (named == 1 ? " station" : " stations") +
                                             " named from the station list");
    return true;
}
