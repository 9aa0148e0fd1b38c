// Exploring the chart without a display: the zoom and pan arithmetic, the nearest point
// under the pointer, the numbers of a time window and the series colours.

#include "ChartBuilder.h"
#include "JulianDay.h"
#include "NearestPoint.h"
#include "WindowStatistics.h"
#include "ZoomWindow.h"
#include "obTimeSeries.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <wx/colour.h>

namespace
{

TEST(ZoomWindowTest, PixelsMapBackToValues)
{
    struct Case
    {
        double pixel, min, max, pixelAtMin, pixelAtMax, expected;
    };
    const Case cases[] = {
        {100, 0, 10, 100, 600, 0},         // the left end
        {600, 0, 10, 100, 600, 10},        // the right end
        {350, 0, 10, 100, 600, 5},         // the middle
        {50, 0, 10, 100, 600, -1},         // left of the area: beyond the window
        {400, -20, 20, 400, 0, -20},       // a vertical axis: its bottom is the minimum
        {0, -20, 20, 400, 0, 20},
        {300, -20, 20, 400, 0, -10},
        {5, 3, 7, 100, 100, 3},            // no pixels to spread over
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(zoom::PixelToValue(c.pixel, c.min, c.max, c.pixelAtMin, c.pixelAtMax), c.expected)
            << c.pixel << " on " << c.min << ".." << c.max;
}

TEST(ZoomWindowTest, ZoomKeepsTheAnchorAndPanMovesTheWholeWindow)
{
    struct Case
    {
        zoom::Span window;
        double anchor, factor;
        zoom::Span expected;
    };
    const Case cases[] = {
        {{0, 100}, 50, 0.5, {25, 75}},    // in, around the middle
        {{0, 100}, 0, 0.5, {0, 50}},      // in, around the left end: it stays
        {{0, 100}, 100, 0.8, {20, 100}},  // in, around the right end
        {{0, 100}, 25, 2, {-25, 175}},    // out: a quarter of the way stays a quarter of the way
        {{-10, 10}, 5, 1, {-10, 10}},     // factor 1 changes nothing
    };
    for (const Case& c : cases)
    {
        zoom::Span zoomed = zoom::ZoomAround(c.window, c.anchor, c.factor);
        EXPECT_DOUBLE_EQ(zoomed.low, c.expected.low) << c.anchor << " x" << c.factor;
        EXPECT_DOUBLE_EQ(zoomed.high, c.expected.high) << c.anchor << " x" << c.factor;
        // The anchor keeps its share of the window.
        EXPECT_NEAR((c.anchor - zoomed.low) / zoomed.Width(), (c.anchor - c.window.low) / c.window.Width(), 1e-12);
    }
    EXPECT_EQ(zoom::Shift({10, 20}, -2.5), (zoom::Span{7.5, 17.5}));
}

TEST(ZoomWindowTest, TimeWindowsSnapToWholeLocalDays)
{
    struct Case
    {
        const char* zone;
        int lowDay, highDay;          // January 2012: the day of the window's low end, and of its high end
        double lowHour, highHour;     // hours into those days
        int expectedLow, expectedHigh; // days of the local midnights of the snapped window
    };
    const Case cases[] = {
        {"UTC0", 10, 20, 6, 18, 10, 21},            // ends inside days grow to their midnights
        {"UTC0", 10, 20, 0, 0, 10, 20},             // midnights stay
        {"Europe/Oslo", 10, 20, 6, 18, 10, 21},
        {"America/New_York", 10, 20, 23.5, 0.5, 10, 21},
        {"UTC0", 10, 10, 3, 4, 10, 12},             // less than the shortest window: two days
    };
    for (const Case& c : cases)
    {
        test::ScopedTimeZone zone(c.zone);
        zoom::Span window{JulianDayOfLocalDate(2012, 1, c.lowDay) + c.lowHour / 24,
                          JulianDayOfLocalDate(2012, 1, c.highDay) + c.highHour / 24};
        zoom::Span days = zoom::WholeDays(window);
        EXPECT_EQ(days.low, JulianDayOfLocalDate(2012, 1, c.expectedLow)) << c.zone << " " << c.lowDay;
        EXPECT_EQ(days.high, JulianDayOfLocalDate(2012, 1, c.expectedHigh)) << c.zone << " " << c.highDay;
    }
    // Whole days across the start of summer time stay on local midnights.
    test::ScopedTimeZone zone("Europe/Oslo");
    zoom::Span march{JulianDayOfLocalDate(2012, 3, 20), JulianDayOfLocalDate(2012, 3, 24)};
    zoom::Span moved = zoom::ShiftDays(march, 10);
    EXPECT_EQ(moved.low, JulianDayOfLocalDate(2012, 3, 30));
    EXPECT_EQ(moved.high, JulianDayOfLocalDate(2012, 4, 3));
    EXPECT_EQ(zoom::ShiftDays(moved, -10), march);
}

NearestHit BruteForce(const std::vector<const obTimeSeries*>& series, double x, double y, double xScale,
                      double yScale, double low, double high, double maxDistance)
{
    NearestHit best;
    double bestDistance = maxDistance;
    for (std::size_t s = 0; s < series.size(); ++s)
    {
        std::size_t index = 0;
        for (const obPoint& point : *series[s])
        {
            double distance = std::hypot((point.x - x) * xScale, (point.y - y) * yScale);
            if (point.x >= low && point.x <= high && distance <= bestDistance)
            {
                bestDistance = distance;
                best = NearestHit{true, s, index, distance};
            }
            ++index;
        }
    }
    return best;
}

TEST(NearestPointTest, AgreesWithAFullSearchOnRandomPoints)
{
    std::mt19937 random(13);
    std::uniform_real_distribution<double> day(0, 1000), value(-30, 30);
    // Sorted daily-like series with holes and equal days, and one in no order at all.
    std::vector<obTimeSeries> series;
    for (int s = 0; s < 4; ++s)
    {
        std::vector<double> days(300);
        for (double& d : days)
            d = std::floor(day(random) * 4) / 4;
        if (s < 3)
            std::sort(days.begin(), days.end());
        obTimeSeries one("S" + std::to_string(s));
        for (double d : days)
            one.append(obPoint{d, value(random)});
        series.push_back(one);
    }
    std::vector<const obTimeSeries*> list;
    for (const obTimeSeries& one : series)
        list.push_back(&one);

    for (int probe = 0; probe < 2000; ++probe)
    {
        double x = day(random) * 1.1 - 50, y = value(random);
        double xScale = probe % 2 ? 1.2 : 0.05, yScale = probe % 3 ? 10 : 0.5;
        double low = probe % 5 ? 0 : 200, high = probe % 7 ? 1000 : 700;
        double reach = probe % 4 ? 1e9 : 15;
        NearestHit expected = BruteForce(list, x, y, xScale, yScale, low, high, reach);
        NearestHit found = FindNearestPoint(list, x, y, xScale, yScale, low, high, reach);
        ASSERT_EQ(found.found, expected.found) << probe;
        if (!expected.found)
            continue;
        // Ties may pick either point; the distance is what must agree.
        EXPECT_NEAR(found.distance, expected.distance, 1e-9) << probe;
        obPoint point;
        ASSERT_TRUE(list[found.series]->point(found.index, point));
        EXPECT_NEAR(std::hypot((point.x - x) * xScale, (point.y - y) * yScale), expected.distance, 1e-9);
    }
    EXPECT_FALSE(FindNearestPoint({}, 0, 0, 1, 1, 0, 1, 10).found);
}

TEST(WindowStatisticsTest, NumbersOfTheWindowComputedByHand)
{
    test::ScopedTimeZone zone("UTC0");
    // 2000-01-01 .. 2000-01-08, with 01-04 and 01-05 missing.
    obTimeSeries series("S");
    const double first = JulianDayOfLocalDate(2000, 1, 1);
    const double values[] = {2.0, -1.5, 4.0, /* hole */ 0, 0, 3.5, -1.5, 6.0};
    for (int day = 0; day < 8; ++day)
        if (day != 3 && day != 4)
            series.append(obPoint{first + day, values[day]});

    struct Case
    {
        double low, high;
        std::size_t points;
        double firstDay, lastDay, lowest, lowestDay, mean, highest, highestDay;
    };
    const Case cases[] = {
        {-1, -1, 6, 0, 7, -1.5, 1, 12.5 / 6, 6.0, 7},       // open window: every point
        {first + 2, first + 5, 2, 2, 5, 3.5, 5, 3.75, 4.0, 2}, // the hole inside, bounds included
        {first + 3, first + 4.5, 0, 0, 0, 0, 0, 0, 0, 0},     // only the hole
        {first + 5, -1, 3, 5, 7, -1.5, 6, 8.0 / 3, 6.0, 7},    // open high end
    };
    for (const Case& c : cases)
    {
        WindowStatistics s = StatisticsOf(series, c.low, c.high);
        ASSERT_EQ(s.points, c.points) << c.low;
        if (c.points == 0)
            continue;
        EXPECT_EQ(s.first, first + c.firstDay) << c.low;
        EXPECT_EQ(s.last, first + c.lastDay) << c.low;
        EXPECT_EQ(s.lowest, c.lowest) << c.low;
        EXPECT_EQ(s.lowestAt, first + c.lowestDay) << c.low; // the first of equal lows
        EXPECT_DOUBLE_EQ(s.mean, c.mean) << c.low;
        EXPECT_EQ(s.highest, c.highest) << c.low;
        EXPECT_EQ(s.highestAt, first + c.highestDay) << c.low;
    }

    obTimeSeries empty("E");
    EXPECT_EQ(StatisticsTableText({&series, &empty}, first + 2, first + 5),
              "Series\tPoints\tFirst\tLast\tLowest\tLowest date\tMean\tHighest\tHighest date\n"
              "S\t2\t2000-01-03\t2000-01-06\t3.50\t2000-01-06\t3.75\t4.00\t2000-01-03\n"
              "E\t0\t\t\t\t\t\t\t\n");
}

TEST(SerieColourTest, FirstFiveAsEverThenTwelveApart)
{
    const wxColour described[] = {{0, 0, 255}, {255, 0, 0}, {0, 0, 0}, {0, 255, 0}, {0, 255, 255}};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(SerieColour(i), described[i]) << i;
    for (std::size_t a = 0; a < 12; ++a)
        for (std::size_t b = a + 1; b < 12; ++b)
        {
            const wxColour &one = SerieColour(a), &two = SerieColour(b);
            double distance = std::sqrt(std::pow(one.Red() - two.Red(), 2) + std::pow(one.Green() - two.Green(), 2) +
                                        std::pow(one.Blue() - two.Blue(), 2));
            EXPECT_GT(distance, 90) << a << " and " << b;
        }
    EXPECT_EQ(SerieColour(12), SerieColour(0));
}

} // namespace
