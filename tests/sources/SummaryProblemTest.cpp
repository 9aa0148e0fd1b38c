// A summary is checked before it is added: what it needs, what the station has, and which
// normal periods its values cover.

#include "DerivedSeries.h"
#include "LocalDays.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

/// Monthly values of every month from January of `first` to December of `last`.
obTimeSeries MonthlyYears(int first, int last)
{
    obTimeSeries series("S");
    // Gives twelve points a year, one at each month's middle day, with months counted from 0. No
    // year has a gap, so the count of years with values is last - first + 1: 1991 to 2013 gives
    // 23.
    for (int year = first; year <= last; ++year)
        for (int month = 0; month < 12; ++month)
            series.append(obPoint{MonthMiddleDayNumber(month, year), 0.1 * year + month});
    return series;
}

TEST(SummaryProblem, SaysWhatIsMissingAndWhatToTryInstead)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    const DataSource monthly(kMonthlyTemperature, "TAM", "S");
    // The years that count are those inside the normal period. Data for 1981-2010 share only
    // 1991-2010 with the 1991 normal, 20 years, but fill 1981-2010. Data for 1961-2010 fill three
    // periods, while 1991-2020 again gets 20 and is not suggested.
    const struct
    {
        const char* what;
        // Empty when the summary cannot be derived from the monthly source.
        std::optional<DataSource> source;
        int first, last; // years with values
        // The whole expected message; empty when the summary can be added.
        std::string problem;
    } cases[] = {
        {"the default normal on 1981-2010 data", monthly.WithAnomaly(1991), 1981, 2010,
         "1991-2020 needs 24 years with values; this station has 20: try 1981-2010."},
        {"a normal the data cover", monthly.WithAnomaly(1981), 1981, 2010, ""},
        {"exactly 24 years", monthly.WithAnomaly(1991), 1991, 2014, ""},
        {"23 years", monthly.WithAnomaly(1991), 1991, 2013,
         "1991-2020 needs 24 years with values; this station has 23, and no 30-year period it covers has enough."},
        {"several periods covered", monthly.WithAnomaly(2001), 1961, 2010,
         "2001-2030 needs 24 years with values; this station has 10: try 1961-1990, 1971-2000 or 1981-2010."},
        {"a trend on 4 years", monthly.WithTrend(), 2010, 2013,
         "A trend needs 10 years with values; this one has 4."},
        {"a trend on 9 years", monthly.WithTrend(), 2000, 2008, "A trend needs 10 years with values; this one has 9."},
        {"a trend on 10 years", monthly.WithTrend(), 2000, 2009, ""},
        {"annual means of one year", monthly.WithSummary(Summary::Annual), 2000, 2000, ""},
        {"annual anomalies of too short a record", monthly.WithSummary(Summary::Annual)->WithAnomaly(1991), 2000, 2004,
         "1991-2020 needs 24 years with values; this station has 5, and no 30-year period it covers has enough."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Ends the test here, since the next line dereferences the source.
        ASSERT_TRUE(c.source.has_value());
        EXPECT_EQ(SummaryProblem(*c.source, MonthlyYears(c.first, c.last)), c.problem);
    }
}

TEST(SummaryProblem, AStationWithoutValuesAndAYearWithAMonthMissing)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    const DataSource monthly(kMonthlyTemperature, "TAX", "S");
    // With no values at all, the message names the element instead of counting years for the
    // trend.
    EXPECT_EQ(SummaryProblem(*monthly.WithTrend(), obTimeSeries("S")), "This station has no values of TAX.");
    obTimeSeries elevenMonths("S");
    // January to November only: one absent month is enough to leave 2000 out of the annual means.
    for (int month = 0; month < 11; ++month)
        elevenMonths.append(obPoint{MonthMiddleDayNumber(month, 2000), 1.0});
    EXPECT_EQ(SummaryProblem(*monthly.WithSummary(Summary::Annual), elevenMonths),
              "No year has all its months with values.");
}

TEST(CoveredNormals, ArePeriodsStartingInYearsEndingInOne)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    const DataSource monthly(kMonthlyTemperature, "TAM", "S");
    // 1951-1980 is left out with 23 years, 1958 to 1980, one below the 24 needed; 2001-2030 has
    // 20.
    EXPECT_EQ(CoveredNormals(monthly, MonthlyYears(1958, 2020)), (std::vector<int>{1961, 1971, 1981, 1991}));
    // The nearest periods fall short: 1991-2020 has 21 years and 2001-2030 has 20.
    EXPECT_EQ(CoveredNormals(monthly, MonthlyYears(2000, 2020)), (std::vector<int>{}));
}

} // namespace
