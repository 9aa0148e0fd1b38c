// A database's dates are made and read in the time zone of its first import, whatever the
// zone of the computer that reads it later: its values keep their dates, and monthly and annual
// means and trends stay what they were where it was made.

#include "ClimateSummaries.h"
#include "DayNumber.h"
#include "DayZone.h"
#include "LocalDays.h"
#include "ReportGenerator.h"
#include "ReportImport.h"
#include "SeriesQuery.h"
#include "obFactory.h"
#include "sqlDatabase.h"
#include "support/ExecuteSql.h"
#include "support/TempDir.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace
{

// The generator fills the file for one station, and the stream closes as the function returns, so
// the caller gets the path of a finished file.
std::string WriteDailyReport(const std::string& path, int firstYear, int years)
{
    ReportOptions options;
    options.stations = 1;
    options.years = years;
    options.firstYear = firstYear;
    // Both shares are zero so that no gaps are put in on purpose: Read() wants more than 3000
    // days, and the first test wants twelve annual means from twelve years.
    options.nanShare = options.missingShare = 0;
    std::ofstream out(path, std::ios::binary);
    WriteReport(out, options);
    return path;
}

// Works on whatever database the factory has open, so a test must call open() first.
ReportOutcome Import(const std::string& report)
{
    return ImportReport(obFactory::instance().database(), report, nullptr, ImportPosition{});
}

/// The daily TAM of the database's one station.
obTimeSeries StoredTam()
{
    // The table name carries the station number, which the generator chooses, so it is looked up
    // in the schema. The inner block ends the lookup statement's life before the series is read.
    sqlDatabase* database = obFactory::instance().database();
    obTimeSeries series("TAM");
    std::string table;
    {
        const sqlPrepared query(database, "SELECT name FROM sqlite_master WHERE name LIKE 'obTempDay%';", sqlPrepared::ONCE);
        if (query.get() != nullptr && sqlite3_step(query.get()) == SQLITE_ROW)
            table = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    }
    EXPECT_TRUE(read_points(database, "SELECT JD, TAM FROM \"" + table + "\" ORDER BY JD;", sqlPrepared::ONCE, series));
    return series;
}

/// What a reader makes of the database: first and last dates, the annual means and the trend.
struct Reading
{
    std::string first, last;
    std::vector<double> annual;
    double slope = 0;

    // Means and slope are compared exactly, with no tolerance: the same file read in the same zone
    // must give the same doubles, so a difference of any size counts.
    bool operator==(const Reading& other) const
    {
        return first == other.first && last == other.last && annual == other.annual && slope == other.slope;
    }
};

std::string DateText(double jd)
{
    const LocalDate date = LocalDateOfStoredDay(jd);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.monthIndex + 1, date.day);
    return text;
}

Reading Read()
{
    const obTimeSeries tam = StoredTam();
    Reading reading;
    // EXPECT is used because ASSERT cannot return from a function with a result. The size test
    // that follows then keeps begin() and end() - 1 from being read on an empty series.
    EXPECT_GT(tam.size(), 3000u);
    if (tam.size() == 0)
        return reading;
    reading.first = DateText(tam.begin()->x);
    reading.last = DateText((tam.end() - 1)->x);
    const ClimateSteps annual = AnnualMeans(MonthlyMeans(tam));
    reading.annual = annual.values;
    if (const std::optional<TrendFigures> trend = Trend(annual))
        reading.slope = trend->slope;
    return reading;
}

TEST(DayZone, ADatabaseIsReadInTheZoneItWasMadeIn)
{
    test::TempDir dir;
    const std::string path = dir.file("oslo.clo");
    const std::string report = WriteDailyReport(dir.file("daily.xml"), 2000, 12);
    Reading made;
    {
        // The zone object is made before the database is opened and outlives close(), so the whole
        // life of the open file, import and reading included, falls under Oslo time.
        test::ScopedTimeZone oslo("Europe/Oslo");
        ASSERT_NE(obFactory::instance().open(path), nullptr);
        EXPECT_EQ(RecordedDayZone(*obFactory::instance().database()), "");
        ASSERT_TRUE(Import(report).imported);
        EXPECT_EQ(RecordedDayZone(*obFactory::instance().database()), "Europe/Oslo");
        made = Read();
        obFactory::instance().close();
    }
    EXPECT_EQ(made.first, "2000-01-01");
    EXPECT_EQ(made.last, "2011-12-31");
    ASSERT_EQ(made.annual.size(), 12u);

    // UTC and New York lie behind Oslo and Tokyo ahead of it, so day numbers read in the
    // computer's zone would show up on either side. Each pass opens the same file afresh under
    // another TZ.
    for (const char* elsewhere : {"UTC0", "America/New_York", "Asia/Tokyo"})
    {
        SCOPED_TRACE(elsewhere);
        test::ScopedTimeZone zone(elsewhere);
        ASSERT_NE(obFactory::instance().open(path), nullptr);
        EXPECT_EQ(DayZoneInUse(), "Europe/Oslo");
        EXPECT_EQ(ComputerZone(), elsewhere);
        EXPECT_EQ(Read(), made);
        obFactory::instance().close();
        EXPECT_STREQ(std::getenv("TZ"), elsewhere) << "the computer's zone is back after closing";
    }

    // Without the record the fault shows: read under UTC every day is a day early.
    test::ExecuteSql(path, "DROP TABLE obDayZone;");
    test::ScopedTimeZone utc("UTC0");
    ASSERT_NE(obFactory::instance().open(path), nullptr);
    const Reading unrecorded = Read();
    // Midnight in Oslo on 1 January 2000 is 23:00 UTC on 31 December 1999, as Norway is an hour
    // ahead in winter. The first day of each month falls into the month before, which changes the
    // annual means too.
    EXPECT_EQ(unrecorded.first, "1999-12-31");
    EXPECT_NE(unrecorded.annual, made.annual);
    obFactory::instance().close();
}

