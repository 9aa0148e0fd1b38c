/*
 * Turns the arguments of a command line into one output file or a list of entry keys, and reports
 * the outcome as an exit status. RunExportCommand has them parsed into an Options, answers help,
 * version and list requests itself and hands the rest to Export. Export opens the database in the
 * shared obFactory, fills the DataSources registry, checks that the chosen entries have something
 * to show and only then calls WriteChart or WriteView. The helpers reach the database and the
 * registry through those shared objects, so the opening has to come first. A writer that returns
 * false has either filled the error text for Export to print or already printed its own message.
 */
#include "ExportCommand.h"

#include "ChartBuilder.h"
#include "ChartExport.h"
#include "CsvExport.h"
#include "DataSources.h"
#include "JulianDay.h"
#include "OutputFile.h"
#include "StoredText.h"
#include "StripesDrawing.h"
#include "StripesSources.h"
#include "ViewEntries.h"
#include "YearsDrawing.h"
#include "obFactory.h"
#include "obSource.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTempMon.h"
#include "sqlDatabase.h"
#include "sqlQuote.h"

#include <cstdio>
#include <optional>
#include <map>
#include <algorithm>
#include <set>
#include <sys/stat.h>

namespace
{

const char* const kProgram = "tundravik-export";
const char* const kVersion = "V1.1-04";

// Printed on `out` for --help only; wrong arguments get a short message on `err` that points here
// instead.
const char* const kUsage =
    "Usage: tundravik-export DB.clo --entry KEY... [--from DATE] [--to DATE]\n"
    "                        (--csv FILE | --png FILE | --svg FILE | --pdf FILE) [--size WxH] [--title TEXT]\n"
    "                        [--view chart|stripes|years] [--year YEAR]... [--normal FIRST-LAST] [--plain]\n"
    "       tundravik-export DB.clo --view map [--colour-by WHAT] (--png FILE | --svg FILE | --pdf FILE)\n"
    "                        [--size WxH]\n"
    "       tundravik-export DB.clo --list [--long]\n"
    "\n"
    "Writes the chart (PNG, SVG, PDF) or the table (CSV) of the entries KEY of the climate\n"
    "observations database DB.clo, as the window's File > Export does. Needs no display.\n"
    "\n"
    "  --entry KEY...   entries to show, as --list prints them (one or more; may repeat);\n"
    "                   a summary adds -|-MONTHLY, -|-ANNUAL, -|-DJF, -|-MAM, -|-JJA or -|-SON,\n"
    "                   then optionally anomalies -|-ANOM-<first year>-<last year> (30 years),\n"
    "                   a running mean -|-RMEAN-<count of values> and a trend -|-TREND;\n"
    "                   a running average adds -|-RAVG-<days>, as the window's Active Data\n"
    "                   Sources page shows them\n"
    "  --from DATE      first day shown, YYYY-MM-DD (default 1900-01-01, as the window)\n"
    "  --to DATE        last day shown, YYYY-MM-DD (default: the last value)\n"
    "  --csv FILE       the table as comma-separated values\n"
    "  --png FILE       the chart as a PNG picture\n"
    "  --svg FILE       the chart as SVG\n"
    "  --pdf FILE       the chart as PDF\n"
    "  --size WxH       the chart's size in pixels (default 960x600)\n"
    "  --title TEXT     the chart's title (UTF-8, one line; default the program's own)\n"
    "  --view VIEW      chart (the default), stripes (one stripe per year, coloured by the\n"
    "                   annual mean against the normal) or years (every year of the first\n"
    "                   entry on one January-December axis against the normal band); map\n"
    "                   (the stations on a map, coloured by --colour-by none, length or an\n"
    "                   entry without its station: see tundravik-export --view map --help)\n"
    "  --year YEAR      years view: a year to highlight (may repeat; default the latest)\n"
    "  --normal FIRST-LAST  stripes and years views: the 30-year normal period\n"
    "                   (default 1971-2000 for stripes, 1991-2020 for years)\n"
    "  --plain          stripes view: the stripes alone, without names, years and scale\n"
    "  --list           print the entry keys the database offers, one a line\n"
    "  --long           with --list: after a tab, the station's source, its id there, its\n"
    "                   country, place and licence\n"
    "  --help           show this help\n"
    "  --version        show the version\n"
    "\n"
    "Exit status: 0 done, 1 the export failed, 2 wrong arguments.\n";

// Csv is the one table format, and the writers deal with it before they ask FormatOf for a picture
// format.
enum class Output
{
    Csv,
    Png,
    Svg,
    Pdf
};

/// The views a file can show. A new view adds its name here and its drawing and table in
/// WriteView.
enum class View
{
    Chart,
    Stripes,
    Years,
};

// What ParseArguments collected. An empty optional, string or vector means the option was not
// given, which the checks between options rely on, and which lets each view apply its own default
// later.
struct Options
{
    View view = View::Chart;
    std::vector<int> years;
    // First year of the normal period alone; the last follows from the fixed length of the period.
    std::optional<int> normalFirst;
    bool plain = false;
    std::string database;
    std::vector<std::string> entries;
    std::optional<std::string> from;
    std::optional<std::string> to;
    // Set together with outputPath by setOutput; holding a value is also what marks a second
    // output option as an error.
    std::optional<Output> output;
    std::string outputPath;
    ImageSize size;
    // `size` has a usable default, so its value cannot tell whether --size was given; this flag
    // can, and --size with --csv is refused by it.
    bool sizeGiven = false;
    std::optional<std::string> title; ///< the chart's title, UTF-8
    bool list = false;
    bool longList = false; ///< --list with each station's source, id and licence
    bool help = false;
    bool version = false;
};

// Thrown by ParseArguments and caught in RunExportCommand, which adds the program name and the
// hint about --help. The message therefore has neither prefix nor line end.
struct UsageError
{
    std::string message;
};

// Digits only: sscanf alone would take signs and blanks ("-995-07-01", "+1995-7-01").
bool AllDigits(const std::string& text, std::size_t from, std::size_t count)
{
    // Running past the end of the text counts as a failure, so callers may ask for more characters
    // than there are. A count of 0 gives true, which is why ParseSize tests for empty sides
    // itself.
    for (std::size_t k = from; k < from + count; ++k)
        if (k >= text.size() || text[k] < '0' || text[k] > '9')
            return false;
    return true;
}

// Accepts exactly YYYY-MM-DD and a day that exists in the Gregorian calendar. The three numbers
// may already be overwritten when it returns false, so use them only after true.
bool ParseDate(const std::string& text, int& year, int& month, int& day)
{
    // The length is tested first, so the fixed positions 4 and 7 exist and the substrings below
    // hold digits only, which keeps std::stoi from throwing.
    if (text.size() != 10 || !AllDigits(text, 0, 4) || text[4] != '-' || !AllDigits(text, 5, 2) || text[7] != '-' ||
        !AllDigits(text, 8, 2))
        return false;
    year = std::stoi(text.substr(0, 4));
    month = std::stoi(text.substr(5, 2));
    day = std::stoi(text.substr(8, 2));
    // February has 29 here so that the table serves all years; the leap test below then takes the
    // 29th away from common years.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > days[month - 1])
        return false;
    // 1900-02-29 is refused, since 1900 divides by 100 but not by 400, while 2000-02-29 and
    // 1996-02-29 pass.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

// Leaves `size` untouched unless the whole text is valid, so the default survives a failure.
bool ParseSize(const std::string& text, ImageSize& size)
{
    // Each side at most five digits, so that no number wraps round into the range.
    const std::string::size_type x = text.find('x');
    // For "960x600" x is 3 and the second side has 7 - 3 - 1 = 3 characters. A second "x" or a
    // sign fails the digit test, and a capital "X" is not found as the separator.
    if (x == std::string::npos || x == 0 || x > 5 || text.size() - x - 1 == 0 || text.size() - x - 1 > 5 ||
        !AllDigits(text, 0, x) || !AllDigits(text, x + 1, text.size() - x - 1))
        return false;
    const int width = std::stoi(text.substr(0, x));
    const int height = std::stoi(text.substr(x + 1));
    // Five digits still allow up to 99999, so the range of 16 to 20000 pixels a side is enforced
    // separately.
    if (width < 16 || height < 16 || width > 20000 || height > 20000)
        return false;
    size.width = width;
    size.height = height;
    return true;
}

// Works in two passes: the loop reads the options in the order given, then the checks after it
// compare them with each other. The options of a view can thus stand before or after --view. The
// first problem found is thrown as a UsageError.
Options ParseArguments(const std::vector<std::string>& arguments)
{
    Options options;
    // Moves `i` on to the value and returns it, so after a call arguments[i] is the value and no
    // longer the option. A next argument that starts with "--" counts as a missing value, while
    // one with a single dash is accepted.
    auto value = [&](std::size_t& i) -> const std::string&
    {
        if (i + 1 >= arguments.size() || arguments[i + 1].rfind("--", 0) == 0)
            throw UsageError{arguments[i] + " needs a value"};
        return arguments[++i];
    };
    auto setOutput = [&](Output kind, const std::string& path)
    {
        // Refuses a second output option even if it repeats the first, so a path is never silently
        // replaced.
        if (options.output)
            throw UsageError{"give one output file only (--csv, --png, --svg or --pdf)"};
        options.output = kind;
        options.outputPath = path;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
        else if (argument == "--list")
            options.list = true;
        else if (argument == "--long")
            options.longList = true;
        else if (argument == "--entry")
        {
            // Called for its check and its step forward: it makes sure that at least one key
            // follows, and arguments[i] is then that key. The loop below takes everything up to
            // the next "--" option, so a database path written straight after the keys would be
            // read as another key; it has to stand before --entry or after a later option.
            value(i);
            options.entries.push_back(arguments[i]);
            // More keys may follow the one option.
            while (i + 1 < arguments.size() && arguments[i + 1].rfind("--", 0) != 0)
                options.entries.push_back(arguments[++i]);
        }
        else if (argument == "--title")
            options.title = value(i);
        else if (argument == "--from")
            options.from = value(i);
        else if (argument == "--to")
            options.to = value(i);
        else if (argument == "--csv")
            setOutput(Output::Csv, value(i));
        else if (argument == "--png")
            setOutput(Output::Png, value(i));
        else if (argument == "--svg")
            setOutput(Output::Svg, value(i));
        else if (argument == "--pdf")
            setOutput(Output::Pdf, value(i));
        else if (argument == "--view")
        {
            const std::string& name = value(i);
            if (name == "chart")
                options.view = View::Chart;
            else if (name == "stripes")
                options.view = View::Stripes;
            else if (name == "years")
                options.view = View::Years;
            else
                throw UsageError{"--view is chart, stripes or years, not " + name};
        }
        else if (argument == "--year")
        {
            const std::string& text = value(i);
            int year = 0;
            char rest = 0;
            // The extra %c catches trailing text: "2022" converts one item and passes, "2022a"
            // converts two and "abc" none, and both are refused.
            if (std::sscanf(text.c_str(), "%d%c", &year, &rest) != 1 || year < 1 || year > 9999)
                throw UsageError{"--year wants a year such as 2022, not " + text};
            options.years.push_back(year);
        }
        else if (argument == "--normal")
        {
            const std::string& text = value(i);
            int first = 0, last = 0;
            char rest = 0;
            // Works as for --year: "1991-2020" converts exactly two items, "1991" one and
            // "1991-2020x" three.
            if (std::sscanf(text.c_str(), "%d-%d%c", &first, &last, &rest) != 2 || first < 1 || last > 9999)
                throw UsageError{"--normal wants FIRST-LAST, such as 1991-2020, not " + text};
            // Both end years count, so 1991-2020 is 2020 - 1991 + 1 = 30 years.
            if (last - first + 1 != DataSource::kNormalYears)
                throw UsageError{"a normal period is 30 years, such as 1991-2020, not " + text};
            options.normalFirst = first;
        }
        else if (argument == "--plain")
            options.plain = true;
        else if (argument == "--size")
        {
            // value(i) has moved `i` on by the time the message is built, so arguments[i] there is
            // the rejected size.
            if (!ParseSize(value(i), options.size))
                throw UsageError{"--size wants WIDTHxHEIGHT in pixels, such as 960x600, not " + arguments[i]};
            options.sizeGiven = true;
        }
        else if (argument.rfind("-", 0) == 0 && argument.size() > 1)
            throw UsageError{"unknown option " + argument};
        else if (options.database.empty())
            options.database = argument;
        else
            throw UsageError{"one database only: " + options.database + " or " + argument + "?"};
    }
    // Comes before the checks below so that --help works without a database. An unknown option or
    // a missing value has still been reported by the loop, even beside --help.
    if (options.help || options.version)
        return options;
    if (options.database.empty())
        throw UsageError{"name the database DB.clo"};
    if (options.longList && !options.list)
        throw UsageError{"--long goes with --list"};
    if (options.list)
    {
        // A list needs only the database, so it returns here, ahead of the checks that demand
        // entries and an output file.
        if (options.output || !options.entries.empty())
            throw UsageError{"--list takes no entries and no output file"};
        return options;
    }
    if (options.entries.empty())
        throw UsageError{"name at least one --entry KEY (--list prints them)"};
    if (!options.output)
        throw UsageError{"name the output file: --csv, --png, --svg or --pdf"};
    if (options.sizeGiven && options.output == Output::Csv)
        throw UsageError{"--size is for pictures, not for --csv"};
    if (options.title && (options.output == Output::Csv || options.view != View::Chart))
        throw UsageError{"--title is for a picture of --view chart"};
    // Counts characters rather than bytes by skipping UTF-8 continuation bytes, whose top bits are
    // 10. An "é" stored as C3 A9 counts once: C3 & C0 is C0 and is counted, A9 & C0 is 80 and is
    // skipped.
    if (options.title &&
        (std::count_if(options.title->begin(), options.title->end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }) >
             static_cast<std::ptrdiff_t>(ChartSettings::kMaxTitleLength) ||
         options.title->find_first_of("\r\n") != std::string::npos))
        throw UsageError{"--title is one line of at most 200 characters"};
    if (!options.years.empty() && options.view != View::Years)
        throw UsageError{"--year is for --view years"};
    if (options.plain && options.view != View::Stripes)
        throw UsageError{"--plain is for --view stripes"};
    if (options.normalFirst && options.view == View::Chart)
        throw UsageError{"--normal is for --view stripes or years"};
    if ((options.from || options.to) && options.view != View::Chart)
        throw UsageError{"--from and --to are for --view chart; the other views show every year"};
    // WriteView draws only the first entry in the years view, so further ones are refused here
    // instead of being dropped without a word.
    if (options.view == View::Years && options.entries.size() > 1)
        throw UsageError{"--view years shows one entry; give one --entry KEY"};
    // Only the verdict of ParseDate matters here; the numbers are thrown away and JulianDayOf
    // parses the text again.
    int year, month, day;
    for (const std::optional<std::string>& date : {options.from, options.to})
        if (date && !ParseDate(*date, year, month, day))
            throw UsageError{"a date is written YYYY-MM-DD, such as 1995-07-01, not " + *date};
    // Both are written alike with four-digit years: the text order is the date order.
    if (options.from && options.to && *options.from > *options.to)
        throw UsageError{"--from " + *options.from + " is after --to " + *options.to};
    return options;
}

// Expects a text that ParseArguments has accepted, because the result of ParseDate is ignored
// here.
double JulianDayOf(const std::string& date)
{
    int year = 0, month = 0, day = 0;
    ParseDate(date, year, month, day);
    return JulianDayOfLocalDate(year, month, day);
}

/// Every plain entry the open database has values for, in key order, with its station's details.
std::map<std::string, std::string> OfferedKeys(sqlDatabase* db)
{
    // The stored components offered for each kind of table. One test per station and kind decides
    // for the whole list, so the components of a kind are offered together or not at all.
    static const char* const daily[] = {"TAM", "TAN", "TAX"};
    static const char* const monthly[] = {"TAM", "TAMA", "TAN", "TANM", "TAX", "TAXM"};
    std::map<std::string, std::string> keys;
    std::vector<sqlRef> stations;
    obStation::select_all(db, stations);
    // Stations sharing a name are offered by a name with their source and id.
    const std::set<std::string> shared = obSource::shared_names(db);
    for (const sqlRef& ref : stations)
    {
        // The key is built from key_name and not from the bare station name; otherwise two
        // stations of one name would give the same key, and emplace would keep only the first
        // one's details.
        const obStationValues station = obStation(ref).values();
        const std::string name = obSource::key_name(db, station, shared);
        const std::string details = obSource::details(db, station);
        if (obTempDay(db, station.stno).exists())
            for (const char* component : daily)
                keys.emplace(DataSource(kDailyTemperature, component, name).Key(), details);
        if (obTempMon(db, station.stno).exists())
            for (const char* component : monthly)
                keys.emplace(DataSource(kMonthlyTemperature, component, name).Key(), details);
    }
    return keys;
}

// Used for whatever stored text goes to the terminal. Export converts the other way with ToStored
// before it looks up a key.
std::string Utf8(const std::string& stored)
{
    return ToDisplay(stored).utf8_string();
}

/// Why an entry whose key the registry took gave no series: what the database lacks for it, or
/// `summaryProblem` when the station has the values and its summary cannot be made of them.
std::string MissingValues(const DataSource& source, const std::string& summaryProblem)
{
    // Needs the database that OpenDatabase has opened. The tests below run from the station down
    // to its values, and each relies on those before it: named.front() is read only once exactly
    // one station is known to match.
    sqlDatabase* db = obFactory::instance().database();
    std::vector<sqlRef> named;
    obStation::select_where(db, "WHERE Name=" + sql_quote(source.station), named);
    // Any kind other than monthly temperature is treated as daily, in the wording as well as in
    // the table that is looked up.
    const bool monthly = source.kind == kMonthlyTemperature;
    const std::string kind = monthly ? "monthly" : "daily";
    std::string why;
    if (named.empty())
        why = "no station of this name";
    else if (named.size() > 1)
        why = std::to_string(named.size()) + " stations share this name";
    else if (DataSources::ComponentCode(source.kind, source.component) < 0)
        why = kind + " values have no " + source.component;
    else if (!(monthly ? obTempMon(db, obStation(named.front()).values().stno).exists()
                       : obTempDay(db, obStation(named.front()).values().stno).exists()))
        why = "the station has no " + kind + " values";
    else
        why = summaryProblem.empty() ? "too few values of the station for it (a trend needs several years)"
                                     : summaryProblem;
    // Worded to follow "<key>: <database> " in the message that Export prints; MissingInWindow
    // keeps to the same form.
    return "has no values for this entry: " + why;
}

/// What the date window leaves of `series`: empty when it keeps a point.
std::string MissingInWindow(const obTimeSeries& series, const DateWindow& window, const Options& options)
{
    // A single point inside is enough. A series without points falls through to the message as
    // well.
    for (const obPoint& point : series)
        if (window.Contains(point.x))
            return {};
    return "has no values for this entry between " + options.from.value_or("the first value") + " and " +
           options.to.value_or("the last value");
}

// Prints its own message on failure, so callers just return 1. On success the database stays open
// in obFactory, where the later steps fetch it.
bool OpenDatabase(const std::string& path, std::ostream& err)
{
    struct stat status;
    // A missing path or a directory gets its own message here, apart from the one for a file that
    // exists but cannot be opened as a database.
    if (stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
    {
        err << kProgram << ": " << path << ": no such database file\n";
        return false;
    }
    if (obFactory::instance().open(path) == nullptr)
    {
        const std::string& why = obFactory::instance().open_error();
        err << kProgram << ": " << path << ": not a database, or it cannot be read" << (why.empty() ? "" : ": ") << why
            << "\n";
        return false;
    }
    return true;
}

// Whatever is neither Png nor Svg becomes Pdf, Csv included, so callers must have handled Csv
// before.
ImageFormat FormatOf(Output output)
{
    return output == Output::Png ? ImageFormat::Png : output == Output::Svg ? ImageFormat::Svg : ImageFormat::Pdf;
}

// Writes either the table or the picture from the same series and date limits. False with `error`
// still empty means that the message is already on `err`.
bool WriteChart(const Options& options, const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                std::string& error, std::ostream& err)
{
    if (options.output == Output::Csv)
        return WriteWholeFile(options.outputPath,
                              CsvTable(series, DateWindow{settings.dateLow, settings.dateHigh}), error);
    std::unique_ptr<Chart> chart = BuildChart(series, settings, HiddenKeys(), ValueWindow());
    if (!chart)
    {
        err << kProgram << ": nothing to draw\n";
        return false;
    }
    return WriteChartImage(*chart, FormatOf(*options.output), options.size, options.outputPath, error);
}

/// The stripes or years view of the registry's plain entries, as a picture or a table.
bool WriteView(const Options& options, std::string& error, std::ostream& err)
{
    // Takes its entries from the registry and not from `options`, so Export must have inserted and
    // recomputed them. The normal period falls back to a different default for each of the two
    // views.
    const std::vector<ViewEntry> entries = PlainEntries(DataSources::Get());
    if (entries.empty())
    {
        err << kProgram << ": the stripes and years views show plain daily or monthly entries, "
            << "without a summary or running average\n";
        return false;
    }
    if (options.view == View::Stripes)
    {
        const StripesModel model = MakeStripes(entries, options.normalFirst.value_or(kStripeDefaultNormal));
        if (options.output == Output::Csv)
            return WriteWholeFile(options.outputPath, StripesTable(model), error);
        const bool plain = options.plain;
        return WriteImage([&](ChartDC& dc, const wxRect2DDouble& rect) { DrawStripes(dc, rect, model, plain); },
                          FormatOf(*options.output), options.size, options.outputPath, error);
    }
    YearsOptions yearsOptions;
    yearsOptions.normalFirst = options.normalFirst.value_or(kYearsDefaultNormal);
    const ViewEntry& entry = entries.front();
    const YearsModel model = MakeYears(entry.name, *entry.series, entry.daily, yearsOptions);
    // Runs before the choice of format, so a year without values stops a CSV export too, although
    // only the picture highlights years.
    for (int year : options.years)
        if (model.Line(year) == nullptr)
        {
            err << kProgram << ": " << year << ": the entry has no values in that year\n";
            return false;
        }
    if (options.output == Output::Csv)
        return WriteWholeFile(options.outputPath, YearsTable(model), error);
    YearsLook look;
    look.highlighted = options.years;
    return WriteImage([&](ChartDC& dc, const wxRect2DDouble& rect) { DrawYears(dc, rect, model, look); },
                      FormatOf(*options.output), options.size, options.outputPath, error);
}

// The order matters: open the database, insert all entries, recompute once, then look at read
// errors before judging what is missing. The output is written last, so a bad entry ends the run
// before the writers are called.
int Export(const Options& options, std::ostream& err)
{
    if (!OpenDatabase(options.database, err))
        return 1;
    DataSources& registry = DataSources::Get();
    std::vector<std::string> keys;
    for (const std::string& text : options.entries)
    {
        // Arguments arrive as UTF-8 while keys are kept in the database's own encoding, so the
        // text is converted before it is parsed.
        const std::string key = ToStored(wxString::FromUTF8(text));
        const std::optional<DataSource> source = DataSource::FromKey(key);
        if (!source)
        {
            err << kProgram << ": " << text << ": not an entry key (as --list prints them, or one of their summaries)\n";
            return 1;
        }
        registry.Insert(*source);
        // Keeps the key as the parsed entry spells it and not as it was typed, because it is
        // compared with the keys of the series below.
        keys.push_back(source->Key());
    }
    registry.Recompute();

    // Borrowed pointers: the registry owns the series, so it must not be recomputed while this
    // list is in use.
    std::vector<const obTimeSeries*> series;
    for (const auto& one : registry.Series())
        series.push_back(one.get());
    // A table cut short by a read error is neither drawn nor written.
    const std::vector<DataSources::ReadError> broken = registry.TakeReadErrors();
    // All read errors are printed before giving up, unlike the entry checks below, which stop at
    // the first problem.
    for (const DataSources::ReadError& error : broken)
        err << kProgram << ": " << options.database << ": " << Utf8(error.Text()) << "\n";
    if (!broken.empty())
        return 1;

    // A date that was not given leaves the limit at the default of ChartSettings.
    ChartSettings settings;
    settings.title = options.title.value_or(std::string());
    if (options.from)
        settings.dateLow = JulianDayOf(*options.from);
    if (options.to)
        settings.dateHigh = JulianDayOf(*options.to);
    // Built from the same two limits that WriteChart uses, so the check below and the CSV table
    // agree on which points count.
    const DateWindow window{settings.dateLow, settings.dateHigh};
    // One rule for every entry that gives nothing to show: say what is missing, exit 1.
    for (const std::string& key : keys)
    {
        // Stays null when the registry made no series for the key. That leads to the search for a
        // reason, while a series that was found only has to keep a point inside the window.
        const obTimeSeries* found = nullptr;
        for (const obTimeSeries* one : series)
            found = one->key() == key ? one : found;
        std::string missing;
        if (found != nullptr)
            missing = MissingInWindow(*found, window, options);
        else
        {
            // Dereferenced without a test because `key` came from Key() of an entry that had
            // parsed.
            const DataSource source = *DataSource::FromKey(key);
            std::vector<std::string> sharing;
            sqlRef ref;
            // Only a name shared by several stations is reported here, with the names that tell
            // them apart. If the station is not found and nothing shares the name, the code goes
            // on and MissingValues words the reason.
            if (!obSource::find_station(obFactory::instance().database(), source.station, ref, &sharing) &&
                !sharing.empty())
            {
                err << kProgram << ": " << Utf8(key) << ": " << sharing.size() << " stations are called "
                    << Utf8(source.station) << "; name one of them:";
                for (const std::string& name : sharing)
                    err << " '" << Utf8(name) << "'";
                err << "\n";
                return 1;
            }
            // An index says what it lacks: values, or a base period that gives thresholds.
            const std::string refusal = IndexRefusal(source, registry.StationValues(source));
            // A station with values whose summary cannot be computed is told why, as the
            // window tells it.
            const bool hasValues = refusal.empty() && registry.HasData(source.kind, source.station) &&
                                   DataSources::ComponentCode(source.kind, source.component) >= 0;
            // A refusal by the index is the more exact answer and goes first. ProblemOf is asked
            // only if the station has data of this kind and the component is known; otherwise
            // MissingValues gets an empty text and finds the cause itself.
            if (!refusal.empty())
                missing = "cannot give this index: " + refusal;
            else
                missing = MissingValues(source, hasValues ? registry.ProblemOf(source) : std::string());
        }
        if (!missing.empty())
        {
            err << kProgram << ": " << Utf8(key) << ": " << options.database << " " << missing << "\n";
            return 1;
        }
    }

    std::string error;
    const bool written = options.view == View::Chart ? WriteChart(options, series, settings, error, err)
                                                     : WriteView(options, error, err);
    // An empty error text means that the writer has already told the user, so nothing is added
    // here and only the status reports the failure.
    if (!written && error.empty())
        return 1;
    if (!written)
    {
        err << kProgram << ": " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Status 2 comes only from the parsing step; after it the outcome is 0 or 1. Requested text goes
// to `out` and messages to `err`, so a list can be piped without messages mixed in.
int RunExportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    Options options;
    try
    {
        options = ParseArguments(arguments);
    }
    catch (const UsageError& wrong)
    {
        err << kProgram << ": " << wrong.message << "\n" << "Try 'tundravik-export --help'.\n";
        return 2;
    }
    // Tested before --version, so help wins when both are given; neither opens the database.
    if (options.help)
    {
        out << kUsage;
        return 0;
    }
    if (options.version)
    {
        out << kProgram << " " << kVersion << "\n";
        return 0;
    }
    if (options.list)
    {
        if (!OpenDatabase(options.database, err))
            return 1;
        // The keys come out in the sorted order of the map. They are converted to UTF-8 here, the
        // form in which Export expects them back after --entry.
        for (const auto& [key, details] : OfferedKeys(obFactory::instance().database()))
            out << Utf8(key) << (options.longList ? "\t" + Utf8(details) : std::string()) << "\n";
        return 0;
    }
    return Export(options, err);
}
