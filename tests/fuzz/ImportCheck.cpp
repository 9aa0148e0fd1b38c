/*
 * Imports one report into a new database and judges what is left behind, collecting each problem
 * as a line of text. CheckImport clears the last run's database, writes the report to disk, and
 * hands both paths to ImportInto, which imports through the shared factory and closes the database
 * again. Only then does CheckStored open the file through a separate read-only connection, so it
 * judges what reached the disk. A single findings string passes through these steps, and staying
 * empty is what counts as a pass.
 */
#include "ImportCheck.h"

#include "LogCapture.h"
#include "obFactory.h"
#include "sqlDatabase.h"
#include "wxImportXml.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <sqlite3.h>
#include <vector>

namespace
{

using Row = std::vector<std::string>;

// Day numbers of years 1 to 9999, the importer's range, with a day to spare for the time zone.
constexpr double firstDayNumber = 1721424.0;
// In the Gregorian calendar, midnight of 1 January of year 1 is 1721425.5 and that of 31 December
// 9999 is 5373484.5, so each bound lies a day and a half outside.
constexpr double lastDayNumber = 5373486.0;
constexpr double missing = -9999;

// The marker -9999 is let through by exact comparison, since it lies far outside the temperature
// range. The range itself is open: -273.15 is refused, -273.1 fits.
bool StoredValueFits(const std::string& name, double value)
{
    if (name == "JD")
        return value >= firstDayNumber && value <= lastDayNumber;
    return value == missing || (value > -273.15 && value < 273.15);
}

// The names the program gives its tables: obStation, and obTempDay_ or obTempMon_ followed by a
// station number written as the store writes it.
bool IsProgramTable(const std::string& name)
{
    if (name == "obStation")
        return true;
    for (const char* prefix : {"obTempDay_", "obTempMon_"})
    {
        if (name.rfind(prefix, 0) != 0)
            continue;
        // Converting to a number and back shows whether the spelling is the plain one: "007" comes
        // back as "7", "12x" as "12" and an empty suffix as "0", so all three are refused, while
        // "-5" passes. A number too long for strtoll is clamped and fails the 32-bit range.
        const std::string number = name.substr(std::strlen(prefix));
        const long long value = std::strtoll(number.c_str(), nullptr, 10);
        return std::to_string(value) == number && value >= INT32_MIN && value <= INT32_MAX;
    }
    return false;
}

// Every row of `sql`, each column as its text ("NULL" for null); an error becomes a finding.
std::vector<Row> Rows(sqlite3* connection, const std::string& sql, std::string& findings)
{
    std::vector<Row> rows;
    char* message = nullptr;
    const auto collect = [](void* target, int count, char** values, char**)
    {
        Row row;
        for (int i = 0; i < count; ++i)
            row.emplace_back(values[i] != nullptr ? values[i] : "NULL");
        static_cast<std::vector<Row>*>(target)->push_back(row);
        return 0;
    };
    // Rows collected before an error are still returned, so a caller can get both rows and a
    // finding.
    if (sqlite3_exec(connection, sql.c_str(), collect, &rows, &message) != SQLITE_OK)
        findings += sql + " failed: " + (message != nullptr ? message : "") + "\n";
    sqlite3_free(message);
    return rows;
}

// Imports the report at `report` into a new `database`, adding what went wrong to `findings`;
// false when the database could not even be opened.
bool ImportInto(const std::string& database, const std::string& report, std::string& findings)
{
    sqlDatabase* open = obFactory::instance().open(database);
    if (open == nullptr)
    {
        findings += "a new database could not be opened\n";
        return false;
    }
    LogCapture log;
    wxImportXml importer;
    bool imported = false;
    std::string reason;
    try
    {
        imported = importer.Import(open, report);
        reason = importer.GetError();
    }
    catch (const std::exception& failure)
    {
        // An exception counts as a failed import that gave its reason, not as a finding in itself.
        reason = failure.what();
    }
    // A failed import is acceptable as long as the importer or the captured log says why.
    if (!imported && reason.empty() && log.Errors().empty())
        findings += "the import failed without saying why\n";
    // SQLite turns autocommit off between BEGIN and its COMMIT or ROLLBACK. This has to be asked
    // before the close below, while the handle still exists.
    if (sqlite3_get_autocommit(open->handle()) == 0)
        findings += "the import left a transaction open\n";
    obFactory::instance().close();
    return true;
}

// The file's tables and values, read by a connection of its own.
std::string CheckStored(const std::string& database)
{
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // too.
        sqlite3_close(connection);
        return "the database cannot be opened after the import\n";
    }
    std::string findings;
    const std::vector<Row> integrity = Rows(connection, "PRAGMA integrity_check;", findings);
    if (integrity.size() != 1 || integrity[0] != Row{"ok"})
        findings += "integrity_check does not say ok\n";
    for (const Row& entry : Rows(connection, "SELECT type, name FROM sqlite_master ORDER BY name;", findings))
    {
        const std::string& type = entry[0];
        const std::string& name = entry[1];
        // SQLite creates these indexes itself for UNIQUE and PRIMARY KEY constraints.
        if (type == "index" && name.rfind("sqlite_autoindex_", 0) == 0)
            continue;
        if (type != "table" || !IsProgramTable(name))
        {
            findings += "the file holds " + type + " " + name + ", which is not the program's\n";
            continue;
        }
        if (name == "obStation")
            continue;
        sqlite3_stmt* statement = nullptr;
        // The quotes are needed because a negative station number puts a minus sign in the table
        // name.
        if (sqlite3_prepare_v2(connection, ("SELECT * FROM \"" + name + "\";").c_str(), -1, &statement,
                               nullptr) != SQLITE_OK)
        {
            findings += "table " + name + " cannot be read\n";
            continue;
        }
        // The first value that does not fit ends the scan, so a table adds at most one such
        // finding.
        bool fits = true;
        while (fits && sqlite3_step(statement) == SQLITE_ROW)
        {
            for (int i = 0; fits && i < sqlite3_column_count(statement); ++i)
            {
                const std::string column = sqlite3_column_name(statement, i);
                const double value = sqlite3_column_double(statement, i);
                if (sqlite3_column_type(statement, i) != SQLITE_FLOAT || !StoredValueFits(column, value))
                {
                    char text[64];
                    std::snprintf(text, sizeof text, "%.17g", value);
                    findings += "table " + name + " holds " + column + " " + text + "\n";
                    fits = false;
                }
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return findings;
}

} // namespace

std::string CheckImport(const std::string& report, const std::string& folder)
{
    const std::string reportPath = folder + "/report.xml";
    const std::string database = folder + "/checked.clo";
    // Both file names are the same on every call. A journal left from an earlier run could be
    // rolled back into the new database, so it goes as well.
    std::remove(database.c_str());
    std::remove((database + "-journal").c_str());
    {
        // Binary mode keeps the report's bytes as they are, and the end of this block closes the
        // file before the importer reads it.
        std::ofstream out(reportPath, std::ios::binary);
        out.write(report.data(), static_cast<std::streamsize>(report.size()));
        if (!out)
            return "the report could not be written to " + reportPath + "\n";
    }
    std::string findings;
    if (ImportInto(database, reportPath, findings))
        findings += CheckStored(database);
    return findings;
}
