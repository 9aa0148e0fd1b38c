/*
 * Turns the importer's command line into a run over the named files. RunImportCommand sorts the
 * arguments into options and files and opens the database only once they make sense, so a usage
 * error leaves it untouched. Each file then goes through ImportFile, and its outcome becomes a
 * line on out or err. TerminalProgress shares err with those messages, so its line has to be wiped
 * before a result is printed. A failed file does not end the run; it is counted and makes the exit
 * status 1.
 */
#include "ImportCommand.h"

#include "LogCapture.h"
#include "OpenDataImport.h"
#include "ReportImport.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>

#include "obFactory.h"
#include "sqlDatabase.h"

#ifndef TUNDRAVIK_VERSION
#define TUNDRAVIK_VERSION "unknown"
#endif

namespace
{

// The parser does not read this text: an option added here must also be handled in
// RunImportCommand, and a table option in IsTableOption and SetTableOption.
const char* const usage =
    "Usage: tundravik-import [OPTION]... DATABASE.clo FILE...\n"
    "Imports climate data into a climate observations database, in the order given\n"
    "(station lists after the series files). The database file is created when it does\n"
    "not exist. The format is read from each file's content: XML reports, GHCN-Daily\n"
    ".dly files and ghcnd-stations.txt, ECA&D series files (TG_, TN_, TX_) and\n"
    "stations.txt, MET Norway's download, NOAA Climate Data Online CSV, and tables with\n"
    "a date column when their columns are given below.\n"
    "\n"
    "  --keep-flagged        keep values that failed the source's quality checks\n"
    "  --fahrenheit          values of CSV files and tables are in degrees Fahrenheit\n"
    "  --date-column N       a table's date column (counted from 1)\n"
    "  --tam-column N        its column of daily or monthly mean temperatures\n"
    "  --tan-column N        its column of lowest temperatures\n"
    "  --tax-column N        its column of highest temperatures\n"
    "  --station NAME        the table's station (default: the file name)\n"
    "  --separator C         the table's separator (default: found; 'tab' for a tab)\n"
    "  --decimal C           its decimal mark, . or , (default: found)\n"
    "  --date-format F       YYYY-MM-DD, DD.MM.YYYY, DD/MM/YYYY, MM/DD/YYYY, YYYYMMDD,\n"
    "                        YYYY/MM/DD, YYYY-MM or MM.YYYY (default: found)\n"
    "  --header-lines N      lines before the first row (default: found)\n"
    "  --quiet               no progress line on a terminal\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n"
    "\n"
    "Exit status: 0 when every file was imported, 1 when any failed or the\n"
    "database is not a climate observations database, 2 for wrong arguments\n"
    "or a database that cannot be opened.\n";

// One line on the terminal that says where the import is, rewritten in place a few times a
// second and wiped before anything else is written.
class TerminalProgress : public ImportProgress
{
public:
    explicit TerminalProgress(std::ostream& err) : err_(err) {}

    bool Update(const ImportPosition& at) override
    {
        // Every new report and stage at once, and otherwise a few times a second.
        const auto now = std::chrono::steady_clock::now();
        // 0 while the file is read, 1 for a station list, 2 for values; a total of 0 decides
        // first, whatever stationList says.
        const int stage = at.stations == 0 ? 0 : at.stationList ? 1 : 2;
        if (at.report == report_ && stage == stage_ && now - shown_ < std::chrono::milliseconds(100))
            return true;
        // Remembered only for lines that are shown, so the 100 ms run from the last redraw.
        // Counted from the last call, frequent calls would hold the line back for good.
        report_ = at.report;
        stage_ = stage;
        shown_ = now;
        std::string line = "[" + std::to_string(at.report) + "/" + std::to_string(at.reports) + "] " +
                           FileNameOf(at.path) + ": ";
        // station counts the finished ones, so the one in hand is one more: 4 finished of 12 reads
        // "station 5 of 12".
        if (at.stations == 0)
            line += "reading";
        else if (at.stationList)
            line += "station list " + std::to_string(at.station + 1) + " of " + std::to_string(at.stations);
        else
            line += "station " + std::to_string(at.station + 1) + " of " + std::to_string(at.stations) +
                    ", " + std::to_string(at.rows) + " rows";
        Show(line);
        return true;
    }

