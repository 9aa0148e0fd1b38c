/*
 * Recognises climate data files by their content, picks the reader for the format and stores what
 * it reads. ImportFile asks DetectFormat, sends XML to ImportReport, and for other formats opens
 * the file afresh and passes the reader a ReadContext that joins the line source, the station
 * writer and the options. Through that context Flush stores a finished station and Fail notes an
 * error, which ImportFile puts into the outcome. The number helpers return nothing for malformed
 * text instead of a guessed value.
 */
#include "OpenDataImport.h"

#include "OpenReaders.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "sqlTransaction.h"

namespace
{

bool Letters(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isupper(c); });
}

bool DigitsOnly(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string UpperText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Fixed columns: 11 characters of station, 4 of year, 2 of month and 4 of element make 21, the
// least length accepted. The length is tested first because substr throws when it starts beyond
// the end.
bool LooksLikeGhcnDaily(const std::string& line)
{
    return line.size() >= 21 && line.size() <= 277 && Letters(line.substr(0, 2)) &&
           DigitsOnly(line.substr(11, 4)) && DigitsOnly(line.substr(15, 2)) && Letters(line.substr(17, 4));
}

bool LooksLikeGhcnStation(const std::string& line)
{
    return line.size() >= 41 && line.size() <= 120 && Letters(line.substr(0, 2)) && line[11] == ' ' &&
           DecimalIn(line.substr(12, 8)) && DecimalIn(line.substr(21, 9)) && DecimalIn(line.substr(31, 6));
}

using Reader = bool (*)(ReadContext&);

// Null for XML and unknown files, which ImportFile deals with before it calls the result; a new
// format needs its case here.
Reader ReaderOf(FileFormat format)
{
    switch (format)
    {
    case FileFormat::GhcnDaily: return ReadGhcnDaily;
    case FileFormat::GhcnStations: return ReadGhcnStations;
    case FileFormat::EcadSeries: return ReadEcadSeries;
    case FileFormat::EcadStations: return ReadEcadStations;
    case FileFormat::MetDownload: return ReadMetDownload;
    case FileFormat::NoaaCsv: return ReadNoaaCsv;
    case FileFormat::Table: return ReadTable;
    default: return nullptr;
    }
}

bool IsStationList(FileFormat format)
{
    return format == FileFormat::GhcnStations || format == FileFormat::EcadStations;
}

} // namespace

