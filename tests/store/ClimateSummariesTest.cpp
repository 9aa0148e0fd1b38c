// Climate summaries against values worked out by hand. Day numbers depend on the time zone:
// every test here sets one east of UTC with summer time, where stored midnights fall on the
// evening before in UTC.

#include "ClimateSummaries.h"
#include "LocalDays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <set>

namespace
{

class ClimateSummariesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TZ", "Europe/Oslo", 1);
        tzset();
    }

    /// Daily points with value `value(day)` for every day of the month except `missing`.
    template <class Value>
    static void AppendMonth(obTimeSeries& series, int monthIndex, int year, const std::set<int>& missing, Value value)
    {
        for (int day = 1; day <= DaysOfMonth(monthIndex, year); ++day)
            if (missing.count(day) == 0)
                series.append(obPoint{LocalMomentDayNumber(day, monthIndex, year, 0), value(day)});
    }

    /// A monthly series as the importer stores it, from `values` starting at January of `year`
    /// (NaN: no row).
    static obTimeSeries Monthly(int year, const std::vector<double>& values)
    {
        obTimeSeries series("M");
        for (size_t i = 0; i < values.size(); ++i)
        {
            const int month = static_cast<int>(i);
            if (!std::isnan(values[i]))
                series.append(obPoint{MonthMiddleDayNumber(month % 12, year + month / 12), values[i]});
        }
        return series;
    }

    static std::vector<obPoint> Points(const ClimateSteps& steps)
    {
        obTimeSeries series("S");
        steps.append_to(series);
        return {series.begin(), series.end()};
    }
};

TEST_F(ClimateSummariesTest, AMonthIsMissingWithMoreThanFiveDaysOrMoreThanThreeInARowWithoutValue)
{
    struct Case
    {
        const char* what;
        std::set<int> missing; // days of April 2010 (30 days) without a value
        bool present;
    };
    const Case cases[] = {
        {"every day", {}, true},
        {"5 days apart", {2, 5, 9, 14, 20}, true},
        {"6 days apart", {2, 5, 9, 14, 20, 27}, false},
        {"3 in a row", {10, 11, 12}, true},
        {"4 in a row", {10, 11, 12, 13}, false},
        {"3 in a row at the end", {28, 29, 30}, true},
        {"4 in a row at the end", {27, 28, 29, 30}, false},
        {"3 in a row and 2 apart", {1, 2, 3, 10, 20}, true},
    };
    for (const Case& c : cases)
    {
        // March and May complete, so that the stored period covers all of April.
        obTimeSeries daily("D");
        AppendMonth(daily, 2, 2010, {}, [](int) { return 100.0; });
        AppendMonth(daily, 3, 2010, c.missing, [](int day) { return 1.0 * day; });
        AppendMonth(daily, 4, 2010, {}, [](int) { return 200.0; });
        const ClimateSteps monthly = MonthlyMeans(daily);
        ASSERT_EQ(monthly.values.size(), 3u) << c.what;
        EXPECT_EQ(monthly.values[0], 100.0);
        EXPECT_EQ(monthly.values[2], 200.0);
        double expected = 0.0;
        for (int day = 1; day <= 30; ++day)
            expected += c.missing.count(day) ? 0.0 : day;
        expected /= 30 - static_cast<double>(c.missing.size());
        if (c.present)
            EXPECT_DOUBLE_EQ(monthly.values[1], expected) << c.what;
        else
            EXPECT_TRUE(std::isnan(monthly.values[1])) << c.what;
        // The point of each month is where the importer puts that month's monthly value.
        EXPECT_EQ(monthly.x[1], MonthMiddleDayNumber(3, 2010));
    }
}

TEST_F(ClimateSummariesTest, DaysOutsideTheStoredPeriodCountAsMissing)
{
    struct Case
    {
        int firstDay; // of January 2011; the series ends on the last day of February
        bool januaryPresent;
    };
    for (const Case c : {Case{4, true}, Case{5, false}})
    {
        obTimeSeries daily("D");
        std::set<int> before;
        for (int day = 1; day < c.firstDay; ++day)
            before.insert(day);
        AppendMonth(daily, 0, 2011, before, [](int) { return -4.0; });
        AppendMonth(daily, 1, 2011, {}, [](int) { return -6.0; });
        const std::vector<obPoint> points = Points(MonthlyMeans(daily));
        ASSERT_EQ(points.size(), c.januaryPresent ? 2u : 1u) << c.firstDay;
        EXPECT_EQ(points.back().x, MonthMiddleDayNumber(1, 2011));
        EXPECT_EQ(points.back().y, -6.0);
    }
}