    /// Takes the line away.
    void Wipe() { Show(""); }

private:
    // Rewrites the line in place; a carriage return moves the cursor back but erases nothing.
    // After a line of 30 bytes, one of 25 is followed by 5 blanks that cover the old tail, then
    // written again so that the cursor ends behind its text. An empty line thus blanks the old
    // width and leaves the cursor at the start.
    void Show(const std::string& line)
    {
        std::string shown = "\r" + line;
        if (line.size() < width_)
            shown += std::string(width_ - line.size(), ' ') + "\r" + line;
        width_ = line.size();
        err_ << shown << std::flush;
    }

    std::ostream& err_;
    // Reports are counted from 1, so 0 matches none and the first update is shown without waiting.
    int report_ = 0;
    int stage_ = 0;
    std::chrono::steady_clock::time_point shown_;
    std::size_t width_ = 0;
};

// Decides which options take the next argument as their value. A name added here needs its own
// branch in SetTableOption, whose last case puts the number of whatever is left into headerLines.
bool IsTableOption(const std::string& option)
{
    for (const char* known : {"--date-column", "--tam-column", "--tan-column", "--tax-column", "--station",
                              "--separator", "--decimal", "--date-format", "--header-lines"})
        if (option == known)
            return true;
    return false;
}

// A whole number from least to 10000, or nothing. strtol alone would take "12x" as 12 and an empty
// text as 0, so the end of the text and emptiness are checked too; errno, cleared before the call,
// tells of overflow.
std::optional<int> Number(const std::string& text, int least)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < least || value > 10000)
        return std::nullopt;
    return static_cast<int>(value);
}

bool SetTableOption(TableLayout& layout, const std::string& option, const std::string& value)
{
    if (option == "--station")
    {
        layout.station = value;
        return !value.empty();
    }
    if (option == "--separator" || option == "--decimal")
    {
        // 0 stands for no usable character: an empty value or one of several bytes, such as a
        // non-ASCII sign in UTF-8. The word tab and a backslash followed by t both give a tab.
        const char c = value == "tab" || value == "\\t" ? '\t' : value.size() == 1 ? value[0] : 0;
        // The quote encloses fields and the point belongs to numbers and dates, so neither can
        // separate columns; a comma is accepted in both roles.
        if (option == "--decimal" ? c != '.' && c != ',' : c == 0 || c == '"' || c == '.')
            return false;
        (option == "--decimal" ? layout.decimal : layout.separator) = c;
        return true;
    }
    if (option == "--date-format")
    {
        for (const char* known : {"YYYY-MM-DD", "DD.MM.YYYY", "DD/MM/YYYY", "MM/DD/YYYY", "YYYYMMDD", "YYYY/MM/DD",
                                  "YYYY-MM", "MM.YYYY"})
            if (value == known)
                layout.dateFormat = value;
        return !layout.dateFormat.empty();
    }
    // Columns are counted from 1, while 0 header lines is a meaningful choice.
    const std::optional<int> number = Number(value, option == "--header-lines" ? 0 : 1);
    if (!number)
        return false;
    (option == "--date-column"  ? layout.dateColumn
     : option == "--tam-column" ? layout.tamColumn
     : option == "--tan-column" ? layout.tanColumn
     : option == "--tax-column" ? layout.taxColumn
                                : layout.headerLines) = *number;
    return true;
}

} // namespace

