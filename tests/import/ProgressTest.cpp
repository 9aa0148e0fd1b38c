/*
 * Imports reports with a progress object that records each position it is told and can answer
 * false to stop, then checks what the database holds. Generated writes a report and sets
 * rowsPerStation, which the expected counts are built from, so it has to run before they are used.
 * Run then imports a file into the factory's open database as report 2 of 3. The stops are placed
 * before the reading, in the station list, between two stations and inside one. The last tests
 * compare the summary with small reports written by hand.
 */
#include "ImportFixture.h"
#include "ReportGenerator.h"
#include "ReportImport.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "obFactory.h"

namespace
{

using test::DailyTable;
using test::Day;
using test::Report;
using test::Rows;

/// Keeps every position it is told and answers with `goOn`.
class RecordingProgress : public ImportProgress
{
public:
    // Without a function every update is answered with true, so the import runs to its end.
    explicit RecordingProgress(std::function<bool(const ImportPosition&)> goOn = nullptr)
        : goOn_(std::move(goOn))
    {
    }

    bool Update(const ImportPosition& position) override
    {
        // Recorded before the answer is worked out, so the position at which a run is stopped is
        // in the list too.
        positions.push_back(position);
        return !goOn_ || goOn_(position);
    }

    std::vector<ImportPosition> positions;

private:
    std::function<bool(const ImportPosition&)> goOn_;
};

class ImportProgressTest : public test::ImportTest
{
protected:
    /// A generated daily report of `stations` stations over `years` years.
    std::string Generated(int stations, int years)
    {
        ReportOptions options;
        options.stations = stations;
        options.years = years;
        options.firstYear = 2001;
        // Every row with all its values, so that every row is stored.
        options.nanShare = 0;
        // With no missing and no NaN values the expected row counts can be taken straight from the
        // number of rows written.
        options.missingShare = 0;
        const std::string path = folder.file("generated.xml");
        std::ofstream out(path, std::ios::binary);
        // The written rows are shared evenly among the stations. The tests use the quotient as the
        // exact count of each station.
        rowsPerStation = WriteReport(out, options) / stations;
        return path;
    }

    ReportOutcome Run(const std::string& path, ImportProgress& progress)
    {
        // The two numbers differ, so a position that mixed them up would fail the checks on every
        // update.
        ImportPosition start;
        start.report = 2;
        start.reports = 3;
        return ImportReport(obFactory::instance().database(), path, &progress, start);
    }

    /// The number of stored day rows of every generated station, in station order.
    std::vector<std::string> DaysPerStation(int stations) const
    {
        std::vector<std::string> days;
        // The generator's own numbering gives the table names, so the order here is the order in
        // which the stations stand in the report.
        for (int i = 0; i < stations; ++i)
            days.push_back(Count("obTempDay_" + std::to_string(GeneratedStationNumber(i))));
        return days;
    }