TEST_F(ClimateSummariesTest, AnnualMeansWeighEveryMonthTheSameAndNeedAllTwelve)
{
    // 2001 complete (January 12, every other month 0), 2002 without November.
    std::vector<double> values(24, 0.0);
    values[0] = 12.0;
    values[12 + 10] = NAN;
    const ClimateSteps annual = AnnualMeans(MonthlyValues(Monthly(2001, values)));
    ASSERT_EQ(annual.values.size(), 2u);
    EXPECT_EQ(annual.first, 2001);
    EXPECT_DOUBLE_EQ(annual.values[0], 1.0);
    EXPECT_TRUE(std::isnan(annual.values[1]));
    EXPECT_EQ(annual.x[0], LocalMomentDayNumber(1, 6, 2001, 0)); // 1 July 00:00 local
    const std::vector<obPoint> points = Points(annual);
    ASSERT_EQ(points.size(), 1u);

    // Annual means of daily data go through the monthly means.
    obTimeSeries daily("D");
    for (int month = 0; month < 12; ++month)
        AppendMonth(daily, month, 2003, {}, [month](int) { return month == 1 ? 24.0 : 0.0; });
    const ClimateSteps fromDaily = AnnualMeans(MonthlyMeans(daily));
    ASSERT_EQ(fromDaily.values.size(), 1u);
    EXPECT_DOUBLE_EQ(fromDaily.values[0], 2.0); // February's 28 days weigh as much as any month
}

TEST_F(ClimateSummariesTest, SeasonsTakeTheirThreeMonthsAndWinterCrossesTheYear)
{
    // December 2009 to December 2010: value = 1 + months since December 2009.
    std::vector<double> values(12 + 13, NAN);
    for (int i = 11; i < 25; ++i)
        values[i] = 1.0 + (i - 11);
    const ClimateSteps monthly = MonthlyValues(Monthly(2009, values));
    struct Case
    {
        Season season;
        int year;
        double mean;
        int middleMonth;
    };
    const Case cases[] = {
        {Season::Winter, 2010, (1 + 2 + 3) / 3.0, 0}, // December 2009, January and February 2010
        {Season::Spring, 2010, (4 + 5 + 6) / 3.0, 3},
        {Season::Summer, 2010, (7 + 8 + 9) / 3.0, 6},
        {Season::Autumn, 2010, (10 + 11 + 12) / 3.0, 9},
    };
    for (const Case& c : cases)
    {
        const std::vector<obPoint> points = Points(SeasonalMeans(monthly, c.season));
        ASSERT_EQ(points.size(), 1u) << static_cast<int>(c.season);
        EXPECT_DOUBLE_EQ(points[0].y, c.mean);
        EXPECT_EQ(points[0].x, MonthMiddleDayNumber(c.middleMonth, c.year));
    }
    // Winter 2011 lacks January and February.
    const ClimateSteps winters = SeasonalMeans(monthly, Season::Winter);
    EXPECT_TRUE(std::isnan(winters.values.back()));
}

TEST_F(ClimateSummariesTest, ANormalNeedsTwentyFourOfItsThirtyYears)
{
    struct Case
    {
        int januaries; // Januaries with a value in 1991-2020, from 1991 on; the other months all have one
        bool normal;
    };
    for (const Case c : {Case{30, true}, Case{24, true}, Case{23, false}})
    {
        std::vector<double> values(12 * 31, NAN); // 1991 to 2021
        for (int year = 0; year < 31; ++year)
            for (int month = 0; month < 12; ++month)
                if (month != 0 || year < c.januaries || year == 30)
                    values[year * 12 + month] = month + year % 2; // 1991 even: 0, 1992: 1, ...
        const ClimateSteps monthly = MonthlyValues(Monthly(1991, values));
        const std::array<double, 12> normals = MonthlyNormals(monthly, 1991);
        const double januaryMean = (c.januaries / 2) * 1.0 / c.januaries; // odd years add 1
        if (c.normal)
            EXPECT_DOUBLE_EQ(normals[0], januaryMean) << c.januaries;
        else
            EXPECT_TRUE(std::isnan(normals[0])) << c.januaries;
        EXPECT_DOUBLE_EQ(normals[5], 5.5); // 15 years of 5, 15 of 6

        // January 2021 (value 0) against its normal; missing without one.
        const ClimateSteps anomalies = MonthlyAnomalies(monthly, normals);
        const double january2021 = anomalies.values[30 * 12];
        if (c.normal)
            EXPECT_DOUBLE_EQ(january2021, -januaryMean);
        else
            EXPECT_TRUE(std::isnan(january2021));
        EXPECT_DOUBLE_EQ(anomalies.values[30 * 12 + 5], 5.0 - 5.5);

        // The annual anomaly needs all twelve normals.
        const ClimateSteps annual = AnnualAnomalies(AnnualMeans(monthly), normals);
        ASSERT_EQ(annual.values.size(), 31u);
        if (c.normal)
        {
            double normalMean = januaryMean;
            for (int month = 1; month < 12; ++month)
                normalMean += month + 0.5;
            normalMean /= 12;
            EXPECT_NEAR(annual.values[30], (0.0 + 66.0) / 12 - normalMean, 1e-12);
        }
        else
        {
            EXPECT_TRUE(std::isnan(annual.values[30]));
        }
    }
}