// The whole text has to be the number: from_chars stops at the point of "12.5", so at differs from
// end and nothing is returned. It knows no plus sign, so a leading one is skipped; a number too
// large for long gives an error.
std::optional<long> WholeNumberIn(const std::string& text)
{
    const std::string trimmed = TrimmedText(text);
    long value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const char* from = trimmed.data() + (!trimmed.empty() && trimmed[0] == '+' ? 1 : 0);
    const auto [at, error] = std::from_chars(from, end, value);
    if (trimmed.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// With a comma as the mark, "3,5" becomes "3.5", the only form from_chars reads, while "1.234,5"
// is refused for its point. Two marks, as in "1,2,3", stop the parse before the end and give
// nothing.
std::optional<double> DecimalIn(const std::string& text, char decimal)
{
    std::string trimmed = TrimmedText(text);
    if (decimal != '.')
    {
        if (trimmed.find('.') != std::string::npos)
            return std::nullopt;
        std::replace(trimmed.begin(), trimmed.end(), decimal, '.');
    }
    if (!trimmed.empty() && trimmed[0] == '+')
        trimmed.erase(0, 1);
    // Digits and one point only: no exponents, no "inf" or "nan" from a table.
    if (trimmed.empty() || trimmed.find_first_not_of("-.0123456789") != std::string::npos ||
        trimmed.find('-', 1) != std::string::npos || trimmed.size() > 40)
        return std::nullopt;
    double value = 0.0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [at, error] = std::from_chars(trimmed.data(), end, value);
    if (error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// The month range is tested before the month indexes days. 29 February 1900 is refused, as 1900
// divides by 100 but not by 400; in 2000 it exists.
bool DateExists(int year, int month, int day)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && leap ? 29 : days[month - 1]);
}

// fields[count - 1] is the field being filled throughout. With ; as separator and quotes on,
// a;"b;c";"d""e" gives a, b;c and d"e. Empty text gives one empty field. text must not be one of
// the strings in fields, which are cleared while it is read.
void SplitFieldsInto(const std::string& text, char separator, bool quoted, std::vector<std::string>& fields)
{
    // The strings of the last line are reused: a file of a million rows makes no new ones.
    std::size_t count = 1;
    if (fields.empty())
        fields.emplace_back();
    fields[0].clear();
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (quoted && c == '"')
        {
            if (inQuotes && i + 1 < text.size() && text[i + 1] == '"')
            {
                fields[count - 1] += '"';
                ++i;
            }
            else
                inQuotes = !inQuotes;
        }
        else if (c == separator && !inQuotes)
        {
            if (fields.size() <= count)
                fields.emplace_back();
            fields[count++].clear();
        }
        else
            fields[count - 1] += c;
    }
    // Drops fields left over from a longer line before.
    fields.resize(count);
}

std::vector<std::string> SplitFields(const std::string& text, char separator, bool quoted)
{
    std::vector<std::string> fields;
    SplitFieldsInto(text, separator, quoted, fields);
    return fields;
}

bool ReadContext::Fail(const std::string& what)
{
    error = lines.Number() > 0 ? "line " + std::to_string(lines.Number()) + ": " + what : what;
    return false;
}

// Stores the station gathered so far and starts an empty one. A station without days is dropped
// without an error; false means that the writer stopped or failed, and the station is then not
// cleared.
bool ReadContext::Flush(OpenStation& station)
{
    const bool hasDays = !station.days.empty();
    if (!station.Empty() && hasDays)
    {
        // The total is unknown while the file is still being read, so it is given as one more than
        // those finished.
        if (!writer.GoOn(stationsDone, stationsDone + 1) || !writer.Store(station))
        {
            if (!writer.Error().empty())
                error = writer.Error();
            return false;
        }
        ++stationsDone;
    }
    station = OpenStation{};
    unitSample.clear();
    return true;
}

// Counts a value outside the limits and notes the line of the first one; the post-increment
// compares the old count, so later lines do not replace it.
bool ReadContext::InRange(double celsius)
{
    if (celsius >= kLowestTemperature && celsius <= kHighestTemperature)
        return true;
    if (writer.counts.outOfRange++ == 0)
        writer.counts.outOfRangeLine = lines.Number();
    return false;
}

const char* FormatName(FileFormat format)
{
    switch (format)
    {
    case FileFormat::XmlReport: return "XML report";
    case FileFormat::GhcnDaily: return "GHCN-Daily .dly file";
    case FileFormat::GhcnStations: return "GHCN-Daily station list";
    case FileFormat::EcadSeries: return "ECA&D series file";
    case FileFormat::EcadStations: return "ECA&D station list";
    case FileFormat::MetDownload: return "MET Norway download";
    case FileFormat::NoaaCsv: return "NOAA Climate Data Online CSV";
    case FileFormat::Table: return "table";
    default: return "file of no known format";
    }
}

std::string ExpectedFormats()
{
    return "an XML report, a GHCN-Daily .dly file or ghcnd-stations.txt, an ECA&D series file (TG_, TN_, TX_) "
           "or stations.txt, a MET Norway download (Navn;Stasjon;Tid...), a NOAA Climate Data Online CSV, "
           "or a table with a date column whose columns are mapped";
}

// Looks at no more than 60 lines, blank ones included. The header tests work on trimmed upper-case
// text, but the fixed-column ones need the line as it stands. Order matters: definite marks come
// first, the guess at a table last.
FileFormat DetectFormat(const std::string& path, std::string& why)
{
    LineReader lines(path);
    if (!lines.Open())
    {
        why = lines.Error();
        return FileFormat::Unknown;
    }
    std::string line;
    std::string first;
    bool firstSeen = false;
    while (lines.Number() < 60 && lines.Next(line))
    {
        const std::string trimmed = TrimmedText(line);
        if (trimmed.empty())
            continue;
        const std::string upper = UpperText(trimmed);
        if (!firstSeen)
        {
            firstSeen = true;
            first = line;
            if (trimmed[0] == '<')
                return FileFormat::XmlReport;
            if (upper.rfind("NAVN;STASJON", 0) == 0 ||
                (upper.find(';') != std::string::npos && upper.find("STASJON") != std::string::npos &&
                 upper.find("TID") != std::string::npos))
                return FileFormat::MetDownload;
            if ((upper.find("\"STATION\"") != std::string::npos || upper.rfind("STATION,", 0) == 0) &&
                upper.find("DATE") != std::string::npos)
                return FileFormat::NoaaCsv;
            if (LooksLikeGhcnDaily(line))
                return FileFormat::GhcnDaily;
            if (LooksLikeGhcnStation(line))
                return FileFormat::GhcnStations;
        }
        // Tested on each line, not just the first, since these files begin with explanatory text
        // above the column names.
        if ((upper.rfind("STAID", 0) == 0 || upper.rfind("SOUID", 0) == 0) && upper.find("DATE") != std::string::npos)
            return FileFormat::EcadSeries;
        if (upper.rfind("STAID", 0) == 0 && upper.find("STANAME") != std::string::npos)
            return FileFormat::EcadStations;
    }
    // Comes before the guess at a table, so a read error is told as such and not as an unknown
    // format.
    if (!lines.Error().empty())
    {
        why = lines.Error();
        return FileFormat::Unknown;
    }
    if (firstSeen && first.find('\0') == std::string::npos)
    {
        const TablePreview preview = PreviewTable(path, TableLayout{});
        if (preview.error.empty() && preview.layout.dateColumn > 0)
            return FileFormat::Table;
    }
    why = "It is of no known format: expected " + ExpectedFormats() + ".";
    return FileFormat::Unknown;
}

// Keeps the given order within each group: list, series A, series B becomes A, B, list. A file
// that cannot be read stays among the series, and ImportFile tells why later.
std::vector<std::string> ImportOrder(const std::vector<std::string>& paths)
{
    std::vector<std::string> series;
    std::vector<std::string> lists;
    for (const std::string& path : paths)
    {
        std::string why;
        (IsStationList(DetectFormat(path, why)) ? lists : series).push_back(path);
    }
    series.insert(series.end(), lists.begin(), lists.end());
    return series;
}

FileOutcome ImportFile(sqlDatabase* database, const std::string& path, ImportProgress* progress,
                       const ImportPosition& position, const OpenImportOptions& options)
{
    FileOutcome outcome;
    std::string why;
    // A file that cannot be read at all is told about as the report import always has.
    outcome.format = IsRegularFile(path, why) ? DetectFormat(path, why) : FileFormat::XmlReport;
    if (outcome.format == FileFormat::XmlReport)
    {
        static_cast<ReportOutcome&>(outcome) = ImportReport(database, path, progress, position);
        return outcome;
    }
    if (outcome.format == FileFormat::Unknown)
    {
        outcome.error = why;
        return outcome;
    }
    // A copy for this file, because the preview fills in the layout below and must not carry over
    // to the next table.
    OpenImportOptions used = options;
    if (outcome.format == FileFormat::Table)
    {
        if (!options.table.Mapped())
        {
            outcome.error = "It looks like a table: choose its date column and the columns of TAM, TAN or TAX "
                            "to import it.";
            return outcome;
        }
        used.table = PreviewTable(path, options.table).layout;
        if (used.table.station.empty())
            used.table.station = FileNameOf(path);
    }
    LineReader lines(path);
    ImportPosition at = position;
    at.path = path;
    OpenStationWriter writer(database, progress, at);
    ReadContext context{lines, writer, used, {}, 0, {}};
    bool read = false;
    try
    {
        // A station list that fails is rolled back as a whole. Series run without a transaction
        // around the reader here, so stations committed before a failure can stay.
        if (IsStationList(outcome.format))
        {
            sqlTransaction transaction(database);
            read = ReaderOf(outcome.format)(context);
            if (!read)
                transaction.rollback();
        }
        else
            read = ReaderOf(outcome.format)(context);
    }
    catch (const std::runtime_error& failure)
    {
        outcome.failure = failure.what();
        read = false;
    }
    outcome.imported = read && !writer.Stopped();
    outcome.stopped = writer.Stopped();
    // Set only when the reader gave up by itself: a stop is no error, and an exception has its
    // text in failure. The reader's message goes before the writer's.
    if (!read && !outcome.stopped && outcome.failure.empty())
        outcome.error = std::string(FormatName(outcome.format)) + ", " +
                        (context.error.empty() ? writer.Error() : context.error);
    outcome.summary = writer.summary;
    outcome.summary.more = writer.counts.Text();
    outcome.stationsDone = context.stationsDone;
    // A reader that gave up counts as having one more station in hand: 3 done then gives 4.
    outcome.stations = context.stationsDone + (read ? 0 : 1);
    return outcome;
}
