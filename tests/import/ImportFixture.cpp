/*
 * Gives the import tests a database opened before and closed after each test, small builders that
 * nest observations in a table and tables in a report, and access by SQL. Import() goes through
 * the factory's connection, while Query() opens a read-only one of its own for each call and so
 * sees what has been committed. SetUp() must have opened the file before either is of use.
 */
#include "ImportFixture.h"

#include <sqlite3.h>

#include "obFactory.h"

namespace test
{

Rows Query(const std::string& path, const std::string& sql)
{
    Rows rows;
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        ADD_FAILURE() << "cannot open " << path;
        // SQLite can hand back a handle even when opening fails, so it is closed here too.
        sqlite3_close(connection);
        return rows;
    }
    char* message = nullptr;
    const auto collect = [](void* target, int count, char** values, char**)
    {
        std::vector<std::string> row;
        for (int i = 0; i < count; ++i)
            row.emplace_back(values[i] ? values[i] : "NULL");
        static_cast<Rows*>(target)->push_back(row);
        return 0;
    };
    // An SQL error becomes a last row, so a comparison with expected rows fails and shows the
    // message.
    if (sqlite3_exec(connection, sql.c_str(), collect, &rows, &message) != SQLITE_OK)
        rows.push_back({std::string("error: ") + (message ? message : "")});
    sqlite3_free(message);
    sqlite3_close(connection);
    return rows;
}

std::string Report(const std::string& kind, const std::string& tables)
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n<report name='" + kind + "'>\n" + tables +
           "\n</report>\n";
}

std::string DailyTable(const std::string& id, const std::string& observations)
{
    return "<table name='DAILY_VALUES'><St.no id='" + id + "'>" + observations + "</St.no></table>";
}

std::string Day(const std::string& date, const std::string& cells)
{
    return "<Obs Date='" + date + "'>" + cells + "</Obs>\n";
}

void ImportTest::SetUp()
{
    ASSERT_TRUE(obFactory::instance().open(database));
}

void ImportTest::TearDown()
{
    obFactory::instance().close();
}

std::string ImportTest::Count(const std::string& table) const
{
    // Asking the schema first is what makes a missing table count as "0": counting its rows
    // directly would give an error text.
    if (Query("SELECT count(*) FROM sqlite_master WHERE name = '" + table + "'")[0][0] == "0")
        return "0";
    return Query("SELECT count(*) FROM \"" + table + "\"")[0][0];
}

bool ImportTest::Import(const std::string& xml)
{
    const std::string path = folder.file("report.xml");
    // The file name is fixed, so each import replaces the report before it.
    WriteFile(path, xml);
    wxImportXml importer;
    const bool imported = importer.Import(obFactory::instance().database(), path);
    error = importer.GetError();
    return imported;
}

} // namespace test
