// Delimited text: MET Norway's download, NOAA's Climate Data Online CSV and any table whose
// date and temperature columns the user has mapped.
#include "OpenReaders.h"

#include "obSource.h"

#include <algorithm>
#include <cctype>

namespace
{

// Each byte passes through unsigned char because std::tolower is undefined for negative values
// other than EOF, which the bytes of letters such as ø are where char is signed.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A cell of a value: none for "" and "-"; false when it holds something else than a number.
bool CellValue(const std::string& cell, char decimal, double& value)
{
    const std::string text = TrimmedText(cell);
    // Set before the first return, so a blank cell and a failed read both leave kNoValue behind;
    // TakeRow tells a blank from a number by it.
    value = kNoValue;
    if (text.empty() || text == "-")
        return true;
    std::optional<double> number = DecimalIn(text, decimal);
    // With a decimal comma chosen, a cell the first try cannot read gets a second one with a
    // point, so a column that mixes "3,5" and "3.5" still reads. With '.' chosen there is no
    // second try.
    if (!number && decimal != '.')
        number = DecimalIn(text, '.');
    if (!number)
        return false;
    value = *number;
    return true;
}

struct Date
{
    int year = 0, month = 0, day = 0; ///< day 0 for a month
    // Set by DateIn when text follows the date; the readers refuse such a row instead of filing an
    // hourly value as a day's.
    bool timeOfDay = false;
};

// Reads exactly `count` digits from `at`. A sign, a blank or a text that ends too early gives
// nullopt, so "7." does not pass for a two-digit month. The calls ask for 4 digits at most, which
// keeps the sum far from overflowing.
std::optional<long> Digits(const std::string& text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    long value = 0;
    for (std::size_t i = at; i < at + count; ++i)
    {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// True when `text` begins with the lower-case `start`, in any case.
bool StartsWithIgnoringCase(const std::string& text, const char* start)
{
    std::size_t i = 0;
    // The length is tested before the character, so a line shorter than `start` ends the loop with
    // false instead of being read past its end.
    for (; start[i] != '\0'; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != start[i])
            return false;
    return true;
}

// The date `text` holds in `format`; a time of day after it is noted, not read.
std::optional<Date> DateIn(const std::string& cell, const std::string& format)
{
    const std::string text = TrimmedText(cell);
    Date date;
    std::size_t length = format.size();
    // This also keeps text[i] in the loop below within bounds.
    if (text.size() < length)
        return std::nullopt;
    // The places of year, month and day come from the format itself, so one routine serves every
    // order of them. "DD.MM.YYYY" puts the day at 0, the month at 3 and the year at 6, and
    // "18.07.2020" gives 18, 7 and 2020. A format must hold YYYY and MM; DD may be missing.
    std::size_t y = format.find("YYYY"), m = format.find("MM"), d = format.find("DD");
    for (std::size_t i = 0; i < length; ++i)
    {
        const char f = format[i];
        // Only the separators are compared here, for example the points at 2 and 5 of
        // "DD.MM.YYYY". The places of Y, M and D are left to Digits.
        if (f != 'Y' && f != 'M' && f != 'D' && text[i] != f)
            return std::nullopt;
    }
    const std::optional<long> year = Digits(text, y, 4);
    const std::optional<long> month = Digits(text, m, 2);
    // A format without DD gives day 0, the mark of a month, while a day that does not read gives
    // nullopt and fails below.
    const std::optional<long> day = d == std::string::npos ? std::optional<long>(0) : Digits(text, d, 2);
    if (!year || !month || !day)
        return std::nullopt;
    date.year = static_cast<int>(*year);
    date.month = static_cast<int>(*month);
    date.day = static_cast<int>(*day);
    // What follows the format must start with a blank or a T. That keeps "2020-07-18" from passing
    // as the month "YYYY-MM": the rest is "-18", so the date is refused.
    if (text.size() > length)
    {
        const std::string rest = TrimmedText(text.substr(length));
        // "T00:00:00" and " 00:00" of a whole day are still the day; any other time is not.
        if (rest.empty() || (text[length] != ' ' && text[length] != 'T'))
            return std::nullopt;
        // The rest is not parsed, so 00:00 sets this just as 06:00 does.
        date.timeOfDay = true;
    }
    // A month has no day for DateExists to check, so its month and year are tested here by hand.
    if (date.day == 0 ? date.month < 1 || date.month > 12 || date.year < 1 : !DateExists(date.year, date.month, date.day))
        return std::nullopt;
    return date;
}

// The order decides between formats that fit the same text. "03/04/2020" is taken as 3 April
// because DD/MM/YYYY stands first; "03/25/2020" fails there, having no month 25, and falls through
// to MM/DD/YYYY.
const char* const kDateFormats[] = {"YYYY-MM-DD", "DD.MM.YYYY", "DD/MM/YYYY", "MM/DD/YYYY", "YYYYMMDD",
                                    "YYYY/MM/DD", "YYYY-MM",    "MM.YYYY"};

// The first known format `text` reads in.
std::string GuessDateFormat(const std::string& text)
{
    for (const char* format : kDateFormats)
        if (DateIn(text, format))
            return format;
    // Empty means that no format fits, which PreviewTable takes as "not a date column".
    return {};
}

// Packs the date into a number that sorts by time: 18 July 2020 becomes 20200718, and the month
// July 2020 becomes 20200700, just below its first day.
int DateKey(const Date& date)
{
    return date.year * 10000 + date.month * 100 + date.day;
}

// Values of one row into the station's day; false (with the context's error) on a bad cell.
bool TakeRow(ReadContext& context, OpenStation& station, const Date& date,
             const std::vector<std::string>& fields, const int (&columns)[3], char decimal, bool fahrenheit)
{
    // The station's first row settles whether it is monthly, and each later row has to agree. This
    // must come before the row's own day is put into `days`, or the first row would no longer be
    // recognised.
    if (station.days.empty())
        station.monthly = date.day == 0;
    else if (station.monthly != (date.day == 0))
        return context.Fail("a month among days (or a day among months)");
    // Rows with the same date share one entry, so their values can complete or replace each other.
    OpenValues& values = station.days[DateKey(date)];
    // Same order as `columns`: mean, lowest, highest.
    double OpenValues::*fields3[] = {&OpenValues::tam, &OpenValues::tan, &OpenValues::tax};
    bool any = false;
    for (int k = 0; k < 3; ++k)
    {
        // A negative index marks a column the file does not have.
        if (columns[k] < 0)
            continue;
        const std::size_t at = static_cast<std::size_t>(columns[k]);
        double value = kNoValue;
        // A row that ends before this column counts as blank here; only a cell that is there and
        // does not read is an error.
        if (at < fields.size() && !CellValue(fields[at], decimal, value))
            return context.Fail("'" + TrimmedText(fields[at]) + "' is not a temperature");
        if (value == kNoValue)
            continue;
        // 50 °F becomes (50 - 32) * 5 / 9 = 10 °C. Values given as °C are sampled for CheckUnit
        // instead, without the lows (k == 1), which would pull the median down. The sample is
        // taken before the range test, so values that are refused below still count in it.
        if (fahrenheit)
            value = (value - 32.0) * 5.0 / 9.0;
        else if (k != 1)
            context.unitSample.push_back(value);
        if (!context.InRange(value))
            continue;
        // A field above absolute zero has already been filled by an earlier row of the same date.
        // The repeat is counted and the later value wins.
        if (values.*fields3[k] > -273.15)
            ++context.writer.counts.duplicateValues;
        values.*fields3[k] = value;
        any = true;
    }
    // Reached with blanks only, but also when each value was out of range. Neither stops the
    // import.
    if (!any)
        ++context.writer.counts.skippedLines;
    return true;
}

// A warning when the values of a station given as °C look like °F.
void CheckUnit(ReadContext& context, const OpenStation& station)
{
    // A reference, so nth_element below reorders the context's sample itself; the median does not
    // depend on its order.
    std::vector<double>& values = context.unitSample;
    // An empty sample has no middle element to read, so this test must stay ahead of the median.
    if (context.options.fahrenheit || values.empty())
        return;
    // Puts just the middle element in its place, which is cheaper than a full sort. With an even
    // count it is the upper of the two middle ones: 10, 20, 50, 60 gives 50.
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    const double median = values[values.size() / 2];
    // Half of a station's means and highs above 40 °C is not plausible weather, but is common in
    // °F. A cold station can stay below the limit and get no warning, since 40 °F is just 4.4 °C.
    // The values are imported either way.
    if (median > 40.0)
    {
        char text[200];
        // snprintf cuts the text at the buffer's size, so a very long station id shortens the
        // warning.
        std::snprintf(text, sizeof text, "the values of %s look like °F (median %.1f): import it again with °F chosen",
                      station.sourceId.c_str(), median);
        context.writer.counts.warnings.push_back(text);
    }
}

} // namespace

// Finds the columns by their Norwegian names, then gathers consecutive rows of one station and
// hands them to Flush when the station number changes and once more at the end. Rows of one
// station therefore belong together in the file.
bool ReadMetDownload(ReadContext& context)
{
    std::string line;
    if (!context.lines.Next(line))
        return context.Fail("no column names");
    const std::vector<std::string> header = SplitFields(line, ';', false);
    int stationColumn = -1, nameColumn = -1, timeColumn = -1;
    int columns[3] = {-1, -1, -1};
    for (std::size_t i = 0; i < header.size(); ++i)
    {
        // Lower-cased, so the names match in any case. "navn" and "stasjon" must match whole; the
        // others need just the beginning, as more text may follow in the heading. Of several
        // columns for the same temperature the first is used.
        const std::string name = Lower(TrimmedText(header[i]));
        const int at = static_cast<int>(i);
        if (name == "navn")
            nameColumn = at;
        else if (name == "stasjon")
            stationColumn = at;
        else if (name.rfind("tid", 0) == 0)
            timeColumn = at;
        else if (name.rfind("middeltemperatur", 0) == 0 && columns[0] < 0)
            columns[0] = at;
        else if (name.rfind("minimumstemperatur", 0) == 0 && columns[1] < 0)
            columns[1] = at;
        else if (name.rfind("maksimumstemperatur", 0) == 0 && columns[2] < 0)
            columns[2] = at;
    }
    if (stationColumn < 0 || timeColumn < 0)
        return context.Fail("the column names lack Stasjon or Tid");
    if (columns[0] < 0 && columns[1] < 0 && columns[2] < 0)
        return context.Fail("no column of mean, lowest or highest temperature (Middeltemperatur, "
                            "Minimumstemperatur, Maksimumstemperatur)");
    OpenStation station;
    std::string licence;
    std::vector<std::string> fields;
    while (context.lines.Next(line))
    {
        // Tested before the row is split, because this line of terms holds no station or date and
        // would otherwise fail as a row.
        if (StartsWithIgnoringCase(line, "data er gyldig"))
        {
            const std::string trimmed = TrimmedText(line);
            // Cuts the empty fields off the end: "Data er gyldig ...;;;" loses its semicolons.
            licence = trimmed.substr(0, trimmed.find_last_not_of(';') + 1);
            continue;
        }
        if (line.find_first_not_of("; \t") == std::string::npos)
        {
            ++context.writer.counts.skippedLines;
            continue;
        }
        SplitFieldsInto(line, ';', false, fields);
        // Just station and date are required; a row too short for a temperature or the name leaves
        // these blank.
        const std::size_t needed = static_cast<std::size_t>(std::max(stationColumn, timeColumn));
        if (fields.size() <= needed)
            return context.Fail("has " + std::to_string(fields.size()) + " fields, fewer than the column names");
        const std::string id = TrimmedText(fields[static_cast<std::size_t>(stationColumn)]);
        // "SN18700" and "18700" both give 18700.
        const std::optional<long> number = WholeNumberIn(id.rfind("SN", 0) == 0 ? id.substr(2) : id);
        // Numbers from first_own_number up are refused, so a file cannot claim one of them as a
        // MET Norway station.
        if (!number || *number < 1 || *number >= obSource::first_own_number)
            return context.Fail("station '" + id + "' is not a MET Norway station number such as SN18700");
        const std::string time = fields[static_cast<std::size_t>(timeColumn)];
        // Days are tried before months. "07.2020" is too short for the first format and reads in
        // the second, with day 0.
        std::optional<Date> date = DateIn(time, "DD.MM.YYYY");
        if (!date)
            date = DateIn(time, "MM.YYYY");
        if (!date)
            return context.Fail("'" + TrimmedText(time) + "' is not a date dd.mm.yyyy or a month mm.yyyy");
        if (date->timeOfDay)
            return context.Fail("'" + TrimmedText(time) +
                                "' has a time of day: sub-daily values are not imported; download daily or "
                                "monthly values instead");
        if (*number != station.metNumber)
        {
            // `station` still holds the previous station here, so Flush must run before the lines
            // below overwrite it. Nothing in this function empties station.days; that is left to
            // Flush.
            if (!context.Flush(station))
                return false;
            station.source = obSource::met_norway;
            station.metNumber = static_cast<std::int32_t>(*number);
            station.sourceId = "SN" + std::to_string(*number);
            station.country = "NO";
            station.name = nameColumn >= 0 && static_cast<std::size_t>(nameColumn) < fields.size()
                               ? TrimmedText(fields[static_cast<std::size_t>(nameColumn)])
                               : std::string();
        }
        // Decimal comma and °C are fixed for this format, whatever the options say.
        if (!TakeRow(context, station, *date, fields, columns, ',', false))
            return false;
    }
    // Next ends the loop on a read error as well as at the end of the file. Testing before the
    // last Flush keeps a half-read station from being handed over as complete.
    if (!context.lines.Error().empty())
        return context.Fail(context.lines.Error());
    if (!context.Flush(station))
        return false;
    if (!licence.empty())
        context.writer.SetLicence(licence);
    return true;
}

// Works like ReadMetDownload, with fixed upper-case column names and the station's place taken
// from the rows. In addition the unit of each station's values is checked before they are flushed.
bool ReadNoaaCsv(ReadContext& context)
{
    std::string line;
    if (!context.lines.Next(line))
        return context.Fail("no column names");
    const std::vector<std::string> header = SplitFields(line, ',', true);
    int stationColumn = -1, nameColumn = -1, dateColumn = -1, latitudeColumn = -1, longitudeColumn = -1,
        elevationColumn = -1;
    int columns[3] = {-1, -1, -1};
    for (std::size_t i = 0; i < header.size(); ++i)
    {
        const std::string name = TrimmedText(header[i]);
        const int at = static_cast<int>(i);
        // Columns that are not needed have their index written here, since the reference below
        // must refer to something.
        int ignored = -1;
        int& slot = name == "STATION"     ? stationColumn
         : name == "NAME"      ? nameColumn
         : name == "DATE"      ? dateColumn
         : name == "LATITUDE"  ? latitudeColumn
         : name == "LONGITUDE" ? longitudeColumn
         : name == "ELEVATION" ? elevationColumn
         : name == "TAVG"      ? columns[0]
         : name == "TMIN"      ? columns[1]
         : name == "TMAX"      ? columns[2]
                               : ignored;
        slot = at;
    }
    if (stationColumn < 0 || dateColumn < 0)
        return context.Fail("the column names lack STATION or DATE");
    if (columns[0] < 0 && columns[1] < 0 && columns[2] < 0)
        return context.Fail("no TAVG, TMIN or TMAX column");
    OpenStation station;
    std::vector<std::string> fields;
    while (context.lines.Next(line))
    {
        if (TrimmedText(line).empty())
        {
            ++context.writer.counts.skippedLines;
            continue;
        }
        SplitFieldsInto(line, ',', true, fields);
        // A row must have exactly as many fields as the heading. The code below relies on this
        // when it uses the column indexes without testing them again.
        if (fields.size() != header.size())
            return context.Fail("has " + std::to_string(fields.size()) + " fields, the column names " +
                                std::to_string(header.size()));
        const std::string id = TrimmedText(fields[static_cast<std::size_t>(stationColumn)]);
        std::optional<Date> date = DateIn(fields[static_cast<std::size_t>(dateColumn)], "YYYY-MM-DD");
        if (!date)
            date = DateIn(fields[static_cast<std::size_t>(dateColumn)], "YYYY-MM");
        if (id.empty() || !date || date->timeOfDay)
            return context.Fail("no station id or no date YYYY-MM-DD");
        if (id != station.sourceId)
        {
            // Must come before sourceId changes, because the warning names the station the sample
            // was taken from.
            CheckUnit(context, station);
            if (!context.Flush(station))
                return false;
            station.source = obSource::ghcn_daily;
            station.sourceId = id;
            // The country code is the first two characters of the id.
            station.country = id.substr(0, 2);
            if (nameColumn >= 0)
            {
                std::string name = TrimmedText(fields[static_cast<std::size_t>(nameColumn)]);
                // Drops what follows the last ", ": "OSLO BLINDERN, NO" becomes "OSLO BLINDERN".
                // Earlier commas stay in the name.
                const std::size_t comma = name.rfind(", ");
                station.name = comma == std::string::npos ? name : name.substr(0, comma);
            }
            // A coordinate or elevation that is missing or does not read becomes 0 and does not
            // fail the row.
            const auto number = [&](int column)
            {
                const std::optional<double> value =
                    column >= 0 ? DecimalIn(fields[static_cast<std::size_t>(column)]) : std::nullopt;
                return value ? *value : 0.0;
            };
            station.latitude = number(latitudeColumn);
            station.longitude = number(longitudeColumn);
            station.altitude = number(elevationColumn);
        }
        if (!TakeRow(context, station, *date, fields, columns, '.', context.options.fahrenheit))
            return false;
    }
    if (!context.lines.Error().empty())
        return context.Fail(context.lines.Error());
    // The loop checks a station when the next one begins, so the last one needs its own check.
    CheckUnit(context, station);
    return context.Flush(station);
}

// Completes a layout from the first lines of the file. Settings already given are kept; 0, an
// empty format or a negative headerLines means "find out". The order matters: the separator is
// needed to split the rows, the rows to find the date column, and that column to find the date
// format and the heading.
TablePreview PreviewTable(const std::string& path, const TableLayout& given, int rows)
{
    TablePreview preview;
    preview.layout = given;
    TableLayout& layout = preview.layout;
    LineReader lines(path);
    std::string line;
    std::vector<std::string> first;
    // One line more than asked for, as the first may be a heading. The count is tested first, so
    // no line is read in vain.
    while (static_cast<int>(first.size()) < rows + 1 && lines.Next(line))
        if (!TrimmedText(line).empty())
            first.push_back(line);
    if (first.empty())
    {
        preview.error = lines.Error().empty() ? "The file is empty." : lines.Error();
        return preview;
    }
    if (layout.separator == 0)
    {
        // The separator that splits the first line into the most fields.
        std::size_t most = 0;
        for (char separator : {';', '\t', ',', '|'})
        {
            const std::size_t count = static_cast<std::size_t>(std::count(first[0].begin(), first[0].end(), separator));
            // A tie keeps the earlier candidate: "a;b,c" has one of each and is split at ';'.
            if (count > most)
            {
                most = count;
                layout.separator = separator;
            }
        }
        // None of the candidates occurs, so the columns are taken to be set apart by blanks.
        if (layout.separator == 0)
            layout.separator = ' ';
    }
    for (const std::string& text : first)
        preview.rows.push_back(SplitFields(text, layout.separator, true));
    // A comma in the second line is a decimal mark if it does not separate fields:
    // "2020-07-18;17,3" gives ','. With a single line there is nothing to judge by and '.' is
    // used.
    if (layout.decimal == 0)
        layout.decimal = layout.separator != ',' && first.size() > 1 &&
                                 first[1].find(',') != std::string::npos
                             ? ','
                             : '.';
    // The date column: the one given, or the first whose cell of the second line reads as a date.
    const std::vector<std::string>& sample = preview.rows.size() > 1 ? preview.rows[1] : preview.rows[0];
    // Column numbers in the layout count from 1, so 0 is free to mean "none found" and also ends
    // this loop at the first hit.
    if (layout.dateColumn == 0)
        for (std::size_t i = 0; i < sample.size() && layout.dateColumn == 0; ++i)
            if (!GuessDateFormat(sample[i]).empty())
                layout.dateColumn = static_cast<int>(i) + 1;
    if (layout.dateColumn > 0 && static_cast<std::size_t>(layout.dateColumn) <= sample.size())
    {
        if (layout.dateFormat.empty())
            layout.dateFormat = GuessDateFormat(sample[static_cast<std::size_t>(layout.dateColumn - 1)]);
        // If the first row's date cell reads as a date there is no heading; a cell such as "Date",
        // or none at all, makes it one heading line. Without a date column this stays negative,
        // and ReadTable refuses the layout.
        if (layout.headerLines < 0)
            layout.headerLines =
                !layout.dateFormat.empty() &&
                        DateIn(preview.rows[0].size() >= static_cast<std::size_t>(layout.dateColumn)
                                   ? preview.rows[0][static_cast<std::size_t>(layout.dateColumn - 1)]
                                   : std::string(),
                               layout.dateFormat)
                    ? 0
                    : 1;
    }
    return preview;
}

// Reads the whole table as one station, named by the user, so there is a single Flush at the end.
// The layout must be complete by now; nothing is guessed here.
bool ReadTable(ReadContext& context)
{
    const TableLayout& layout = context.options.table;
    if (layout.separator == 0 || layout.decimal == 0 || layout.dateFormat.empty() || layout.headerLines < 0)
        return context.Fail("the table's separator, decimal mark or date format is not set");
    // From columns counted from 1 to indexes: an unmapped column, 0, becomes -1, which TakeRow
    // skips.
    const int columns[3] = {layout.tamColumn - 1, layout.tanColumn - 1, layout.taxColumn - 1};
    OpenStation station;
    station.source = obSource::table;
    station.sourceId = layout.station;
    station.name = layout.station;
    std::string line;
    while (context.lines.Next(line))
    {
        if (context.lines.Number() <= layout.headerLines)
            continue;
        if (TrimmedText(line).empty())
        {
            ++context.writer.counts.skippedLines;
            continue;
        }
        const std::vector<std::string> fields = SplitFields(line, layout.separator, true);
        // Just the date column has to be there; missing temperature cells count as blank.
        if (static_cast<std::size_t>(layout.dateColumn) > fields.size())
            return context.Fail("has no column " + std::to_string(layout.dateColumn) + " for the date");
        const std::string& cell = fields[static_cast<std::size_t>(layout.dateColumn - 1)];
        const std::optional<Date> date = DateIn(cell, layout.dateFormat);
        if (!date)
            return context.Fail("'" + TrimmedText(cell) + "' is not a date " + layout.dateFormat);
        if (date->timeOfDay)
            return context.Fail("'" + TrimmedText(cell) + "' has a time of day: only daily or monthly values are imported");
        if (!TakeRow(context, station, *date, fields, columns, layout.decimal, context.options.fahrenheit))
            return false;
    }
    if (!context.lines.Error().empty())
        return context.Fail(context.lines.Error());
    return context.Flush(station);
}