    // Stays 0 until Generated has run.
    long rowsPerStation = 0;
};

TEST_F(ImportProgressTest, EveryStageIsToldInOrderWithTheRunsPosition)
{
    // The years 2001 to 2007 have 2556 days, enough for updates inside a station as well as before
    // it.
    const std::string path = Generated(3, 7);
    RecordingProgress progress;
    const ReportOutcome outcome = Run(path, progress);
    ASSERT_TRUE(outcome.imported) << outcome.error << outcome.readError;

    const std::vector<ImportPosition>& seen = progress.positions;
    ASSERT_FALSE(seen.empty());
    // Reading first, then the station list, then the values of each station.
    EXPECT_EQ(seen.front().stations, 0);
    std::string stages;
    long rows = 0;
    for (const ImportPosition& at : seen)
    {
        EXPECT_EQ(at.report, 2);
        EXPECT_EQ(at.reports, 3);
        EXPECT_EQ(at.path, path);
        EXPECT_GE(at.rows, rows) << "rows never go back";
        rows = at.rows;
        // No stations counted yet means the file is still being read, so that is asked first. The
        // flag then tells the station list from the values.
        const std::string stage = at.stations == 0 ? "r" : at.stationList ? "l" : "v";
        // Repeats of a stage are folded together: r, r, l, l, v gives "rlv". A stage that came
        // back would add a letter and fail the comparison below.
        if (stages.empty() || stages.back() != stage[0])
            stages += stage;
        EXPECT_LE(at.station, at.stations);
    }
    EXPECT_EQ(stages, "rlv");
    // Before every station, and within a long one now and then.
    std::vector<int> before;
    int within = 0;
    // The first update with a new station number is the one before that station, and further ones
    // with the same number lie within it. For example 0, 0, 1, 2, 2 gives the stations 0, 1, 2 and
    // two updates within.
    for (const ImportPosition& at : seen)
    {
        if (at.stationList || at.stations == 0)
            continue;
        if (before.empty() || before.back() != at.station)
            before.push_back(at.station);
        else
            ++within;
    }
    EXPECT_EQ(before, (std::vector<int>{0, 1, 2}));
    EXPECT_GT(within, 0) << "no update within a station of " << rowsPerStation << " rows";
    EXPECT_EQ(outcome.stationsDone, 3);
    EXPECT_EQ(outcome.stations, 3);
}

TEST_F(ImportProgressTest, StoppingBetweenStationsKeepsTheStationsBefore)
{
    const std::string path = Generated(4, 1);
    // Stops before the first station, after one, and before the last.
    for (int k : {0, 1, 3})
    {
        SCOPED_TRACE(k);
        // Each stop gets a database of its own, so rows from the round before cannot count.
        database = folder.file("stop-" + std::to_string(k) + ".clo");
        ASSERT_TRUE(obFactory::instance().open(database));
        // Reading and the station list are let through, and the answer turns false at the values
        // of station k. Numbers start at 0, so for k = 1 station 0 is finished and station 1 is
        // not begun.
        RecordingProgress progress([k](const ImportPosition& at)
                                   { return at.stationList || at.stations == 0 || at.station < k; });
        const ReportOutcome outcome = Run(path, progress);
        EXPECT_FALSE(outcome.imported);
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.StoppedText(path),
                  "Imported " + std::to_string(k) + " of 4 stations from generated.xml; stopped by the user");
        std::vector<std::string> expected(4, "0");
        for (int i = 0; i < k; ++i)
            expected[i] = std::to_string(rowsPerStation);
        EXPECT_EQ(DaysPerStation(4), expected);
        // The summary counts the finished stations only, so it agrees with the stored rows.
        EXPECT_EQ(outcome.summary.values, k * rowsPerStation);
        EXPECT_EQ(Count("obStation"), "4") << "the station list was stored before the values";
    }
}

TEST_F(ImportProgressTest, StoppingWithinAStationKeepsNothingOfIt)
{
    const std::string path = Generated(3, 8);
    ASSERT_GT(rowsPerStation, 2048) << "the station must be told about in between";
    // The row count runs on over the stations, so this limit lies 100 rows into the second one.
    // With 2922 rows each, the first update above 3022 is answered with false.
    RecordingProgress progress([&](const ImportPosition& at) { return at.rows <= rowsPerStation + 100; });
    const ReportOutcome outcome = Run(path, progress);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.StoppedText(path), "Imported 1 of 3 stations from generated.xml; stopped by the user");
    // The second station had begun, yet none of its rows are kept, while the finished first
    // station is whole.
    EXPECT_EQ(DaysPerStation(3), (std::vector<std::string>{std::to_string(rowsPerStation), "0", "0"}));
    EXPECT_EQ(Query("PRAGMA integrity_check"), (Rows{{"ok"}}));

    // No transaction was left open: the same report goes in whole afterwards.
    RecordingProgress onward;
    const ReportOutcome again = Run(path, onward);
    EXPECT_TRUE(again.imported);
    // The first station's rows are all refused as duplicates, and the other two stations go in
    // complete.
    EXPECT_EQ(again.summary.values, 2 * rowsPerStation);
    EXPECT_EQ(again.summary.duplicates, rowsPerStation);
    EXPECT_EQ(DaysPerStation(3), std::vector<std::string>(3, std::to_string(rowsPerStation)));
}