int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                     bool errIsTerminal)
{
    std::vector<std::string> files;
    bool optionsEnded = false;
    bool quiet = false;
    OpenImportOptions options;
    for (std::size_t a = 0; a < arguments.size(); ++a)
    {
        const std::string& argument = arguments[a];
        // A lone "-" and an empty argument count as files, and after "--" so does everything,
        // which lets a file name begin with a dash.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-")
            files.push_back(argument);
        else if (argument == "--")
            optionsEnded = true;
        else if (argument == "--quiet" || argument == "-q")
            quiet = true;
        else if (argument == "--keep-flagged")
            options.keepFlagged = true;
        else if (argument == "--fahrenheit")
            options.fahrenheit = true;
        else if (IsTableOption(argument))
        {
            // The value is the next argument whatever it looks like, so "--station --quiet" names
            // a station "--quiet". The length test comes first because arguments[a + 1] must exist
            // before it is read.
            if (a + 1 >= arguments.size() || !SetTableOption(options.table, argument, arguments[a + 1]))
            {
                err << "tundravik-import: " << argument << " needs "
                    << (a + 1 >= arguments.size() ? "a value" : "another value than '" + arguments[a + 1] + "'")
                    << "\n" << usage;
                return 2;
            }
            ++a;
        }
        else if (argument == "--help" || argument == "-h")
        {
            out << usage;
            return 0;
        }
        else if (argument == "--version")
        {
            out << "tundravik-import " << TUNDRAVIK_VERSION << "\n";
            return 0;
        }
        else
        {
            err << "tundravik-import: unknown option '" << argument << "'\n" << usage;
            return 2;
        }
    }
    if (files.size() < 2)
    {
        err << "tundravik-import: need a database and at least one report\n" << usage;
        return 2;
    }
    sqlDatabase* database = obFactory::instance().open(files[0]);
    if (!database)
    {
        // A database of another kind is one the reports cannot go into, like a failed import.
        const std::string& why = obFactory::instance().open_error();
        err << "tundravik-import: cannot open database '" << files[0] << "'" << (why.empty() ? "" : ": ")
            << why << "\n";
        return obFactory::instance().open_refused_foreign() ? 1 : 2;
    }
    // SQLite takes an empty name, ":memory:" and memory URIs as a database that lives only as
    // long as the connection: every report would be "imported" and then thrown away.
    const char* stored = sqlite3_db_filename(database->handle(), "main");
    if (stored == nullptr || *stored == '\0')
    {
        obFactory::instance().close();
        err << "tundravik-import: '" << files[0] << "' names no database file\n";
        return 2;
    }
    TerminalProgress terminal(err);
    ImportProgress* progress = errIsTerminal && !quiet ? &terminal : nullptr;
    ImportPosition position;
    position.reports = static_cast<int>(files.size()) - 1;
    int failed = 0;
    const std::vector<std::string> ordered =
        ImportOrder(std::vector<std::string>(files.begin() + 1, files.end()));
    for (std::size_t i = 0; i < ordered.size(); ++i)
    {
        const std::string& path = ordered[i];
        position.report = static_cast<int>(i) + 1;
        FileOutcome outcome;
        {
            // The reader's complaints are told below, with the file they are about.
            LogCapture quietLog;
            // The block ends the capture before anything is printed, so the previous log target is
            // back for the next file and for close().
            outcome = ImportFile(database, path, progress, position, options);
        }
        if (progress)
            terminal.Wipe();
        if (!outcome.zoneNote.empty())
            out << "Note: " << outcome.zoneNote << "\n";
        if (outcome.imported)
        {
            out << "Imported " << path << ": " << outcome.summary.Text() << "\n";
            continue;
        }
        // A file that is not XML leaves the importer's text empty and says why it could not
        // be read instead.
        std::string error = outcome.failure.empty() ? outcome.error : outcome.failure;
        // The text in failure takes the place of the one in error, while a read error is added
        // behind either, after a blank if something stands before it.
        if (!outcome.readError.empty())
            error += (error.empty() ? "" : " ") + outcome.readError;
        err << (outcome.format == FileFormat::XmlReport ? "Could not import XML, " : "Could not import: ") << error
            << " (" << path << ")\n";
        ++failed;
    }
    obFactory::instance().close();
    return failed == 0 ? 0 : 1;
}