TEST_F(ClimateSummariesTest, RunningMeanByCountIsCentredAndBreaksAtMissingValues)
{
    ClimateSteps yearly;
    yearly.unit = ClimateSteps::Years;
    yearly.first = 2000;
    yearly.values = {1, 2, 3, 4, 5, 6, NAN, 8, 9, 10, 11, 12};
    for (int i = 0; i < 12; ++i)
        yearly.x.push_back(100.0 * i);
    const std::vector<obPoint> five = Points(RunningMeanByCount(yearly, 5));
    // Centres 2002 to 2009; those within two years of 2006 are missing.
    ASSERT_EQ(five.size(), 3u);
    EXPECT_EQ(five[0].x, 200.0);
    EXPECT_DOUBLE_EQ(five[0].y, 3.0);
    EXPECT_EQ(five[1].x, 300.0);
    EXPECT_EQ(five[2].x, 900.0);
    EXPECT_DOUBLE_EQ(five[2].y, 10.0);
    // An even count sits halfway between its two middle values.
    const std::vector<obPoint> two = Points(RunningMeanByCount(yearly, 2));
    ASSERT_EQ(two.size(), 9u);
    EXPECT_EQ(two[0].x, 50.0);
    EXPECT_DOUBLE_EQ(two[0].y, 1.5);
    EXPECT_EQ(two[5].x, 750.0);
}

// The trend figures come from an independent Python implementation written for these tests
// (Theil-Sen as the median of all pairwise slopes, Gilbert's 1987 interval from the
// Mann-Kendall variance with the tie correction and interpolated ranks, two-sided p with the
// continuity correction, ordinary least squares); its results are kept here as the fixture.
TEST_F(ClimateSummariesTest, TrendMatchesTheReferenceFigures)
{
    struct Case
    {
        const char* what;
        int firstYear;
        std::vector<double> values;
        double slope, lower, upper, p, leastSquares, intercept;
    };
    const double noise[] = {0.12,  -0.31, 0.05, 0.22,  -0.18, 0.41, -0.07, -0.26, 0.15,  0.09,
                            -0.35, 0.28,  -0.02, 0.19, -0.13, 0.33, -0.24, 0.06,  -0.11, 0.17};
    std::vector<double> linear;
    for (int k = 0; k < 20; ++k)
        linear.push_back(5 + 0.03 * k + noise[k]);
    const Case cases[] = {
        {"0.3 per decade with noise", 1991, linear, 0.33190789473684246, 0.08275579249669235, 0.5316109630228998,
         0.008519475208457195, 0.31684210526315787, -61.05817434210533},
        {"ties", 2001, {1.0, 2.0, 2.0, 3.0, 1.0, 3.0, 3.0, 4.0, 2.0, 5.0, 5.0, 4.0}, 3.333333333333333, 1.25,
         4.966471284776131, 0.0075520408314373455, 2.9720279720279725, -665.6666666666666},
    };
    for (const Case& c : cases)
    {
        ClimateSteps yearly;
        yearly.unit = ClimateSteps::Years;
        yearly.first = c.firstYear;
        yearly.values = c.values;
        yearly.x.assign(c.values.size(), 0.0);
        const std::optional<TrendFigures> trend = Trend(yearly);
        ASSERT_TRUE(trend.has_value()) << c.what;
        EXPECT_NEAR(trend->slope, c.slope, 1e-9) << c.what;
        EXPECT_NEAR(trend->lower, c.lower, 1e-9) << c.what;
        EXPECT_NEAR(trend->upper, c.upper, 1e-9) << c.what;
        EXPECT_NEAR(trend->p, c.p, 1e-9) << c.what;
        EXPECT_NEAR(trend->leastSquares, c.leastSquares, 1e-9) << c.what;
        EXPECT_NEAR(trend->intercept, c.intercept, 1e-6) << c.what;
    }
}

TEST_F(ClimateSummariesTest, TrendNeedsTenYearsAndIsDrawnOverItsYears)
{
    ClimateSteps yearly;
    yearly.unit = ClimateSteps::Years;
    yearly.first = 1990;
    yearly.values = {NAN, 0, 1, 2, 3, 4, 5, 6, 7, 8, NAN};
    for (int i = 0; i < 11; ++i)
        yearly.x.push_back(1000.0 + 365 * i);
    EXPECT_FALSE(Trend(yearly).has_value()); // nine values
    yearly.values.back() = 9;
    const std::optional<TrendFigures> trend = Trend(yearly);
    ASSERT_TRUE(trend.has_value());
    EXPECT_EQ(trend->firstYear, 1991);
    EXPECT_EQ(trend->lastYear, 2000);
    EXPECT_DOUBLE_EQ(trend->slope, 10.0);
    EXPECT_EQ(trend->text(), "+10.00 \xC2\xB0" "C/decade (95 %: +10.00 to +10.00, p < 0.001; least squares +10.00)");
    obTimeSeries line("T");
    AppendTrendLine(*trend, yearly, line);
    ASSERT_EQ(line.size(), 2u);
    obPoint first, last;
    line.point(0, first);
    line.point(1, last);
    EXPECT_EQ(first.x, 1365.0);
    EXPECT_NEAR(first.y, 0.0, 1e-9);
    EXPECT_EQ(last.x, 1000.0 + 3650);
    EXPECT_NEAR(last.y, 9.0, 1e-9);
}

} // namespace
