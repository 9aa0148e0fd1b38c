#include "RunningAverage.h"
#include "obTimeSeries.h"

#include <cmath>
#include <limits>
#include <vector>
#include <gtest/gtest.h>

namespace
{

obTimeSeries days(const std::vector<double>& xs, const std::string& name = "S")
{
    obTimeSeries series(name);
    for (double x : xs)
    {
        series.append(obPoint{x, x}); // y equals the day
    }
    return series;
}

std::vector<double> range(double from, double to)
{
    std::vector<double> xs;
    for (double x = from; x <= to; ++x)
    {
        xs.push_back(x);
    }
    return xs;
}

TEST(RunningAverage, ThousandDaysWindowTen)
{
    const auto average = days(range(0, 999)).running_average(10);
    ASSERT_EQ(average->size(), 990u); // from the 11th point on, one per point
    for (std::size_t i = 0; i < average->size(); ++i)
    {
        obPoint p;
        average->point(i, p);
        const double newest = 10.0 + i;
        EXPECT_DOUBLE_EQ(p.y, newest - 5.0) << i; // mean of the last 11 days
        EXPECT_DOUBLE_EQ(p.x, newest - 10.0 + 5.0) << i;
    }
}

TEST(RunningAverage, CentreOnHalfDays)
{
    obTimeSeries series("S");
    series.append(obPoint{100.0, 1.0});
    series.append(obPoint{109.5, 4.0});
    const auto average = series.running_average(10);
    ASSERT_EQ(average->size(), 1u);
    obPoint p;
    average->point(0, p);
    EXPECT_DOUBLE_EQ(p.x, 104.5); // 9 whole days, halved
    EXPECT_DOUBLE_EQ(p.y, 2.5);
}

TEST(RunningAverage, GapStopsOutputUntilTheWindowIsCoveredAgain)
{
    std::vector<double> xs = range(0, 100);
    const std::vector<double> after = range(120, 200);
    xs.insert(xs.end(), after.begin(), after.end());
    const auto average = days(xs).running_average(10);
    std::vector<double> outputs_for; // newest day of each output point
    for (const obPoint& p : *average)
    {
        outputs_for.push_back(p.x + 5.0);
    }
    auto produced = [&](double day)
    { return std::find(outputs_for.begin(), outputs_for.end(), day) != outputs_for.end(); };
    EXPECT_TRUE(produced(100));
    for (double day = 120; day <= 129; ++day)
    {
        EXPECT_FALSE(produced(day)) << day;
    }
    EXPECT_TRUE(produced(130));
    EXPECT_EQ(average->size(), 91u + 71u);
}

TEST(RunningAverage, FirstOutputAfterNinetyPercentOfAYear)
{
    const auto average = days(range(0, 800)).running_average(365.24);
    obPoint first;
    ASSERT_TRUE(average->point(0, first));
    // The first point more than 328.716 days after the start is day 329.
    EXPECT_DOUBLE_EQ(first.y, 329.0 / 2.0);
    EXPECT_DOUBLE_EQ(first.x, 164.5);
}

TEST(RunningAverage, Names)
{
    const std::pair<double, const char*> cases[] = {{365.24, "S-RAVG-365.24"},
                                                    {30, "S-RAVG-30"},
                                                    {3652.5, "S-RAVG-3652.5"},
                                                    {0, "S-RAVG-0"},
                                                    {-7, "S-RAVG--7"}};
    for (const auto& [window, name] : cases)
    {
        EXPECT_EQ(days({1, 2}).running_average(window)->name(), name);
    }
}

TEST(RunningAverage, WindowsThatCoverNothingGiveAnEmptySeries)
{
    const obTimeSeries series = days(range(0, 50));
    for (double window : {0.0, -1.0, -365.25, double(NAN)})
    {
        EXPECT_EQ(series.running_average(window)->size(), 0u) << window;
    }
    EXPECT_EQ(days({}).running_average(10)->size(), 0u);
    EXPECT_EQ(series.size(), 51u); // the source is left alone

    RunningAverage negative(-1);
    negative.add(obPoint{1, 1});
    negative.add(obPoint{2, 2});
    double out = 42;
    EXPECT_FALSE(negative.value(out));
    EXPECT_EQ(out, 42);
    EXPECT_EQ(negative.centre(), 0.0);
}

TEST(RunningAverage, SumFollowsTheWindow)
{
    // Large values leaving the window must not stay in the sum.
    obTimeSeries series("S");
    for (int i = 0; i <= 40; ++i)
    {
        series.append(obPoint{double(i), i < 10 ? 1e6 : 1.0});
    }
    const auto average = series.running_average(10);
    obPoint last;
    ASSERT_TRUE(average->point(average->size() - 1, last));
    EXPECT_DOUBLE_EQ(last.y, 1.0);
}

// The average's line breaks where the average is missing and nowhere else, whatever the
// distance between its centres: they step by half and one and a half days when the whole
// days a window covers alternate.
TEST(RunningAverage, BreaksExactlyWhereTheAverageIsMissing)
{
    struct Case
    {
        const char* what;
        std::vector<double> xs;
        double window;
        std::vector<double> breakAfterInput; // x of the last input point averaged before each break
    };
    // Stored local midnights east of UTC, cut to three decimals: spans of 364.999 and 365.0
    // days alternate with the summer time, and the centres jump.
    std::vector<double> storedDays;
    for (int day = 0; day < 1500; ++day)
        storedDays.push_back(std::trunc((2451544.5 + day - ((day / 180) % 2 ? 2 : 1) / 24.0) * 1000) / 1000);
    std::vector<double> withHole = range(0, 99);
    for (double x = 120; x <= 200; ++x)
        withHole.push_back(x);
    std::vector<double> shortHole = range(0, 99);
    for (double x = 102; x <= 200; ++x)
        shortHole.push_back(x);
    const Case cases[] = {
        {"complete daily data, year window", storedDays, 365.25, {}},
        {"complete daily data, window 10", range(0, 999), 10, {}},
        {"a 20-day hole", withHole, 10, {99}},
        // Two days missing shrink the span below 90 % for one input point only.
        {"a 2-day hole", shortHole, 10, {110}},
        {"nothing covered", range(0, 5), 10, {}},
    };
    for (const Case& c : cases)
    {
        obTimeSeries input("S");
        for (double x : c.xs)
            input.append(obPoint{x, 1});
        const auto average = input.running_average(c.window);
        // Every break sits after the average of the named input point.
        std::vector<double> expected;
        RunningAverage window(c.window);
        std::size_t outputs = 0;
        for (double x : c.xs)
        {
            window.add(obPoint{x, 1});
            double value = 0;
            if (window.value(value))
                ++outputs;
            for (double at : c.breakAfterInput)
                if (at == x)
                    expected.push_back(static_cast<double>(outputs - 1));
        }
        std::vector<double> actual(average->breaks().begin(), average->breaks().end());
        EXPECT_EQ(actual, expected) << c.what;
        EXPECT_EQ(average->max_gap(), std::numeric_limits<double>::infinity()) << c.what;
    }
}

} // namespace