TEST_F(ImportProgressTest, StoppingWhileTheStationListIsStoredKeepsTheStationsBefore)
{
    const std::string path = Generated(5, 1);
    // The list is stopped at station number 2, when numbers 0 and 1 are stored.
    RecordingProgress progress([](const ImportPosition& at) { return !at.stationList || at.station < 2; });
    const ReportOutcome outcome = Run(path, progress);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.StoppedText(path), "Imported 0 of 5 stations from generated.xml; stopped by the user");
    EXPECT_EQ(Count("obStation"), "2");
    // The values were never reached, so no daily table was made for the two stored stations
    // either.
    EXPECT_EQ(Query("SELECT count(*) FROM sqlite_master WHERE name LIKE 'obTempDay%'"), (Rows{{"0"}}));
}

TEST_F(ImportProgressTest, StoppingBeforeTheFileIsReadImportsNothing)
{
    RecordingProgress progress([](const ImportPosition&) { return false; });
    const ReportOutcome outcome = Run(Generated(2, 1), progress);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.readError, "");
    // The one update came before any reading, and after the refusal nothing more was told.
    EXPECT_EQ(progress.positions.size(), 1u);
    // Not even the station table exists, so a run stopped this early leaves the database without a
    // schema.
    EXPECT_EQ(Query("SELECT count(*) FROM sqlite_master"), (Rows{{"0"}}));
}

TEST_F(ImportProgressTest, TheSummaryCountsWhatTheDatabaseGot)
{
    // Station 1 is listed twice and must count as one new station.
    const std::string stations = "<table name='STATIONS'>"
                                 "<St.no id='1'><NAME>A</NAME></St.no><St.no id='2'><NAME>B</NAME></St.no>"
                                 "<St.no id='1'><NAME>A again</NAME></St.no></table>";
    // Of the seven rows three are stored: 15 March and 2 January 2010, and 31 December 2011.
    // 02/01/2010 is the same day as 02.01.2010 and is refused as a duplicate. The other three have
    // no usable date, and the summary counts two of them.
    const std::string values =
        "<table name='DAILY_VALUES'><St.no id='1'>" + Day("15.03.2010", "<TAM>1</TAM>") +
        Day("02.01.2010", "<TAM>2</TAM>") + Day("02/01/2010", "<TAM>3</TAM>") +
        Day("31.04.2010", "<TAM>4</TAM>") + Day("30.02.2010", "<TAM>NaN</TAM>") + Day("", "<TAX>5</TAX>") +
        "</St.no><St.no id='2'>" + Day("31.12.2011", "<TAN>-3</TAN>") + "</St.no></table>";
    test::WriteFile(folder.file("counted.xml"),
                    Report("DAILY_VALUES", stations + test::dailyElements + values));
    RecordingProgress progress;

    const ReportOutcome first = Run(folder.file("counted.xml"), progress);
    ASSERT_TRUE(first.imported);
    EXPECT_EQ(Count("obStation"), "2");
    EXPECT_EQ(std::stol(Count("obTempDay_1")) + std::stol(Count("obTempDay_2")), 3);
    // The range goes from the earliest to the latest day, not from the first row to the last: the
    // March row stands before the January one in the report.
    EXPECT_EQ(first.SummaryText(folder.file("counted.xml")),
              "counted.xml: 2 new stations, 3 values from 2010-01-02 to 2011-12-31, 1 duplicate refused, "
              "2 rows skipped for an invalid date");

    // The second time the three stored rows are duplicates too, which with the one inside the file
    // makes 4. The skipped rows are counted again.
    const ReportOutcome again = Run(folder.file("counted.xml"), progress);
    EXPECT_EQ(again.summary.Text(),
              "0 new stations, 0 values, 4 duplicates refused, 2 rows skipped for an invalid date");
}

TEST_F(ImportProgressTest, AMonthlySummaryNamesMonths)
{
    // There is no station list here, hence 0 new stations, and month 13 is the row that is
    // skipped.
    test::WriteFile(folder.file("monthly.xml"),
                    Report("MONTHLY_VALUES",
                           "<table name='ELEMENTS'><Code id='TAM'/></table>"
                           "<table name='MONTHLY_VALUES'><St.no id='7'>"
                           "<M Month='11.1999'><TAM>1</TAM></M><M Month='02.2000'><TAM>1</TAM></M>"
                           "<M Month='13.2000'><TAM>1</TAM></M></St.no></table>"));
    RecordingProgress progress;
    EXPECT_EQ(Run(folder.file("monthly.xml"), progress).summary.Text(),
              "0 new stations, 2 values from 1999-11 to 2000-02, 1 row skipped for an invalid "
              "date");
}

} // namespace
