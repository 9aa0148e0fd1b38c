#include "ImportCommand.h"

#include "LogCapture.h"
#include "ReportImport.h"

#include <chrono>
#include <sqlite3.h>

#include "obFactory.h"
#include "sqlDatabase.h"

#ifndef TUNDRAVIK_VERSION
#define TUNDRAVIK_VERSION "unknown"
#endif

namespace
{

const char* const usage = "Usage: tundravik-import [--quiet] DATABASE.clo REPORT.xml...\n"
                          "Imports climate reports into a climate observations database, in the\n"
                          "order given. The database file is created when it does not exist.\n"
                          "\n"
                          "  --quiet     no progress line on a terminal\n"
                          "  --help      show this help and exit\n"
                          "  --version   show the version and exit\n"
                          "\n"
                          "Exit status: 0 when every report was imported, 1 when any failed or\n"
                          "the database is not a climate observations database, 2 for wrong\n"
                          "arguments or a database that cannot be opened.\n";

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
        const int stage = at.stations == 0 ? 0 : at.stationList ? 1 : 2;
        if (at.report == report_ && stage == stage_ && now - shown_ < std::chrono::milliseconds(100))
            return true;
        report_ = at.report;
        stage_ = stage;
        shown_ = now;
        std::string line = "[" + std::to_string(at.report) + "/" + std::to_string(at.reports) + "] " +
                           FileNameOf(at.path) + ": ";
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
    void Show(const std::string& line)
    {
        std::string shown = "\r" + line;
        if (line.size() < width_)
            shown += std::string(width_ - line.size(), ' ') + "\r" + line;
        width_ = line.size();
        err_ << shown << std::flush;
    }

    std::ostream& err_;
    int report_ = 0;
    int stage_ = 0;
    std::chrono::steady_clock::time_point shown_;
    std::size_t width_ = 0;
};

} // namespace

int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                     bool errIsTerminal)
{
    std::vector<std::string> files;
    bool optionsEnded = false;
    bool quiet = false;
    for (const std::string& argument : arguments)
    {
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-")
            files.push_back(argument);
        else if (argument == "--")
            optionsEnded = true;
        else if (argument == "--quiet" || argument == "-q")
            quiet = true;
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
    for (std::size_t i = 1; i < files.size(); ++i)
    {
        const std::string& path = files[i];
        position.report = static_cast<int>(i);
        ReportOutcome outcome;
        {
            // The reader's complaints are told below, with the file they are about.
            LogCapture quietLog;
            outcome = ImportReport(database, path, progress, position);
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
        if (!outcome.readError.empty())
            error += (error.empty() ? "" : " ") + outcome.readError;
        err << "Could not import XML, " << error << " (" << path << ")\n";
        ++failed;
    }
    obFactory::instance().close();
    return failed == 0 ? 0 : 1;
}
