// The chart's arithmetic and data, without a display: axis mapping and label placement,
// line breaks, date labels and the clipboard table.

#include "AxisScale.h"
#include "ColumnReducer.h"
#include "DayNumber.h"
#include "JulianDateAxis.h"
#include "JulianDay.h"
#include "SeriesTable.h"
#include "XYClimateDataSet.h"
#include "obTimeSeries.h"
#include "support/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <memory>
#include <vector>

namespace
{

// Feeds tables of inputs to the chart's arithmetic, dataset, date axis and table text and compares
// the results with values worked out by hand. The cases mostly sit in a local struct array that
// the test loops over, printing the case on failure. Date results depend on the time zone in
// force, so a test that makes or formats a day number first holds a ScopedTimeZone, and DateLabel
// relies on its caller for that. Day numbers come from literals, JulianDayOfLocalDate or
// DailyDayNumber and are read back through the axis, FormatStoredDay and SeriesTableText, which
// have to agree on the date.
const char* const kUtc = "UTC0";
// POSIX zone strings count hours west of Greenwich, so CET-1 lies one hour ahead of UTC. Summer
// time runs from the last Sunday of March to the last Sunday of October, where it ends at 3:00
// local time.
const char* const kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind UTC, with summer time from the second Sunday of March to the first Sunday of
// November, both at the default 2:00.
const char* const kUsEastern = "EST5EDT,M3.2.0,M11.1.0";

TEST(AxisScaleTest, ValueToPixelMapsLinearlyBetweenTheEnds)
{
    struct Case
    {
        double value, min, max, pixelAtMin, pixelAtMax, expected;
    };
    // The share of the range covered is applied to the pixel span: 2.5 on 0..10 is a quarter, so
    // 20 + 0.25 * 100 = 45. The last row is 182.5 of 365 days, half of 1100 pixels after 50, hence
    // 600. A pixelAtMin above pixelAtMax turns the axis round without a special case.
    const Case cases[] = {
        {0, 0, 10, 0, 100, 0},         // lower bound at its pixel
        {10, 0, 10, 0, 100, 100},      // upper bound at its pixel
        {2.5, 0, 10, 20, 120, 45},     // offset start
        {5, 0, 10, 400, 0, 200},       // vertical: grows upwards
        {-40, -40, 40, 500, 100, 500}, // negative range, vertical
        {15, 0, 10, 0, 100, 150},      // beyond the bounds keeps going
        {-5, 0, 10, 0, 100, -50},      // below the bounds too
        {3, 3, 3, 10, 30, 20},         // no extent: the middle
        {2451544.5, 2451544.5, 2451909.5, 50, 1150, 50},
        {2451727, 2451544.5, 2451909.5, 50, 1150, 600},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(plot::ValueToPixel(c.value, c.min, c.max, c.pixelAtMin, c.pixelAtMax), c.expected)
            << c.value << " on " << c.min << ".." << c.max;
}

TEST(AxisScaleTest, LabelValuesSpreadEvenlyWithBothEndsIncluded)
{
    struct Case
    {
        std::size_t step, count;
        double min, max, expected;
    };
    // Step i of n labels lies i / (n - 1) of the way along, so step 4 of 9 on 0..80 is 4/8 * 80 =
    // 40. Counts of 1 and 0 would make that divisor zero or wrap round, and give the lower bound
    // instead. The last row runs downwards over a huge span and still has to end on its bound.
    const Case cases[] = {
        {0, 9, 0, 80, 0},      {4, 9, 0, 80, 40},   {8, 9, 0, 80, 80},
        {10, 11, -40, 40, 40}, {5, 11, -40, 40, 0}, {1, 3, 10, 10, 10},
        {0, 1, 7, 9, 7},       {0, 0, 7, 9, 7},     {1, 2, 1e32, -1e32, -1e32},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(plot::LabelValue(c.step, c.count, c.min, c.max), c.expected)
            << "step " << c.step << " of " << c.count;
}

TEST(AxisScaleTest, LabelStrideLeavesOutLabelsUntilNoneOverlap)
{
    // Label centres start at 40 and lie `spacing` apart. The stride depends on the distances
    // between them, so the start value has no influence on the expected results.
    auto evenly = [](std::size_t count, double spacing)
    {
        std::vector<double> centres;
        for (std::size_t i = 0; i < count; ++i)
            centres.push_back(40 + spacing * static_cast<double>(i));
        return centres;
    };
    struct Case
    {
        std::size_t count;
        double spacing, size, gap;
        std::size_t expected;
    };
    // Two shown labels need size + gap between their centres. With 50 + 8 = 58, a spacing of 50
    // fails at stride 1 and passes at 2 (100 apart), while 58 itself is enough. At spacing 10 and
    // need 22 the stride is 3. When nothing fits, the stride equals the count, which leaves index
    // 0 alone; for one label or none it stays 1, never 0.
    const Case cases[] = {
        {9, 130, 50, 8, 1},                     // default date labels on a wide chart
        {9, 50, 50, 8, 2},                      // touching: every second
        {9, 58, 50, 8, 1},                      // exactly the gap apart
        {11, 20, 14, 8, 2},                     // value labels on a low chart
        {11, 10, 14, 8, 3}, {3, 10, 100, 8, 3}, // nothing fits: only the first
        {1, 10, 100, 8, 1}, {0, 10, 100, 8, 1},
    };
    for (const Case& c : cases)
    {
        std::vector<double> sizes(c.count, c.size);
        EXPECT_EQ(plot::LabelStride(evenly(c.count, c.spacing), sizes, c.gap), c.expected)
            << c.count << " labels " << c.spacing << " apart, " << c.size << " wide";
    }
}

TEST(ColumnReducerTest, KeepsFirstExtremesAndLastOfEveryPixelColumnInOrder)
{
    using Points = std::vector<wxPoint2DDouble>;
    struct Case
    {
        const char* what;
        Points in, out;
    };
    // A column is the whole-number part of x: 1.0 to 1.8 share column 1, so the 7 at 1.4 is
    // dropped as neither first, last nor extreme. Rounding would split that column at 1.5 and keep
    // it. In the last case the first point is 5.0, the low 5.2, the high 5.3 and the last 5.5,
    // written in input order. A point with two roles, such as first and lowest, appears once.
    const Case cases[] = {
        {"one point", {{3.5, 7}}, {{3.5, 7}}},
        {"one per column is kept whole", {{1, 5}, {2, 6}, {3.9, 1}}, {{1, 5}, {2, 6}, {3.9, 1}}},
        {"high before low",
         {{1.0, 5}, {1.2, 9}, {1.4, 7}, {1.6, 2}, {1.8, 4}},
         {{1.0, 5}, {1.2, 9}, {1.6, 2}, {1.8, 4}}},
        {"low before high",
         {{1.0, 5}, {1.2, 2}, {1.4, 9}, {1.8, 4}},
         {{1.0, 5}, {1.2, 2}, {1.4, 9}, {1.8, 4}}},
        {"extremes at the ends add nothing", {{1.0, 1}, {1.3, 5}, {1.6, 9}}, {{1.0, 1}, {1.6, 9}}},
        {"columns after each other",
         {{1.1, 0}, {1.5, 8}, {1.9, 1}, {2.0, 3}, {2.5, -4}, {2.7, 3}, {3.2, 3}},
         {{1.1, 0}, {1.5, 8}, {1.9, 1}, {2.0, 3}, {2.5, -4}, {2.7, 3}, {3.2, 3}}},
        {"many points, one column",
         {{5.0, 0}, {5.1, 1}, {5.2, -1}, {5.3, 3}, {5.4, 0}, {5.5, 2}},
         {{5.0, 0}, {5.2, -1}, {5.3, 3}, {5.5, 2}}},
    };
    for (const Case& c : cases)
    {
        Points out;
        plot::ColumnReducer reducer(out);
        for (const wxPoint2DDouble& point : c.in)
            reducer.Add(point);
        // No later point closes the final column, so the output is compared after Finish and not
        // before.
        reducer.Finish();
        // Stops the test on a different size, because the loop below indexes both vectors with the
        // same i.
        ASSERT_EQ(out.size(), c.out.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_TRUE(out[i] == c.out[i])
                << c.what << ": point " << i << " is " << out[i].m_x << "," << out[i].m_y;
    }
}

TEST(XYClimateDataSetTest, OnlyRecordedBreaksCutTheirOwnSerie)
{
    XYClimateDataSet dataset;
    // A break is a pair of serie and point index and cuts the line between that point and the
    // next. Breaks can be recorded before the dataset holds a single serie, as here.
    dataset.AddBreak(0, 1);
    dataset.AddBreak(1, 4);
    // Recording the same break twice leaves one entry, so two remain of the three calls.
    dataset.AddBreak(1, 4);
    EXPECT_EQ(dataset.GetBreaks().size(), 2u);

    struct Case
    {
        std::size_t serie, index;
        bool joined;
    };
    // Both halves of the pair have to match: (0, 1) and (1, 4) are cut, while the swapped
    // combinations (1, 1) and (0, 4) stay joined, as do the neighbouring indices and serie 2, for
    // which nothing was recorded.
    const Case cases[] = {
        {0, 1, false}, {1, 4, false}, {1, 1, true}, {0, 4, true}, {0, 0, true},
        {0, 2, true},  {1, 3, true},  {1, 5, true}, {2, 1, true}, {2, 4, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dataset.IsJoinedToNext(c.serie, c.index), c.joined) << c.serie << ", " << c.index;
}

TEST(XYClimateDataSetTest, SeriesCopyTheirPointsAndSpanTheExtremes)
{
    XYClimateDataSet dataset;
    // Coordinates are interleaved as x, y, so six numbers make three points and the count passed
    // below is 3, not 6.
    std::vector<double> buffer = {10, 1.5, 11, -2, 50, 3};
    dataset.AddSerie(std::make_unique<XYSerie>(buffer.data(), 3));
    // Overwrites the caller's buffer after the serie was made. A serie that had kept the pointer
    // would now report 99 everywhere.
    buffer.assign(buffer.size(), 99);
    double second[] = {5, 0.5};
    dataset.AddSerie(std::make_unique<XYSerie>(second, 1));
    // The surrounding blanks belong to the name and have to come back untrimmed.
    dataset.SetSerieName(1, " B ");

    ASSERT_EQ(dataset.GetSerieCount(), 2u);
    EXPECT_EQ(dataset.GetCount(0), 3u);
    EXPECT_EQ(dataset.GetX(0, 2), 50);
    EXPECT_EQ(dataset.GetY(0, 1), -2);
    EXPECT_EQ(dataset.GetSerieName(1), " B ");
    // The extremes span both series: the smallest x, 5, is from the second, while the largest x
    // and both y bounds, -2 and 3, are from the first.
    EXPECT_EQ(dataset.GetMinX(), 5);
    EXPECT_EQ(dataset.GetMaxX(), 50);
    EXPECT_EQ(dataset.GetMinY(), -2);
    EXPECT_EQ(dataset.GetMaxY(), 3);
}

// Formats one day number by way of the axis, since step 0 is labelled with the lower bound. The
// result is in whatever time zone the caller has put in force.
std::string DateLabel(double julianDay, const char* format)
{
    JulianDateAxis axis(AXIS_BOTTOM);
    axis.SetDateFormat(format);
    axis.SetLabelCount(2);
    // The upper bound just gives the axis an extent; its label is not asked for.
    axis.SetFixedBounds(julianDay, julianDay + 1000);
    wxString label;
    axis.GetLabel(0, label);
    return label.utf8_string();
}

TEST(JulianDateAxisTest, LabelsAreLocalDatesOfTheDayNumbers)
{
    // Day numbers count days, so a millisecond is one part in 86,400,000 of a unit.
    const double millisecond = 1.0 / 86400000;
    struct Case
    {
        const char* zone;
        double julianDay;
        const char* format;
        const char* expected;
    };
    // 2440587.5 is midnight UTC at the start of 1970, five hours earlier on an Eastern clock. For
    // the last row, 0.002 day plus 100 ms is 172.9 s before midnight; adding 86.4 s leaves 86.5 s,
    // which is 23:58:33.5, and the fraction is cut off, not rounded up.
    const Case cases[] = {
        {kUtc, 2440587.5, "%Y-%m-%d", "1970-01-01"},
        {kUsEastern, 2440587.5, "%Y-%m-%d", "1969-12-31"}, // west of UTC: the evening before
        {kCentralEurope, 2440587.5, "%Y-%m-%d", "1970-01-01"},
        {kUtc, 2451544.5, "%Y-%m-%d", "2000-01-01"},
        {kUtc, 2415020.5, "%Y-%m-%d", "1900-01-01"},
        // A stored number stands for up to 0.001 day (86.4 s) later, so less than that before
        // midnight is already the next day; anything earlier is still the day before.
        {kUtc, 2440588.5 - 0.0009, "%Y-%m-%d", "1970-01-02"},
        {kUtc, 2440588.5 - 0.002, "%Y-%m-%d", "1970-01-01"},
        // Just before 1970 the instant lies in 1969, not rounded up into 1970.
        {kUtc, 2440587.5 - 0.002, "%Y-%m-%d", "1969-12-31"},
        {kUtc, 2440587.5 - 0.002 - 100 * millisecond, "%H:%M:%S", "23:58:33"},
    };
    for (const Case& c : cases)
    {
        test::ScopedTimeZone zone(c.zone);
        EXPECT_EQ(DateLabel(c.julianDay, c.format), c.expected) << c.zone << " " << c.julianDay;
    }
}

TEST(JulianDateAxisTest, DaysOptionDecidesWhetherTheDayIsShown)
{
    for (const char* zone : {kUtc, kCentralEurope, kUsEastern})
    {
        test::ScopedTimeZone scoped(zone);
        // Noon of the day, as a monthly value's mid-month instant would be.
        double noon = JulianDayOfLocalDate(1995, 7, 14) + 0.5;
        EXPECT_EQ(DateLabel(noon, "%Y-%m"), "1995-07") << zone;
        EXPECT_EQ(DateLabel(noon, "%Y-%m-%d"), "1995-07-14") << zone;
    }
}

TEST(JulianDateAxisTest, LabelStepsFollowTheNumberAxis)
{
    test::ScopedTimeZone zone(kUtc);
    JulianDateAxis axis(AXIS_BOTTOM);
    EXPECT_EQ(axis.GetDateFormat(), "%Y-%m-%d");
    // Three labels over 366 days lie 183 days apart. As 2000 is a leap year, day 183 after 1
    // January is 2 July and day 366 is the next New Year.
    axis.SetLabelCount(3);
    axis.SetFixedBounds(2451544.5, 2451544.5 + 366);
    std::vector<std::string> labels;
    // IsEnd ends the loop after the third label, so a wrong count shows up as a list of another
    // length.
    for (std::size_t step = 0; !axis.IsEnd(step); ++step)
    {
        wxString label;
        axis.GetLabel(step, label);
        labels.push_back(label.utf8_string());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"2000-01-01", "2000-07-02", "2001-01-01"}));
}

// Counts notifications and ignores which axis sent them, so a test can tell one change from two or
// none.
class CountingObserver : public AxisObserver
{
public:
    void AxisChanged(NumberAxis&) override { ++changes; }
    int changes = 0;
};

TEST(JulianDateAxisTest, ObserversHearOfFormatChangesAndRealCountChanges)
{
    JulianDateAxis axis(AXIS_BOTTOM);
    CountingObserver observer;
    axis.AddObserver(&observer);
    axis.SetLabelCount(9);
    // Setting the count it already has must not notify again; the total stays at 1. The first call
    // did count, so a new axis starts with some other number of labels.
    axis.SetLabelCount(9);
    EXPECT_EQ(observer.changes, 1);
    axis.SetDateFormat("%Y-%m");
    EXPECT_EQ(observer.changes, 2);
}

TEST(JulianDayTest, LocalMidnightIsTruncatedLikeAStoredDay)
{
    {
        test::ScopedTimeZone zone(kUtc);
        EXPECT_DOUBLE_EQ(JulianDayOfLocalDate(1900, 1, 1), 2415020.5);
        EXPECT_DOUBLE_EQ(JulianDayOfLocalDate(1970, 1, 1), 2440587.5);
    }
    {
        // The July value shows that the decimals are cut and not rounded: 22:00 UTC is .41666...,
        // which rounding would store as .417. The January value, .4583..., gives .458 either way.
        test::ScopedTimeZone zone(kCentralEurope);
        // 23:00 UTC the evening before is 2440587.4583..., kept with three decimals.
        EXPECT_DOUBLE_EQ(JulianDayOfLocalDate(1970, 1, 1), 2440587.458);
        // Summer time: local midnight is 22:00 UTC of the day before.
        EXPECT_DOUBLE_EQ(JulianDayOfLocalDate(1995, 7, 14), 2449912.416);
    }
}

TEST(JulianDayTest, StoredDaysKeepTheirDateWhereTruncationMovedThemIntoTheDayBefore)
{
    struct Case
    {
        const char* zone;
        int year, month, day;
        const char* expected;
    };
    // The cut can cost a date: 1995-07-14 in Central Europe is stored as .416 instead of
    // .41666..., about 58 s early, so a plain conversion gives 23:59 on the 13th. The UTC row ends
    // in .5 exactly and loses nothing, which checks that the correction does no harm there.
    const Case cases[] = {
        {kUtc, 2000, 1, 1, "2000-01-01"},
        {kCentralEurope, 2000, 1, 1, "2000-01-01"},
        {kCentralEurope, 1995, 7, 14, "1995-07-14"},
        {kUsEastern, 1995, 7, 14, "1995-07-14"},
        {kCentralEurope, 1900, 1, 1, "1900-01-01"},
        {kUsEastern, 1969, 12, 31, "1969-12-31"},
    };
    for (const Case& c : cases)
    {
        test::ScopedTimeZone zone(c.zone);
        double stored = JulianDayOfLocalDate(c.year, c.month, c.day);
        EXPECT_EQ(FormatStoredDay(stored, "%Y-%m-%d"), c.expected) << c.zone;
        // The broken-down time goes through the same correction as the text, so its day of the
        // month has to match too.
        std::tm local = LocalTimeOfStoredDay(stored);
        EXPECT_EQ(local.tm_mday, c.day) << c.zone << " " << c.expected;
    }
}

// Stored days as the import makes them, read back by the axis, the table and the date
// limits' conversion: the same day everywhere, in every zone and every century.
TEST(JulianDayTest, StoredDaysReadBackAsTheDayTheImportStored)
{
    struct Case
    {
        const char* zone;
        int year, month, day;
    };
    const Case cases[] = {
        {"UTC0", 2012, 1, 1},
        {"Europe/Oslo", 2012, 1, 1},
        {"America/New_York", 2012, 1, 1},
        {"Europe/Oslo", 2013, 7, 1}, // summer time
        {"Europe/Oslo", 2015, 6, 30},
        {"America/New_York", 2013, 7, 1},
        // Oslo kept local mean time until 1895 and New York until 1883: these years take the
        // standard offset when stored, and must when read.
        {"Europe/Oslo", 1862, 3, 1},
        {"Europe/Oslo", 1894, 12, 31},
        {"Europe/Oslo", 1900, 1, 1},
        {"Europe/Oslo", 1969, 12, 31},
        {"Europe/Oslo", 1970, 1, 1},
        {"America/New_York", 1869, 1, 1},
        {"America/New_York", 1944, 7, 1},
        {"America/New_York", 2038, 1, 1},
        {"Europe/Oslo", 2037, 12, 31},
        {"Europe/Oslo", 2038, 7, 1},
    };
    for (const Case& c : cases)
    {
        test::ScopedTimeZone zone(c.zone);
        // Ten characters and the terminator fit; the years in the table all have four digits.
        char expected[16];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", c.year, c.month, c.day);
        // DailyDayNumber counts months from 0, JulianDayOfLocalDate from 1, hence the subtraction
        // here and none two lines down.
        std::optional<double> stored = DailyDayNumber(c.day, c.month - 1, c.year);
        ASSERT_TRUE(stored.has_value());
        // Compared exactly, not within a tolerance: date limits are matched against stored days,
        // so both routes have to yield the same double.
        EXPECT_EQ(JulianDayOfLocalDate(c.year, c.month, c.day), *stored) << c.zone << " " << expected;
        EXPECT_EQ(FormatStoredDay(*stored, "%Y-%m-%d"), expected) << c.zone;
        EXPECT_EQ(DateLabel(*stored, "%Y-%m-%d"), expected) << c.zone;
        obTimeSeries series("S");
        series.append(obPoint{*stored, 1});
        std::string table = SeriesTableText({&series});
        // The tabs on both sides make sure the date fills a whole cell of the row and is not part
        // of a longer text.
        EXPECT_NE(table.find(std::string("\t") + expected + "\t"), std::string::npos) << c.zone << table;
    }
}

obTimeSeries Series(const std::string& name, const std::vector<obPoint>& points)
{
    obTimeSeries series(name);
    for (const obPoint& point : points)
        series.append(point);
    return series;
}

TEST(SeriesTableTest, SeriesSideBySideByPointIndex)
{
    test::ScopedTimeZone zone(kUtc);
    // Rows pair points by position, not by date: A's first day in 2000 shares a row with B's
    // single day in 1970. Once B has run out, its three cells hold one blank each, so the columns
    // stay aligned.
    obTimeSeries a = Series("A", {{2451544.5, -3.25}, {2451545.5, 0}, {2451546.5, 12.3456}});
    obTimeSeries b = Series("B", {{2440587.5, 1}});
    std::string expected = "A-JD\tA-YYYY-MM-DD\tA-Value\tB-JD\tB-YYYY-MM-DD\tB-Value\n"
                           "2451544.500\t2000-01-01\t-3.250\t2440587.500\t1970-01-01\t1.000\n"
                           "2451545.500\t2000-01-02\t0.000\t \t \t \n"
                           "2451546.500\t2000-01-03\t12.346\t \t \t \n";
    EXPECT_EQ(SeriesTableText({&a, &b}), expected);

    // The shorter series first: its blanks lead the rows.
    std::string swapped = "B-JD\tB-YYYY-MM-DD\tB-Value\tA-JD\tA-YYYY-MM-DD\tA-Value\n"
                          "2440587.500\t1970-01-01\t1.000\t2451544.500\t2000-01-01\t-3.250\n"
                          " \t \t \t2451545.500\t2000-01-02\t0.000\n"
                          " \t \t \t2451546.500\t2000-01-03\t12.346\n";
    EXPECT_EQ(SeriesTableText({&b, &a}), swapped);
}

TEST(SeriesTableTest, NamesKeepTheirStoredBytesAndDatesTheLocalZone)
{
    test::ScopedTimeZone zone(kUsEastern);
    // The byte 0xD8 followed by S is not valid UTF-8, so any conversion on the way would show up
    // in the header. The day number is 19:00 of the evening before on this clock, hence
    // 1969-12-31.
    obTimeSeries series = Series("\xD8ST: DAILY_TEMPERATURE--TAM", {{2440587.5, -0.0005}});
    std::string name = "\xD8ST: DAILY_TEMPERATURE--TAM";
    EXPECT_EQ(SeriesTableText({&series}),
              name + "-JD\t" + name + "-YYYY-MM-DD\t" + name + "-Value\n2440587.500\t1969-12-31\t-0.001\n");
    // Without series there is no header and no lone line break, just an empty text.
    EXPECT_EQ(SeriesTableText({}), "");
}

TEST(SeriesTableTest, StoredMidnightsEastOfUtcShowTheirOwnDate)
{
    test::ScopedTimeZone zone(kCentralEurope);
    // Midnight is .45833..., stored as .458 and so 28.8 s early. Read without correction, the
    // first row would carry 1999-12-31.
    obTimeSeries series =
        Series("S", {{JulianDayOfLocalDate(2000, 1, 1), 1}, {JulianDayOfLocalDate(2000, 1, 2), 2}});
    EXPECT_EQ(SeriesTableText({&series}), "S-JD\tS-YYYY-MM-DD\tS-Value\n"
                                          "2451544.458\t2000-01-01\t1.000\n"
                                          "2451545.458\t2000-01-02\t2.000\n");
}

} // namespace
