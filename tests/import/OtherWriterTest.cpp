// Imports beside another program writing to the same database: tables it made after this
// connection opened the file are written into, and two importers at once end with the union.

#include "ImportFixture.h"
#include "ReportImport.h"
#include "support/ExecuteSql.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "obFactory.h"
#include "obStation.h"
#include "obTempDay.h"
#include "sqlRow.h"

namespace
{

using test::DailyTable;
using test::Day;
using test::Report;
using test::Rows;

// Puts the same id into the station list and the daily table, so the day rows refer to a station
// the report lists. The name follows from the id, for example S100 for 100.
std::string StationReport(const std::string& id, const std::string& days)
{
    return Report("DAILY_VALUES", "<table name='STATIONS'><St.no id='" + id + "'><NAME>S" + id +
                                      "</NAME></St.no></table>" + test::dailyElements + DailyTable(id, days));
}

class OtherWriterTest : public test::ImportTest
{
};

TEST_F(OtherWriterTest, TablesMadeByAnotherProgramSinceTheOpenAreWrittenInto)
{
    // Each case starts from a new database file. Only the SQL run between the open and the import
    // differs.
    struct Case
    {
        const char* name;
        std::string other;  // what the other program does after this connection opened the file
        Rows expected;      // the station's daily rows afterwards
    };
    // The SQL comes from the program's own table definitions, so the tables made from outside have
    // the columns the import expects. Daily rows lie in one table per station, with the id at the
    // end of its name.
    const std::string station = obStation::definition().create_sql("obStation");
    const std::string daily = obTempDay::definition().create_sql("obTempDay_100");
    // 1 and 2 January 2010 are the day numbers 2455197.5 and 2455198.5. The last case adds
    // 2455199.5, a day the report does not have, so all three rows must be there afterwards.
    const Case cases[] = {
        {"nothing", "", Rows{{"2455197.5"}, {"2455198.5"}}},
        {"the station table", station, Rows{{"2455197.5"}, {"2455198.5"}}},
        {"both tables", station + daily, Rows{{"2455197.5"}, {"2455198.5"}}},
        {"both tables and a value of its own",
         station + daily + "INSERT INTO obTempDay_100 (JD, TAM, TAN, TAX) VALUES (2455199.5, 3, -1, 5);",
         Rows{{"2455197.5"}, {"2455198.5"}, {"2455199.5"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The connection to the previous case's file is closed before that file is removed. The
        // open must also come before ExecuteSql, or the tables would already be there when the
        // connection is made.
        obFactory::instance().close();
        std::remove(database.c_str());
        ASSERT_TRUE(obFactory::instance().open(database));
        if (!std::string(c.other).empty())
            test::ExecuteSql(database, c.other);

        EXPECT_TRUE(Import(StationReport("100", Day("01.01.2010", "<TAM>1</TAM>") + Day("02.01.2010", "<TAM>2</TAM>"))));
        EXPECT_EQ(error, "");
        EXPECT_EQ(Query("SELECT JD FROM obTempDay_100 ORDER BY JD"), c.expected);
        // Just one row, whether the station table was made by the import or was there before it.
        EXPECT_EQ(Query("SELECT Stno FROM obStation"), (Rows{{"100"}}));
    }
}

TEST_F(OtherWriterTest, ATableAnotherProgramDroppedIsMadeAgain)
{
    // The first import makes the table through this connection, so the drop happens behind the
    // back of a connection that has already written to it.
    ASSERT_TRUE(Import(StationReport("100", Day("01.01.2010", "<TAM>1</TAM>"))));
    test::ExecuteSql(database, "DROP TABLE obTempDay_100;");

    EXPECT_TRUE(Import(StationReport("100", Day("02.01.2010", "<TAM>2</TAM>"))));
    EXPECT_EQ(error, "");
    // The row of 1 January went with the dropped table, so only the second report's day is left.
    EXPECT_EQ(Query("SELECT JD FROM obTempDay_100"), (Rows{{"2455198.5"}}));
}

// Both importers open the file before either writes (the timing that lost a whole report),
// then import reports of the same stations with different days at once.
TEST_F(OtherWriterTest, TwoImportersAtOnceEndWithTheUnion)
{
    // An SQLite connection must not be carried across a fork, so the fixture's is closed here and
    // each child opens its own.
    obFactory::instance().close();
    const std::string reports[] = {folder.file("a.xml"), folder.file("b.xml")};
    for (int k = 0; k < 2; ++k)
    {
        std::string days;
        // February 2010 has 28 days, so every date exists in both months. The first report gets
        // January and the second February, so no day is in both.
        for (int day = 1; day <= 28; ++day)
            days += Day((day < 10 ? "0" : "") + std::to_string(day) + (k == 0 ? ".01.2010" : ".02.2010"),
                        "<TAM>" + std::to_string(day) + "</TAM>");
        std::string tables = "<table name='DAILY_VALUES'>";
        for (const char* id : {"100", "200", "300"})
            tables += std::string("<St.no id='") + id + "'>" + days + "</St.no>";
        tables += "</table>";
        test::WriteFile(reports[k], Report("DAILY_VALUES", "<table name='STATIONS'><St.no id='100'/><St.no "
                                                           "id='200'/><St.no id='300'/></table>" +
                                                               std::string(test::dailyElements) + tables));
    }
    // Two pipes hold the children at a common starting point: each reports on the first that it
    // has opened the file, then waits on the second for the parent.
    int opened[2];
    int go[2];
    ASSERT_EQ(pipe(opened), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int k = 0; k < 2; ++k)
    {
        children[k] = fork();
        ASSERT_GE(children[k], 0);
        if (children[k] == 0)
        {
            sqlDatabase* db = obFactory::instance().open(database);
            // A failed open is reported as well, so the parent's read gets its byte either way.
            char byte = db != nullptr ? 'o' : 'x';
            ssize_t io = write(opened[1], &byte, 1);
            // Blocks until the parent has heard from both children. The sum is 2 only if both the
            // write and this read moved their one byte.
            io += read(go[0], &byte, 1);
            const ReportOutcome outcome = ImportReport(db, reports[k], nullptr, ImportPosition());
            obFactory::instance().close();
            // Three stations of 28 days with one value each make 84 values.
            if (!outcome.imported || outcome.summary.values != 3 * 28)
                std::fprintf(stderr, "importer %d: %s%s %ld values\n", k, outcome.error.c_str(), outcome.failure.c_str(),
                             outcome.summary.values);
            // Leaves without returning into the test runner, whose fixture clean-up belongs to the
            // parent. The exit code carries the verdict, because a failed expectation in a child
            // would not reach the parent's results.
            _exit(io == 2 && outcome.imported && outcome.summary.values == 3 * 28 ? 0 : 1);
        }
    }
    // One byte from each child. Both are the same letter, so it does not matter which child was
    // first.
    char both[2] = {};
    ASSERT_EQ(read(opened[0], &both[0], 1), 1);
    ASSERT_EQ(read(opened[0], &both[1], 1), 1);
    EXPECT_EQ(std::string(both, 2), "oo");
    // Each child reads a single byte, so two bytes let both go.
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an importer lost values";
    }
    for (int fd : {opened[0], opened[1], go[0], go[1]})
        close(fd);
    // 28 January days and 28 February days make 56 for each station.
    for (const char* id : {"100", "200", "300"})
        EXPECT_EQ(Count(std::string("obTempDay_") + id), "56") << id;
    EXPECT_EQ(Query("SELECT count(*) FROM obStation"), (Rows{{"3"}}));
}

} // namespace

namespace
{

// A program stopped mid-write leaves a hot journal; on a read-only medium it cannot be rolled
// back, and the file must not look like an empty database.
TEST_F(OtherWriterTest, AHotJournalOnAReadOnlyFolderIsToldNotShownEmpty)
{
    // Gives the file a station and a day, so that showing it as empty would be plainly wrong.
    ASSERT_TRUE(Import(StationReport("100", Day("01.01.2010", "<TAM>1</TAM>"))));
    obFactory::instance().close();
    test::TempDir medium;
    const std::string copy = medium.file("copy.clo");
    {
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &writer), SQLITE_OK);
        // With a cache of one page SQLite has to write changed pages to the file before the
        // commit, after saving the old ones in the journal. The 3000 rows of 200 bytes, some
        // 600,000 bytes, cannot stay in memory.
        ASSERT_EQ(sqlite3_exec(writer,
                               "PRAGMA cache_size=1; BEGIN; CREATE TABLE filler (x); "
                               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                               "INSERT INTO filler SELECT randomblob(200) FROM n; UPDATE obStation SET Name='X';",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // The files as a crash would leave them: the database part way and its journal.
        test::WriteFile(copy, test::ReadFile(database));
        // SQLite looks for the journal under the database's name with "-journal" added. Both
        // copies are taken before the rollback, which would undo the half-written state.
        test::WriteFile(copy + "-journal", test::ReadFile(database + "-journal"));
        sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
    }
    // Without a journal that has content the copy would need no recovery and the test would show
    // nothing.
    ASSERT_NE(test::ReadFile(copy + "-journal"), "");
    ASSERT_EQ(chmod(copy.c_str(), 0444), 0);
    ASSERT_EQ(chmod((copy + "-journal").c_str(), 0444), 0);
    // The folder is closed to writing too, since finishing a recovery means removing the journal
    // from it. The mode still lets other users read, which the change of user below needs.
    ASSERT_EQ(chmod(medium.path().c_str(), 0555), 0);
    // Root writes anywhere; open it as nobody, as a user on a read-only medium would.
    const bool root = geteuid() == 0;
    if (root)
    {
        ASSERT_EQ(seteuid(65534), 0);
    }
    const bool opened = obFactory::instance().open(copy) != nullptr;
    // The reason is fetched before the close, and the checks wait until the user and the folder's
    // mode are restored, so a failed expectation leaves neither changed.
    const std::string why = obFactory::instance().open_error();
    obFactory::instance().close();
    if (root)
    {
        ASSERT_EQ(seteuid(0), 0);
    }
    // A folder without write permission could not be emptied when the test's temporary files are
    // removed.
    chmod(medium.path().c_str(), 0700);
    EXPECT_FALSE(opened);
    EXPECT_EQ(why.rfind("It needs recovery: a program stopped while writing to it", 0), 0u) << why;
}

} // namespace
