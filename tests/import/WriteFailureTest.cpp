#include "ImportFixture.h"
#include "ReportImport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "obFactory.h"
#include "sqlDatabase.h"

namespace
{

using test::DailyTable;
using test::Day;
using test::Report;
using test::Rows;

// A write that fails for any reason but a row already stored ends the import with false
// and SQLite's reason; what earlier stations committed stays.
class WriteFailureTest : public test::ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        ASSERT_TRUE(Import(Station("100")));
    }

    static std::string Station(const std::string& id)
    {
        return Report("DAILY_VALUES", "<table name='STATIONS'><St.no id='" + id + "'><NAME>S" + id +
                                          "</NAME></St.no></table>" + test::dailyElements +
                                          DailyTable(id, Day("01.01.2010", "<TAM>1</TAM>") +
                                                             Day("02.01.2010", "<TAM>2</TAM>")));
    }

    /// The text the window and the importer tell for a report the database refused.
    std::string ImportFailure(const std::string& xml)
    {
        const std::string path = folder.file("refused.xml");
        test::WriteFile(path, xml);
        const ReportOutcome outcome = ImportReport(obFactory::instance().database(), path, nullptr, ImportPosition());
        EXPECT_FALSE(outcome.imported);
        return outcome.failure;
    }

    void ExpectOnlyTheFirstStation()
    {
        EXPECT_EQ(Query("SELECT Stno FROM obStation"), (Rows{{"100"}}));
        EXPECT_EQ(Count("obTempDay_100"), "2");
        EXPECT_EQ(Count("obTempDay_200"), "0");
    }
};

TEST_F(WriteFailureTest, AReadOnlyFile)
{
    obFactory::instance().close();
    ASSERT_EQ(chmod(database.c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    // Root writes to any file; open it as nobody so that SQLite gets a read-only handle.
    const bool root = geteuid() == 0;
    if (root)
    {
        ASSERT_EQ(seteuid(65534), 0);
    }
    const bool opened = obFactory::instance().open(database) != nullptr;
    if (root)
    {
        ASSERT_EQ(seteuid(0), 0);
    }
    ASSERT_TRUE(opened);

    EXPECT_FALSE(Import(Station("200")));
    EXPECT_EQ(error, "Writing station 200 failed: attempt to write a readonly database.");
    ExpectOnlyTheFirstStation();
}

TEST_F(WriteFailureTest, ADatabaseLockedByAnotherProgram)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    // The write lock is waited for (the busy timeout), then the station is refused whole.
    EXPECT_EQ(ImportFailure(Station("200")),
              "Another program is writing to the database (database is locked): nothing of the station in hand "
              "was stored; the stations before it are in the database.");

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    ExpectOnlyTheFirstStation();
    EXPECT_TRUE(Import(Station("200")));
    EXPECT_EQ(Count("obTempDay_200"), "2");
}

TEST_F(WriteFailureTest, AFullDatabase)
{
    sqlite3* handle = obFactory::instance().database()->handle();
    ASSERT_EQ(sqlite3_exec(handle, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr), SQLITE_OK);

    // The station fits in a page already there; its daily table does not.
    EXPECT_FALSE(Import(Station("200")));
    EXPECT_EQ(error, "Writing the daily values of station 200 failed: database or disk is full.");
    EXPECT_EQ(Query("SELECT Stno FROM obStation ORDER BY Stno"), (Rows{{"100"}, {"200"}}));
    EXPECT_EQ(Count("obTempDay_200"), "0");
    EXPECT_EQ(Count("obTempDay_100"), "2");
}

TEST_F(WriteFailureTest, RowsAlreadyStoredAreNoFailure)
{
    EXPECT_TRUE(Import(Station("100")));
    EXPECT_EQ(error, "");
    ExpectOnlyTheFirstStation();
}

} // namespace
