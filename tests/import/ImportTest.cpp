/*
 * Feeds small reports written in the code to the XML importer and checks its result, its error
 * text and the rows left in the database. The failures covered come at different stages, from a
 * file that is no XML to a transaction that cannot begin, so the tests also show what has been
 * stored by the time an import gives up. Repeating a report and trying again after a failure are
 * covered as well.
 */
#include "ImportFixture.h"
#include "LogCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "obFactory.h"
#include "sqlDatabase.h"

namespace
{

using test::DailyTable;
using test::Day;
using test::Report;
using test::Rows;

// The pieces the reports below are put together from; leaving one out, or changing one, gives the
// case to be tested.
const std::string oneStation = "<table name='STATIONS'><St.no id='18700'><NAME>OSLO</NAME></St.no></table>";
const std::string oneDay = DailyTable("18700", Day("01.01.2010", "<TAM>1.5</TAM>"));

class ImportDriverTest : public test::ImportTest
{
};

TEST_F(ImportDriverTest, ReportsOfEveryShapeGiveTheirResultAndMessage)
{
    // Stations are stored before the temperature elements and values are looked at, so a report
    // that fails on those still leaves one station and no days. A report without a STATIONS table
    // is no failure: the case with a slash stores a day and no station.
    const struct
    {
        const char* what;
        std::string xml;
        bool imported;
        const char* error;
        const char* stations;
        const char* days;
    } cases[] = {
        {"a daily report", Report("DAILY_VALUES", oneStation + test::dailyElements + oneDay), true, "", "1",
         "1"},
        {"kind with blanks around, a blank and a slash",
         Report("  DAILY VALUES ", oneStation + test::dailyElements + oneDay) +
             "<!-- and a comment after the root -->",
         true, "", "1", "1"},
        {"kind with a slash", Report("DAILY/VALUES", test::dailyElements + oneDay), true, "", "0", "1"},
        {"kind in lower case", Report("daily_values", oneStation + test::dailyElements + oneDay), false,
         "XML file is not an Obsidra file.", "0", "0"},
        {"no kind", "<report>" + oneStation + "</report>", false, "XML file is not an Obsidra file.", "0",
         "0"},
        {"root name in another case", "<Report name='DAILY_VALUES'>" + oneStation + "</Report>", false,
         "XML file is not an Obsidra file.", "0", "0"},
        {"no ELEMENTS table", Report("DAILY_VALUES", oneStation + oneDay), false,
         "No temperature components detected.", "1", "0"},
        {"ELEMENTS without temperature codes",
         Report("DAILY_VALUES",
                oneStation + "<table name='ELEMENTS'><Code id='RR'/><Code id='TAMA'/></table>" + oneDay),
         false, "No temperature components detected.", "1", "0"},
        {"no values table", Report("DAILY_VALUES", oneStation + test::dailyElements), false,
         "Could not find 'Daily values'.", "1", "0"},
        {"values table of the other kind",
         Report("MONTHLY_VALUES", oneStation + test::dailyElements + oneDay), false,
         "Could not find 'Monthly values'.", "1", "0"},
        {"empty STATIONS table",
         Report("DAILY_VALUES", "<table name='STATIONS'/>" + std::string(test::dailyElements) + oneDay), true,
         "", "0", "1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The index of the case, from pointer subtraction, gives each its own file. Query() and
        // Count() read the path in `database`, so it must change along with what the factory
        // opens.
        database = folder.file("driver-" + std::to_string(&c - cases) + ".clo");
        ASSERT_TRUE(obFactory::instance().open(database));
        EXPECT_EQ(Import(c.xml), c.imported);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Count("obStation"), c.stations);
        EXPECT_EQ(Count("obTempDay_18700"), c.days);
    }
}

TEST_F(ImportDriverTest, FilesThatAreNoXmlFailWithoutAText)
{
    LogCapture log;
    // The length 11 is given because the bytes end in nulls, where a plain C string would be cut
    // short.
    for (const std::string& bytes : {std::string(), std::string("\x89PNG\r\n\x1A\n\x00\x00\x00", 11),
                                     std::string("<report name='DAILY_VALUES'><table></report>")})
    {
        // Cleared so that the single error expected is this file's own.
        log.Clear();
        EXPECT_FALSE(Import(bytes));
        EXPECT_EQ(error, "");
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(log.Errors()[0].rfind("XML parsing error: '", 0), 0u);
    }
    EXPECT_EQ(Query("SELECT count(*) FROM sqlite_master")[0][0], "0");
}

TEST_F(ImportDriverTest, NoOpenDatabaseIsAFailureWithoutAText)
{
    test::WriteFile(folder.file("report.xml"), Report("DAILY_VALUES", test::dailyElements + oneDay));
    wxImportXml importer;
    EXPECT_FALSE(importer.Import(nullptr, folder.file("report.xml")));
    EXPECT_EQ(importer.GetError(), "");
}

TEST_F(ImportDriverTest, ImportingTheSameReportAgainStoresNothingNewAndSucceeds)
{
    const std::string xml =
        Report("DAILY_VALUES", oneStation + test::dailyElements +
                                   DailyTable("18700", Day("01.01.2010", "<TAM>1</TAM>") +
                                                           Day("02.01.2010", "<TAM>2</TAM>")));
    ASSERT_TRUE(Import(xml));
    std::string renamed = xml;
    // Same station and same dates, but another name and another value for 2 January: the import
    // succeeds and the rows stored first win.
    renamed.replace(renamed.find("OSLO"), 4, "BERGEN");
    renamed.replace(renamed.find("<TAM>2<"), 7, "<TAM>9<");
    EXPECT_TRUE(Import(renamed));
    EXPECT_EQ(error, "");
    EXPECT_EQ(Query("SELECT Stno, Name FROM obStation"), (Rows{{"18700", "OSLO"}}));
    // Midnight UTC on 1 January 2010 is 2455197.5, the half coming from Julian days that begin at
    // noon; the next day is one more.
    EXPECT_EQ(Query("SELECT JD, TAM FROM obTempDay_18700 ORDER BY JD"),
              (Rows{{"2455197.5", "1.0"}, {"2455198.5", "2.0"}}));
}

TEST_F(ImportDriverTest, BeginFailureReachesTheCallerAndKeepsWhatWasCommitted)
{
    const std::string xml = Report("DAILY_VALUES", oneStation + test::dailyElements + oneDay);
    sqlite3* handle = obFactory::instance().database()->handle();
    // A transaction left open on the connection makes the importer's BEGIN fail.
    ASSERT_EQ(sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    try
    {
        Import(xml);
        // Reached when Import() returns instead of throwing, which would otherwise pass unseen.
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& failure)
    {
        EXPECT_EQ(std::string(failure.what()).rfind("FATAL (sqlTransaction::begin_transaction): ", 0), 0u);
    }
    // Ends the test's own transaction. The same report must then go in, which shows that the
    // failed attempt left the connection fit for use.
    ASSERT_EQ(sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(Import(xml));
    EXPECT_EQ(Count("obTempDay_18700"), "1");
}

} // namespace
