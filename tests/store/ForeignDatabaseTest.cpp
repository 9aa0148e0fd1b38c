// A file whose tables of our names lack our columns is not opened as a climate observations
// database, neither by the store nor by the command-line importer; tables and columns of its
// own beside ours are fine. Another program's lock is waited for a while.

#include "ImportCommand.h"
#include "obFactory.h"
#include "obStation.h"
#include "sqlDatabase.h"
#include "support/ExecuteSql.h"
#include "support/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <thread>

namespace
{

// All nine station columns, closed with a semicolon so that a case can append more statements.
// Cases built on it have a fitting obStation, which leaves the tables added after it to decide the
// outcome.
const char* const stationTable =
    "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude "
    "REAL, Name TEXT, Region TEXT, Stno INTEGER, Vfrom TEXT, Vuntil TEXT, PRIMARY "
    "KEY (Stno));";

// Builds a file per case, opens it through the factory and compares the message word for word. A
// misfit in a table of ours is told by table and column; a file refused for another program's
// tables gets their names listed, where five tables a to e shorten to "a, b, c and 2 more".
TEST(ForeignDatabase, OpenNamesWhatDoesNotFit)
{
    // In the several-misfits case obTempMon_2 is created first, yet obTempDay_9 is reported
    // because it sorts first by name. Types are matched by kind and not by spelling: DOUBLE and
    // FLOAT pass for REAL, VARCHAR(40) for TEXT. A number suffix counts in its plain form only, so
    // obTempDay_007 and obTempDay_-07 may lack our columns.
    const struct
    {
        const char* what;
        std::string tables;
        const char* error; // empty when the file opens
    } cases[] = {
        {"a new file", "", ""},
        {"our own tables",
         std::string(stationTable) + "CREATE TABLE obTempDay_18700 (JD REAL, TAM REAL, TAN REAL, "
                                     "TAX REAL, PRIMARY KEY (JD));",
         ""},
        {"extra columns and tables of its own",
         "CREATE TABLE obStation (Stno INTEGER PRIMARY KEY, Name TEXT, Vfrom TEXT, Vuntil TEXT, Altitude "
         "DOUBLE, "
         "Latitude FLOAT, Longitude REAL, County VARCHAR(40), Region TEXT, Note TEXT);"
         "CREATE TABLE notes (text TEXT); CREATE TABLE obTempDay_x (a); CREATE TABLE obTempDay_007 (a);"
         "CREATE TABLE obTempMon_5 (JD REAL, TAM REAL, TAMA REAL, TAN REAL, TANM REAL, TAX REAL, TAXM REAL, "
         "Source TEXT);",
         ""},
        {"our tables written another way",
         std::string(stationTable) + "create table obTempDay_1(JD REAL,TAM REAL,TAN REAL,TAX REAL,primary key(JD));"
                                     "CREATE TABLE obTempMon_2 (TAXM REAL, TAX REAL, TANM REAL, TAN REAL, TAMA "
                                     "REAL, TAM REAL, JD REAL PRIMARY KEY);",
         ""},
        {"several misfits, the first by name told",
         std::string(stationTable) + "CREATE TABLE obTempMon_2 (JD REAL, TAM TEXT, TAMA REAL, TAN REAL, TANM REAL, "
                                     "TAX REAL, TAXM REAL); CREATE TABLE obTempDay_9 (JD REAL, TAM REAL);",
         "It is not a climate observations database: table obTempDay_9 has no column TAN."},
        {"stations with too few columns",
         "CREATE TABLE obStation (Stno INTEGER PRIMARY KEY, Name TEXT, County TEXT, Latitude REAL);",
         "It is not a climate observations database: table obStation has no column Altitude."},
        {"station numbers as text",
         "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude REAL, Name TEXT, "
         "Region "
         "TEXT, Stno TEXT, Vfrom TEXT, Vuntil TEXT);",
         "It is not a climate observations database: column Stno of table obStation is not of type INTEGER."},
        {"daily values without TAX",
         std::string(stationTable) + "CREATE TABLE obTempDay_18700 (JD REAL, TAM REAL, TAN REAL);",
         "It is not a climate observations database: table obTempDay_18700 has no column TAX."},
        {"monthly values as text",
         "CREATE TABLE obTempMon_5 (JD REAL, TAM TEXT, TAMA REAL, TAN REAL, TANM REAL, "
         "TAX REAL, TAXM REAL);",
         "It is not a climate observations database: column TAM of table obTempMon_5 is not of type REAL."},
        {"a negative station's daily values without TAX",
         std::string(stationTable) + "CREATE TABLE \"obTempDay_-1\" (JD REAL, TAM REAL, TAN REAL);",
         "It is not a climate observations database: table obTempDay_-1 has no column TAX."},
        {"names that only look like a negative station's",
         "CREATE TABLE \"obTempDay_-0\" (a); CREATE TABLE \"obTempDay_-07\" (a);", ""},
        {"another program's tables only", "CREATE TABLE customers (id INTEGER); CREATE TABLE orders (id INTEGER);",
         "It is not a climate observations database: its tables are another program's: customers, orders."},
        {"many tables of another program",
         "CREATE TABLE a (x); CREATE TABLE b (x); CREATE TABLE c (x); CREATE TABLE d (x); CREATE TABLE e (x);",
         "It is not a climate observations database: its tables are another program's: a, b, c and 2 more."},
        {"SQLite's own table beside another program's",
         "CREATE TABLE customers (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT);",
         "It is not a climate observations database: its tables are another program's: customers."},
        {"a table of ours this program added later, alone", "CREATE TABLE obStationSource (Stno INTEGER, Source TEXT);",
         ""},
        {"a table of another program under our name", "CREATE TABLE obStation (id INTEGER, label TEXT);",
         "It is not a climate observations database: table obStation has no column Altitude."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        test::TempDir folder;
        const std::string path = folder.file("file.clo");
        if (!c.tables.empty())
            test::ExecuteSql(path, c.tables);
        obFactory& factory = obFactory::instance();
        sqlDatabase* database = factory.open(path);
        EXPECT_EQ(factory.open_error(), c.error);
        // An empty text means the file opens, so the first character of the expected error also
        // gives the two flags: in these cases a foreign refusal and a null pointer go together.
        EXPECT_EQ(factory.open_refused_foreign(), *c.error != '\0');
        EXPECT_EQ(database == nullptr, *c.error != '\0');
        EXPECT_EQ(factory.database(), database);
        if (database != nullptr)
        {
            // Usable: a station goes in beside whatever else the file holds.
            obStationValues values;
            values.stno = 42;
            values.name = "NEW";
            EXPECT_TRUE(obStation(database).save_values(values, false));
        }
        // Runs after refusals as well: the factory is one shared instance and would otherwise
        // carry an open database into the next case.
        factory.close();
    }
}

// misfit() has to look at the tables as they are at each call, not repeat what open() found. It
// gives the bare clause; open_error() puts "It is not a climate observations database: " before
// such words and a full stop after them.
TEST(ForeignDatabase, ATableChangedAfterOpeningIsSeen)
{
    test::TempDir folder;
    const std::string path = folder.file("file.clo");
    sqlDatabase* database = obFactory::instance().open(path);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(obFactory::misfit(*database), "");
    test::ExecuteSql(path, "CREATE TABLE obStation (Stno INTEGER PRIMARY KEY, Name TEXT);");
    EXPECT_EQ(obFactory::misfit(*database), "table obStation has no column Altitude");
    obFactory::instance().close();
}

TEST(ForeignDatabase, CommandLineImporterLeavesAnotherProgramsFileAlone)
{
    test::TempDir folder;
    const std::string path = folder.file("shop.sqlite");
    test::ExecuteSql(path, "CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT);");
    const std::string report = folder.file("report.xml");
    test::WriteFile(report, "<report name='DAILY_VALUES'/>");
    std::ostringstream out, err;
    EXPECT_EQ(RunImportCommand({path, report}, out, err), 1);
    EXPECT_EQ(err.str(), "tundravik-import: cannot open database '" + path +
                             "': It is not a climate observations database: its tables are another program's: "
                             "customers.\n");
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    // sqlite_master has a row per table, index, view and trigger. customers takes just one,
    // because INTEGER PRIMARY KEY is the rowid itself and gets no index, so a count above 1 means
    // that something was added.
    sqlite3_prepare_v2(connection, "SELECT count(*) FROM sqlite_master", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), 1) << "nothing of ours was added beside its table";
    // The statement goes first: sqlite3_close() fails with SQLITE_BUSY while a prepared statement
    // is left.
    sqlite3_finalize(count);
    sqlite3_close(connection);
}

// Here the table bears our name but lacks columns, so the message names table and column instead
// of listing tables.
TEST(ForeignDatabase, CommandLineImporterRefusesIt)
{
    test::TempDir folder;
    const std::string path = folder.file("file.clo");
    test::ExecuteSql(path, "CREATE TABLE obStation (Stno INTEGER PRIMARY KEY, Name TEXT);");
    const std::string report = folder.file("report.xml");
    test::WriteFile(report, "<report name='DAILY_VALUES'/>");
    std::ostringstream out, err;
    EXPECT_EQ(RunImportCommand({path, report}, out, err), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "tundravik-import: cannot open database '" + path +
                             "': It is not a climate observations database: table obStation has no column "
                             "Altitude.\n");
}

/// Another connection that holds the file's write lock (as a program in the middle of
/// writing does) until released.
class Writer
{
public:
    explicit Writer(const std::string& path)
    {
        EXPECT_EQ(sqlite3_open(path.c_str(), &connection_), SQLITE_OK);
        // EXCLUSIVE locks at once, whereas a plain BEGIN takes no lock until a statement reads or
        // writes. Under the default rollback journal it keeps readers out too, so even a look at
        // the tables has to wait.
        EXPECT_EQ(sqlite3_exec(connection_, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~Writer()
    {
        // Ends the transaction if the test has not done so. After an earlier release the COMMIT
        // fails for want of a transaction, and that result is ignored.
        release();
        sqlite3_close(connection_);
    }
    void release() { sqlite3_exec(connection_, "COMMIT;", nullptr, nullptr, nullptr); }

private:
    sqlite3* connection_ = nullptr;
};

TEST(ForeignDatabase, AShortWriteElsewhereIsWaitedFor)
{
    test::TempDir folder;
    const std::string path = folder.file("file.clo");
    // Has to come before the Writer, whose lock would stand in the way of creating the table.
    test::ExecuteSql(path, stationTable);
    Writer writer(path);
    std::thread finish(
        [&]
        {
            // Must stay shorter than the time open() is willing to wait, or the open below fails.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            writer.release();
        });
    // EXPECT and not ASSERT: a fatal failure would return before join(), and destroying a joinable
    // std::thread ends the program.
    EXPECT_NE(obFactory::instance().open(path), nullptr);
    // Also keeps the lambda, which holds writer by reference, from using it after its destruction.
    finish.join();
    EXPECT_EQ(obFactory::instance().open_error(), "");
    obFactory::instance().close();
}

// Nobody releases the lock while open() runs, so it has to give up by itself and leave a message.
TEST(ForeignDatabase, AFileLockedLongerIsRefusedWithTheReason)
{
    test::TempDir folder;
    const std::string path = folder.file("file.clo");
    test::ExecuteSql(path, stationTable);
    Writer writer(path);
    EXPECT_EQ(obFactory::instance().open(path), nullptr);
    EXPECT_EQ(obFactory::instance().open_error(), "Another program is writing to it (database is locked).");
    // A locked file is not judged foreign; the flag stays false because its tables were not the
    // reason.
    EXPECT_FALSE(obFactory::instance().open_refused_foreign());
}

} // namespace