TEST(DayZone, LaterImportsMakeTheirDayNumbersInTheDatabasesZone)
{
    test::TempDir dir;
    const std::string path = dir.file("oslo.clo");
    double osloNewYear = 0;
    {
        test::ScopedTimeZone oslo("Europe/Oslo");
        // Taken while TZ is Oslo and before a database is open: day 1, month index 0, year 2003.
        // The later import must arrive at this number while TZ says UTC.
        osloNewYear = *DailyDayNumber(1, 0, 2003);
        ASSERT_NE(obFactory::instance().open(path), nullptr);
        ASSERT_TRUE(Import(WriteDailyReport(dir.file("first.xml"), 2000, 2)).imported);
        obFactory::instance().close();
    }
    test::ScopedTimeZone utc("UTC0");
    ASSERT_NE(obFactory::instance().open(path), nullptr);
    const ReportOutcome later = Import(WriteDailyReport(dir.file("later.xml"), 2003, 1));
    ASSERT_TRUE(later.imported);
    EXPECT_EQ(later.zoneNote, "");
    const obTimeSeries tam = StoredTam();
    bool found = false;
    // An exact match is meant. A day number made at UTC midnight would be one hour, 1/24 of a day,
    // larger, and would not equal Oslo's.
    for (const obPoint& point : tam)
        found = found || point.x == osloNewYear;
    EXPECT_TRUE(found) << "2003-01-01 stored at Oslo's midnight, " << osloNewYear;
    EXPECT_EQ(RecordedDayZone(*obFactory::instance().database()), "Europe/Oslo");
    obFactory::instance().close();
}

TEST(DayZone, AnOlderFileTakesTheZoneOfTheFirstImportThatFindsNoneWithANote)
{
    test::TempDir dir;
    const std::string path = dir.file("older.clo");
    {
        test::ScopedTimeZone oslo("Europe/Oslo");
        ASSERT_NE(obFactory::instance().open(path), nullptr);
        EXPECT_EQ(Import(WriteDailyReport(dir.file("first.xml"), 2000, 1)).zoneNote, "") << "a new file: nothing to say";
        obFactory::instance().close();
    }
    // As a file made before the zone was recorded.
    test::ExecuteSql(path, "DROP TABLE obDayZone;");
    // The leading colon is a form POSIX allows in TZ; the name in the note and in the record must
    // come without it.
    test::ScopedTimeZone zone(":Europe/Berlin");
    ASSERT_NE(obFactory::instance().open(path), nullptr);
    EXPECT_EQ(DayZoneInUse(), "");
    const ReportOutcome outcome = Import(WriteDailyReport(dir.file("second.xml"), 2001, 1));
    EXPECT_EQ(outcome.zoneNote, "The database had no record of the time zone its dates were made in; they are read "
                                "in Europe/Berlin from now on, the zone of this import.");
    EXPECT_EQ(RecordedDayZone(*obFactory::instance().database()), "Europe/Berlin");
    EXPECT_EQ(DayZoneInUse(), "Europe/Berlin");
    obFactory::instance().close();
}

TEST(DayZone, TheComputersZoneIsNamedAsTzTakesIt)
{
    const struct
    {
        const char* tz;
        const char* name;
    } cases[] = {
        {"Europe/Oslo", "Europe/Oslo"},
        {":Europe/Oslo", "Europe/Oslo"},
        {"", "UTC"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "CET-1CEST,M3.5.0,M10.5.0/3"},
    };
    // The rule string in the last row names no zone file and must come back unchanged, while a
    // colon before a name is dropped.
    for (const auto& c : cases)
    {
        test::ScopedTimeZone zone(c.tz);
        EXPECT_EQ(ComputerZone(), c.name) << "TZ=" << c.tz;
    }
}

TEST(DayZone, NamesOfOneZoneAreOne)
{
    // The last two rows pair paths with UTC. They must not match, even where the path leads to the
    // zone data for UTC, so a path is not accepted as a zone's name.
    const struct
    {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Europe/Oslo", "Europe/Oslo", true},
        {"UTC", "Etc/UTC", true}, // two names of one zone file
        {"Europe/Oslo", "Europe/Helsinki", false},
        {"UTC0", "UTC", false}, // a rule written out is known by its text only
        {"CET-1CEST", "CET-1CEST", true},
        {"", "UTC", false},
        {"Europe", "Europe", true},
        {"Europe", "America", false}, // folders, not zones
        {"../../../etc/localtime", "UTC", false},
        {"/usr/share/zoneinfo/UTC", "UTC", false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(SameZone(c.a, c.b), c.same) << c.a << " and " << c.b;
        // The answer may not depend on the order of the names, so each pair is asked both ways.
        EXPECT_EQ(SameZone(c.b, c.a), c.same) << c.b << " and " << c.a;
    }
}

} // namespace
