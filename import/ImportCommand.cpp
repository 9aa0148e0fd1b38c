#include "ImportCommand.h"

#include "LogCapture.h"
#include "wxImportXml.h"

#include <exception>
#include <sqlite3.h>

#include "obFactory.h"
#include "sqlDatabase.h"

#ifndef TUNDRAVIK_VERSION
#define TUNDRAVIK_VERSION "unknown"
#endif

namespace
{

const char* const usage = "Usage: tundravik-import DATABASE.clo REPORT.xml...\n"
                          "Imports climate reports into a climate observations database, in the\n"
                          "order given. The database file is created when it does not exist.\n"
                          "\n"
                          "  --help      show this help and exit\n"
                          "  --version   show the version and exit\n"
                          "\n"
                          "Exit status: 0 when every report was imported, 1 when any failed or\n"
                          "the database is not a climate observations database, 2 for wrong\n"
                          "arguments or a database that cannot be opened.\n";

// Imports one report; the text after "Could not import XML, " when it fails, none otherwise.
bool ImportReport(sqlDatabase* database, const std::string& path, std::string& error)
{
    LogCapture log;
    wxImportXml importer;
    try
    {
        if (importer.Import(database, path))
            return true;
        error = importer.GetError();
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
    }
    // A file that is not XML leaves the importer's text empty and says why in the log.
    for (const std::string& message : log.Errors())
        error += (error.empty() ? "" : " ") + message;
    return false;
}

} // namespace

int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& argument : arguments)
    {
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-")
            files.push_back(argument);
        else if (argument == "--")
            optionsEnded = true;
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
    int failed = 0;
    for (std::size_t i = 1; i < files.size(); ++i)
    {
        std::string error;
        if (ImportReport(database, files[i], error))
            out << "Imported " << files[i] << "\n";
        else
        {
            err << "Could not import XML, " << error << " (" << files[i] << ")\n";
            ++failed;
        }
    }
    obFactory::instance().close();
    return failed == 0 ? 0 : 1;
}
