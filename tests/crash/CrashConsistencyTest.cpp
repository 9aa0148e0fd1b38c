// An import killed at any moment leaves a whole database: SQLite's journal takes back the
// transaction the kill cut short, and the importer's transactions are drawn around whole
// stations, so a station's values are all there or none, and importing the report again
// gives the database a clean import gives.

#include "ReportGenerator.h"
#include "obFactory.h"
#include "sqlDatabase.h"
#include "support/TempDir.h"
#include "wxImportXml.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/log.h>

namespace
{

/// Table name to its rows in row-id order, each row as "rowid|column|column...".
using Dump = std::map<std::string, std::vector<std::string>>;

Dump DumpTables(const std::string& path)
{
    Dump dump;
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        ADD_FAILURE() << "cannot open " << path;
        sqlite3_close(connection);
        return dump;
    }
    const auto collect = [](void* target, int count, char** values, char**)
    {
        std::string row;
        for (int i = 0; i < count; ++i)
            row += std::string(i > 0 ? "|" : "") + (values[i] != nullptr ? values[i] : "NULL");
        static_cast<std::vector<std::string>*>(target)->push_back(row);
        return 0;
    };
    std::vector<std::string> check;
    EXPECT_EQ(sqlite3_exec(connection, "PRAGMA integrity_check;", collect, &check, nullptr), SQLITE_OK);
    EXPECT_EQ(check, std::vector<std::string>{"ok"}) << path;
    std::vector<std::string> names;
    sqlite3_exec(connection, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;", collect,
                 &names, nullptr);
    for (const std::string& name : names)
        EXPECT_EQ(sqlite3_exec(connection, ("SELECT rowid, * FROM " + name + " ORDER BY rowid;").c_str(),
                               collect, &dump[name], nullptr),
                  SQLITE_OK)
            << name;
    sqlite3_close(connection);
    return dump;
}

bool ImportReport(const std::string& database, const std::string& report)
{
    sqlDatabase* open = obFactory::instance().open(database);
    const bool imported = open != nullptr && wxImportXml().Import(open, report);
    obFactory::instance().close();
    return imported;
}

/// Where the child dies: when the `occurrence`th statement beginning with `statement` starts
/// to run; with no statement, whenever the parent kills it after the import has begun.
struct KillPoint
{
    const char* where;
    const char* statement;
    int occurrence;
};

int KillAtStatement(unsigned, void* context, void*, void* text)
{
    auto* point = static_cast<KillPoint*>(context);
    if (std::strncmp(static_cast<const char*>(text), point->statement, std::strlen(point->statement)) == 0 &&
        --point->occurrence == 0)
        raise(SIGKILL);
    return 0;
}

/// Imports `report` into `database` in a child process that is killed at `point`.
void ImportKilled(const std::string& database, const std::string& report, KillPoint point)
{
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(started[0]);
        sqlDatabase* open = obFactory::instance().open(database);
        if (open == nullptr)
            _exit(3);
        if (point.statement != nullptr)
            sqlite3_trace_v2(open->handle(), SQLITE_TRACE_STMT, KillAtStatement, &point);
        if (write(started[1], "!", 1) != 1)
            _exit(3);
        wxImportXml().Import(open, report);
        _exit(0); // the kill point never came
    }
    close(started[1]);
    char signal = 0;
    ASSERT_EQ(read(started[0], &signal, 1), 1);
    close(started[0]);
    if (point.statement == nullptr)
        kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The parent's kill lands while the report is read unless this process was held up for
    // longer than the whole import takes; a finished import is then whole all the same.
    const bool finished = point.statement == nullptr && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ASSERT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        << point.where << ": the child was not killed, status " << status;
}

TEST(CrashConsistency, KilledImportLeavesWholeStationsAndImportsAgainLikeCleanOne)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    test::TempDir folder;
    const std::string report = folder.file("report.xml");
    {
        std::ofstream out(report);
        ReportOptions options;
        options.stations = 10;
        options.years = 5;
        WriteReport(out, options);
    }
    const std::string clean = folder.file("clean.clo");
    ASSERT_TRUE(ImportReport(clean, report));
    const Dump expected = DumpTables(clean);
    ASSERT_EQ(expected.size(), 11u); // the stations and ten daily tables

    // The import writes the ten stations first, each in a transaction of its own, then each
    // station's values in one transaction, which also creates the station's table.
    const int rowsPerStation = static_cast<int>(expected.rbegin()->second.size());
    const KillPoint points[] = {
        {"while reading the report", nullptr, 0},
        {"between two stations' records", "BEGIN", 4},
        {"between two stations' values", "BEGIN", 14},
        {"as a station's table is created", "CREATE TABLE obTempDay_", 6},
        {"in the middle of a station's values", "INSERT INTO obTempDay_",
         2 * rowsPerStation + rowsPerStation / 2},
        {"as a station's values are committed", "COMMIT", 16},
    };
    for (const KillPoint& point : points)
    {
        SCOPED_TRACE(point.where);
        const std::string database =
            folder.file(std::string("killed-") + std::to_string(&point - points) + ".clo");
        ImportKilled(database, report, point);
        // Whatever survived is whole: each table as the clean import has it, stations in order.
        for (const auto& [name, rows] : DumpTables(database))
        {
            ASSERT_EQ(expected.count(name), 1u) << name;
            const std::vector<std::string>& all = expected.at(name);
            if (name == "obStation")
                EXPECT_TRUE(rows.size() <= all.size() && std::equal(rows.begin(), rows.end(), all.begin()))
                    << rows.size() << " stations";
            else
                EXPECT_EQ(rows, all) << name << " is not whole";
        }
        ASSERT_TRUE(ImportReport(database, report));
        EXPECT_EQ(DumpTables(database), expected);
    }
}

} // namespace
