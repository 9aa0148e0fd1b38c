#include "DayNumberMemo.h"
#include "ImportFixture.h"

#include <cstdio>
#include <gtest/gtest.h>

#include "obFactory.h"

namespace
{

using test::Day;
using test::Report;
using test::Rows;

// Date texts that try the local-time conversion: both changes of summer time in Europe and
// in North America, the days around them, the edges of the years the C library converts
// (1970 to 2037) and days far outside them, a leap day, other spellings of one date, and
// texts that give no date at all.
const char* const dates[] = {"27.03.2010",   "28.03.2010", "29.03.2010", "30.10.2010", "31.10.2010",
                             "01.11.2010",   "13.03.2010", "14.03.2010", "15.03.2010", "06.11.2010",
                             "07.11.2010",   "08.11.2010", "31.12.1969", "01.01.1970", "31.12.2037",
                             "01.01.2038",   "15.07.1900", "15.07.2100", "29.02.2000", "01/07/2010",
                             " 01 07 2010 ", "01.07.2010", "31.04.2010", "",           "01.02"};

const char* const months[] = {"03.2010", "10.2010", "11.2010", "12.1969", "01.1970", "12.2037",
                              "01.2038", "02.1900", "02.2000", "02/2100", "13.2010", "7.2010"};

const char* const zones[] = {"UTC", "Europe/Oslo", "America/New_York", "CET-1CEST,M3.5.0,M10.5.0/3"};

std::string Exactly(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Two stations with the same date texts: the first computes
// every day number, the second finds them all in the memo. Each row's TAM is the index of
// its date text.
std::string TwoStations(const char* kind, const char* attribute, const char* const* texts, std::size_t count)
{
    std::string first, second;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::string value = "<TAM>" + std::to_string(i) + "</TAM>";
        first += "<O " + std::string(attribute) + "='" + texts[i] + "'>" + value + "</O>";
        second += "<O " + std::string(attribute) + "='" + texts[i] + "'>" + value + "</O>";
    }
    const std::string codes = std::string(kind) == "DAILY_VALUES"
                                  ? test::dailyElements
                                  : "<table name='ELEMENTS'><Code id='TAM'/></table>";
    return Report(kind, codes + "<table name='" + kind + "'><St.no id='1'>" + first +
                            "</St.no><St.no id='2'>" + second + "</St.no></table>");
}

class DayNumberMemoTest : public test::ImportTest
{
protected:
    /// Expects each station's row of date text `i` at the day number worked out afresh.
    void ExpectFreshDayNumbers(const char* table, const char* const* texts, std::size_t count, bool monthly)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const DayNumberMemo::Day fresh = DayNumberMemo::Compute(texts[i], monthly);
            for (const char* station : {"1", "2"})
            {
                const Rows stored = Query(std::string("SELECT JD FROM ") + table + station +
                                          " WHERE TAM = " + std::to_string(i));
                if (!fresh.jd)
                {
                    EXPECT_TRUE(stored.empty()) << "'" << texts[i] << "' station " << station;
                    continue;
                }
                const Rows same =
                    Query(std::string("SELECT count(*) FROM ") + table + station +
                          " WHERE TAM = " + std::to_string(i) + " AND JD = " + Exactly(*fresh.jd));
                // Two spellings of one date: only the first stored row keeps it.
                if (!stored.empty())
                {
                    EXPECT_EQ(same, Rows{{"1"}}) << "'" << texts[i] << "' station " << station;
                }
            }
        }
    }
};

TEST_F(DayNumberMemoTest, DayNumbersFromTheMemoAreTheOnesWorkedOutAfresh)
{
    for (std::size_t z = 0; z < std::size(zones); ++z)
    {
        SCOPED_TRACE(zones[z]);
        test::ScopedTimeZone local(zones[z]);
        database = folder.file("memo-" + std::to_string(z) + ".clo");
        ASSERT_TRUE(obFactory::instance().open(database));
        ASSERT_TRUE(Import(TwoStations("DAILY_VALUES", "Date", dates, std::size(dates)))) << error;
        ASSERT_TRUE(Import(TwoStations("MONTHLY_VALUES", "Month", months, std::size(months)))) << error;
        ExpectFreshDayNumbers("obTempDay_", dates, std::size(dates), false);
        ExpectFreshDayNumbers("obTempMon_", months, std::size(months), true);
        // Both stations hold the same days.
        EXPECT_EQ(Query("SELECT JD, TAM FROM obTempDay_1 ORDER BY JD"),
                  Query("SELECT JD, TAM FROM obTempDay_2 ORDER BY JD"));
        EXPECT_EQ(Query("SELECT JD, TAM FROM obTempMon_1 ORDER BY JD"),
                  Query("SELECT JD, TAM FROM obTempMon_2 ORDER BY JD"));
    }
}

TEST_F(DayNumberMemoTest, SummerTimeMovesTheStoredMidnight)
{
    // Midnight of the day the clocks change is still in the old offset.
    const struct
    {
        const char* zone;
        const char* date;
        const char* jd;
    } cases[] = {
        {"Europe/Oslo", "28.03.2010", "2455283.458"},      {"Europe/Oslo", "29.03.2010", "2455284.416"},
        {"Europe/Oslo", "31.10.2010", "2455500.416"},      {"Europe/Oslo", "01.11.2010", "2455501.458"},
        {"America/New_York", "14.03.2010", "2455269.708"}, {"America/New_York", "15.03.2010", "2455270.666"},
        {"Europe/Oslo", "15.07.2100", "2488264.458"},      {"America/New_York", "15.07.1900", "2415215.708"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.zone) + " " + c.date);
        test::ScopedTimeZone local(c.zone);
        database = folder.file("summer-" + std::to_string(&c - cases) + ".clo");
        ASSERT_TRUE(obFactory::instance().open(database));
        ASSERT_TRUE(Import(Report(
            "DAILY_VALUES", test::dailyElements + test::DailyTable("1", Day(c.date, "<TAM>1</TAM>") +
                                                                            Day(c.date, "<TAM>2</TAM>")))));
        EXPECT_EQ(Query("SELECT JD, TAM FROM obTempDay_1"), (Rows{{c.jd, "1.0"}}));
    }
}

TEST_F(DayNumberMemoTest, AnImportAfterTheTimeZoneChangedWorksItsDayNumbersOutAgain)
{
    const std::string path = folder.file("report.xml");
    test::WriteFile(path,
                    Report("DAILY_VALUES", test::dailyElements +
                                               test::DailyTable("1", Day("01.01.2010", "<TAM>1</TAM>") +
                                                                         Day("15.07.2010", "<TAM>2</TAM>"))));
    // One importer for both imports: nothing it remembered may outlive the first.
    wxImportXml importer;
    ASSERT_TRUE(importer.Import(obFactory::instance().database(), path));
    const std::string utc = database;
    database = folder.file("oslo.clo");
    {
        test::ScopedTimeZone oslo("Europe/Oslo");
        ASSERT_TRUE(obFactory::instance().open(database));
        ASSERT_TRUE(importer.Import(obFactory::instance().database(), path));
    }
    EXPECT_EQ(test::Query(utc, "SELECT JD FROM obTempDay_1 ORDER BY JD"),
              (Rows{{"2455197.5"}, {"2455392.5"}}));
    EXPECT_EQ(Query("SELECT JD FROM obTempDay_1 ORDER BY JD"), (Rows{{"2455197.458"}, {"2455392.416"}}));
}

} // namespace
