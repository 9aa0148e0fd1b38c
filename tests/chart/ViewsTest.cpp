// The stripes and years views' numbers, the round ticks of the axes, and their files.

#include "AxisScale.h"
#include "ChartExport.h"
#include "JulianDateAxis.h"
#include "JulianDay.h"
#include "LocalDays.h"
#include "StripesDrawing.h"
#include "StripesModel.h"
#include "YearsDrawing.h"
#include "YearsModel.h"
#include "support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace
{

// Checks the models behind the stripes and years views against numbers worked out by hand, then
// the tick steps of the axes and the files written from the views. Yearly values go through
// MakeStripeBand into normal, deviation and colour step, while dated series go through MakeYears
// into 366 calendar slots per year. NaN stands for a missing value throughout and has to come out
// as NaN, as an empty table field or as grey. Tests that turn calendar dates into day numbers fix
// the time zone first, as those numbers depend on local time.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes values[i] as the mean of year first + i, with NaN for a missing year. The x values are
// plain zeros of matching length, and the expectations here do not rest on them.
ClimateSteps Annual(int first, const std::vector<double>& values)
{
    ClimateSteps steps;
    steps.unit = ClimateSteps::Years;
    steps.first = first;
    steps.values = values;
    steps.x.assign(values.size(), 0.0);
    return steps;
}

} // namespace

TEST(StripesTest, ColourStepsAtTheEdgesOfTheScale)
{
    // Deviation 1: the scale runs from -2.6 to +2.6 in steps of 0.325.
    struct Case
    {
        double anomaly;
        int step;
        std::uint32_t colour;
    };
    // The step is the distance from the lower edge divided by 0.325, rounded down and held within
    // 0 to 15. For -0.0001 that is 2.5999 / 0.325 = 7.9997, so step 7, while 0 gives exactly 8.
    // The upper edge would give 16 and is held at 15.
    const Case cases[] = {
        {-100.0, 0, 0x08306b},  // far below: the darkest blue
        {-2.6, 0, 0x08306b},    // the lower edge itself
        {-2.6 + 0.325, 1, 0x08519c},
        {-0.0001, 7, 0xdeebf7}, // just below the normal: the lightest blue
        {0.0, 8, 0xfee0d2},     // the normal itself: the lightest red
        {2.6 - 0.0001, 15, 0x67000d},
        {2.6, 15, 0x67000d},    // the upper edge stays the darkest red
        {100.0, 15, 0x67000d},
        {kNaN, -1, kStripeMissingColour}, // a year without an annual mean
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StripeStep(c.anomaly, 1.0), c.step) << c.anomaly;
        EXPECT_EQ(StripeColour(c.anomaly, 1.0), c.colour) << c.anomaly;
    }
    EXPECT_EQ(StripeColour(1.0, kNaN), kStripeMissingColour) << "no deviation: grey, not a colour";
}

TEST(StripesTest, NormalAndDeviationByHand)
{
    // 30 years 1971-2000 alternate 9 and 11 (normal 10), then 2001 at 13 and 2002 missing.
    std::vector<double> values;
    for (int year = 1971; year <= 2000; ++year)
        values.push_back(year % 2 ? 9.0 : 11.0);
    values.push_back(13.0);
    values.push_back(kNaN);
    // The last argument is the first year of the 30-year normal, here 1971-2000. The 13 of 2001
    // therefore stays out of the normal but counts in the deviation.
    const StripeBand band = MakeStripeBand("A", Annual(1971, values), 1971);
    EXPECT_DOUBLE_EQ(band.normal, 10.0);
    // Shorter than 1901-2000: the whole record. Values 9 (15 times), 11 (15), 13: mean 139/31·…
    double mean = (15 * 9.0 + 15 * 11.0 + 13.0) / 31;
    // The squares are summed over 31 values and divided by 30, so the deviation is the sample one,
    // with n - 1.
    double squares = 15 * (9 - mean) * (9 - mean) + 15 * (11 - mean) * (11 - mean) + (13 - mean) * (13 - mean);
    EXPECT_NEAR(band.deviation, std::sqrt(squares / 30), 1e-12);
    EXPECT_EQ(band.LastYear(), 2001) << "a trailing year without a mean is left out";
    EXPECT_DOUBLE_EQ(band.Anomaly(2001), 3.0);
    // 1950 lies before the record's first year, and asking for it gives NaN rather than reading
    // outside the values.
    EXPECT_TRUE(std::isnan(band.Anomaly(1950)));

    // Fewer than 24 of the normal's 30 years: no normal, every stripe grey.
    const StripeBand shortBand = MakeStripeBand("B", Annual(1990, {1.0, 2.0, 3.0}), 1971);
    EXPECT_TRUE(std::isnan(shortBand.normal));
    // Without a normal there is no anomaly, so even a year that has a value gets step -1, the
    // missing colour.
    EXPECT_EQ(shortBand.Step(1991), -1);
}

TEST(StripesTest, DeviationOfTheCenturyWhenTheRecordCoversIt)
{
    // 1901-2000 alternate 0 and 2; the years around it are wild and must not count.
    std::vector<double> values{50.0};
    for (int year = 1901; year <= 2000; ++year)
        values.push_back(year % 2 ? 0.0 : 2.0);
    // This value belongs to 2001 and the leading 50 to 1900, as the band starts in 1900. Either
    // one would blow up the deviation if it were counted.
    values.push_back(-50.0);
    const StripeBand band = MakeStripeBand("C", Annual(1900, values), 1971);
    EXPECT_EQ(band.deviationFirst, 1901);
    EXPECT_EQ(band.deviationLast, 2000);
    // The century's mean is 1 and its 100 values lie 1 away from it, so the squares add up to 100,
    // divided by 99.
    EXPECT_NEAR(band.deviation, std::sqrt(100.0 / 99), 1e-12);
}

TEST(StripesTest, TableNamesYearMeanAnomalyAndColour)
{
    StripesModel model;
    std::vector<double> values(30, 10.0);
    // The gap is 2001, and the 12 after it is 2002. A gap with a later value keeps its row,
    // whereas a trailing one would be cut off.
    values.push_back(kNaN);
    values.push_back(12.0);
    model.Add(MakeStripeBand("X, Y", Annual(1971, values), 1971));
    const std::string table = StripesTable(model);
    EXPECT_EQ(table.substr(0, table.find("\r\n")), "name,year,annual mean,anomaly,colour");
    // The comma in the name forces quotes around it, or the row would gain a column.
    EXPECT_NE(table.find("\"X, Y\",1971,10.000,0.000,#"), std::string::npos);
    // A missing year leaves both the mean and the anomaly empty but still names the grey it is
    // drawn in.
    EXPECT_NE(table.find("\"X, Y\",2001,,,#d9d9d9\r\n"), std::string::npos);
}

TEST(StripesTest, AnnualMeansOfMonthlyValuesAsTheSummariesMakeThem)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    // 1999 whole, 2000 without June, 2001 whole but its months stored out of order, and a second
    // value for January 2001 that does not count.
    obTimeSeries series("M");
    // Months count from 0 here, so 5 is the June that is left out of 2000.
    auto add = [&](int year, int month, double value) { series.append(obPoint{MonthMiddleDayNumber(month, year), value}); };
    for (int month = 0; month < 12; ++month)
        add(1999, month, month);
    for (int month = 0; month < 12; ++month)
        if (month != 5)
            add(2000, month, 1);
    for (int month = 11; month >= 0; --month)
        add(2001, month, 2 * month);
    // The first value stored for a month wins. Had this one replaced January's 0, the mean of 2001
    // would be far above 11.
    add(2001, 0, 1000);
    const ClimateSteps ours = AnnualMeansOf(series, false);
    ASSERT_EQ(ours.first, 1999);
    // The year without a mean keeps its place as NaN, so the index still equals the year minus the
    // first year.
    ASSERT_EQ(ours.values.size(), 3u);
    // The months hold 0 to 11, which add up to 66, and 66 / 12 = 5.5. In 2001 they are doubled,
    // giving 11.
    EXPECT_DOUBLE_EQ(ours.values[0], 5.5);
    EXPECT_TRUE(std::isnan(ours.values[1])) << "11 of 12 months make no annual mean";
    EXPECT_DOUBLE_EQ(ours.values[2], 11.0);
}

TEST(YearsTest, LeapDaySitsBetweenTheEndOfFebruaryAndMarch)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    obTimeSeries series("S");
    struct Day
    {
        int year, month, day;
        double value;
    };
    const Day days[] = {{2020, 2, 28, 1}, {2020, 2, 29, 2}, {2020, 3, 1, 3}, {2021, 2, 28, 4}, {2021, 3, 1, 5}};
    // The table writes months from 1 and LocalMomentDayNumber takes them from 0, hence the - 1.
    for (const Day& d : days)
        series.append(obPoint{LocalMomentDayNumber(d.day, d.month - 1, d.year, 0), d.value});
    const YearsModel model = MakeYears("S", series, true, YearsOptions());
    ASSERT_EQ(model.years.size(), 2u);
    // Slots count from 0 in a year that has a leap day: 31 days of January plus 28 make the 59th
    // day, slot 58. March thus starts at slot 60 in leap and common years alike, which keeps the
    // same dates above each other.
    EXPECT_EQ(CalendarSlot(2, 28), 58);
    EXPECT_EQ(CalendarSlot(2, 29), 59);
    EXPECT_EQ(CalendarSlot(3, 1), 60);
    const YearLine& leap = model.years[0];
    const YearLine& common = model.years[1];
    EXPECT_EQ(leap.values[58], 1);
    EXPECT_EQ(leap.values[59], 2);
    EXPECT_EQ(leap.values[60], 3);
    EXPECT_EQ(common.values[58], 4);
    EXPECT_TRUE(std::isnan(common.values[59])) << "a common year leaves the leap day empty";
    EXPECT_EQ(common.values[60], 5);
    // The last slot with a value is 1 March, so the line of an unfinished year can end there.
    EXPECT_EQ(common.lastSlot, 60);

    YearsLayout layout;
    // The plot is 366 wide, one unit for each slot.
    layout.plot = wxRect2DDouble(0, 0, 366, 100);
    EXPECT_LT(layout.SlotX(58), layout.SlotX(59));
    EXPECT_LT(layout.SlotX(59), layout.SlotX(60));
    int month = 0, day = 0;
    SlotDate(59, month, day);
    // Month and day are packed into one number, so 229 is 29 February and 1231 is 31 December.
    EXPECT_EQ(month * 100 + day, 229);
    SlotDate(365, month, day);
    EXPECT_EQ(month * 100 + day, 1231);
}

TEST(YearsTest, PercentilesInterpolateBetweenRanks)
{
    struct Case
    {
        std::vector<double> values;
        double p;
        double expected;
    };
    // The rank is p / 100 times (n - 1) in sorted order, and the value is interpolated between its
    // neighbours. For p = 95 of five values the rank is 3.8, which lies 0.8 of the way from 4 to
    // 5. The second case is given in falling order to show that the input need not be sorted.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 50, 3},
        {{5, 4, 3, 2, 1}, 5, 1.2},   // rank 0.2 of 4 steps
        {{1, 2, 3, 4, 5}, 95, 4.8},
        {{7}, 95, 7},
        {{1, 2, 3, 4, 5}, 100, 5},
    };
    for (Case c : cases)
        EXPECT_NEAR(Percentile(c.values, c.p), c.expected, 1e-12);
    std::vector<double> none;
    EXPECT_TRUE(std::isnan(Percentile(none, 50)));
}

TEST(YearsTest, MonthlyNormalBandOverTheNormalYears)
{
    test::ScopedTimeZone zone("UTC0");
    // January of 1991-2020 is the year's last two digits: 91..99, 0..20; other years far off.
    obTimeSeries series("M");
    for (int year = 1980; year <= 2022; ++year)
    {
        // Years outside the normal get 1000, so a single one slipping in would pull the mean far
        // from its true 35.5.
        const double value = year >= 1991 && year <= 2020 ? year % 100 : 1000.0;
        series.append(obPoint{MonthMiddleDayNumber(0, year), value});
    }
    YearsOptions options;
    // The default options use 1991-2020 as the normal and the 5th and 95th percentiles as the
    // band. The false marks the series as monthly, where the daily series in the other tests pass
    // true.
    YearsModel model = MakeYears("M", series, false, options);
    std::vector<double> normalValues;
    for (int year = 1991; year <= 2020; ++year)
        normalValues.push_back(year % 100);
    double sum = 0;
    for (double v : normalValues)
        sum += v;
    const int slot = 15; // the middle of January
    EXPECT_DOUBLE_EQ(model.normal[slot].mean, sum / 30);
    std::vector<double> copy = normalValues;
    EXPECT_DOUBLE_EQ(model.normal[slot].low, Percentile(copy, 5));
    EXPECT_DOUBLE_EQ(model.normal[slot].high, Percentile(copy, 95));
    // Slot 45 is 15 February, as 31 days of January come before slot 31.
    EXPECT_TRUE(std::isnan(model.normal[45].mean)) << "February has no values";

    options.band = NormalBand::Deviation;
    model = MakeYears("M", series, false, options);
    double squares = 0;
    for (double v : normalValues)
        squares += (v - sum / 30) * (v - sum / 30);
    // The deviation band reaches one sample deviation to either side of the mean, with 29 for the
    // 30 years.
    EXPECT_NEAR(model.normal[slot].high - model.normal[slot].mean, std::sqrt(squares / 29), 1e-12);
    EXPECT_NEAR(model.normal[slot].mean - model.normal[slot].low, std::sqrt(squares / 29), 1e-12);
}

TEST(YearsTest, DailyNormalIsSmoothAndNeedsTheNormalYears)
{
    test::ScopedTimeZone zone("UTC0");
    // Every day of 1991-2020 has the value of its slot, so the 31-day mean of slot s is s
    // away from the turn of the year.
    obTimeSeries series("D");
    for (int year = 1991; year <= 2020; ++year)
        for (int month = 0; month < 12; ++month)
            for (int day = 1; day <= DaysOfMonth(month, year); ++day)
                series.append(obPoint{LocalMomentDayNumber(day, month, year, 0),
                                      static_cast<double>(CalendarSlot(month + 1, day))});
    const YearsModel model = MakeYears("D", series, true, YearsOptions());
    // The window of slot 100 runs from 85 to 115, and the values there average 100.
    EXPECT_NEAR(model.normal[100].mean, 100.0, 1e-9);
    // The window of slot 200 holds 185 to 215. Its 5th percentile lies 0.05 * 30 = 1.5 above the
    // lowest, at 186.5, and the tolerance of 1 allows for the smoothing and for ties between
    // years.
    EXPECT_NEAR(model.normal[200].low, 200 - 15 + 0.05 * 30, 1.0);
    const YearsModel elsewhere = MakeYears("D", series, true, YearsOptions{1951, NormalBand::Percentiles});
    EXPECT_TRUE(std::isnan(elsewhere.normal[100].mean)) << "no values in 1951-1980";
    EXPECT_EQ(YearsTable(model).substr(0, 16), "date,1991,1992,1");
}

TEST(NiceTicksTest, RoundStepsWithAtMostTheLabelsAsked)
{
    struct Case
    {
        double min, max;
        std::size_t count;
        std::vector<double> ticks;
    };
    // The step is the smallest round one whose ticks fit the count. From 0 to 10 with five labels,
    // a step of 2 would need six, so 2.5 is taken. From 1930 to 2020 with four, a step of 20 would
    // give five, so it becomes 25. An empty range gives no ticks.
    const Case cases[] = {
        {0, 10, 11, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0, 10, 6, {0, 2, 4, 6, 8, 10}},
        {0, 10, 5, {0, 2.5, 5, 7.5, 10}},
        {0, 10, 3, {0, 5, 10}},
        {-7.3, 23.1, 11, {-5, 0, 5, 10, 15, 20}},
        {-0.12, 0.12, 5, {-0.1, -0.05, 0, 0.05, 0.1}},
        {1930, 2020, 4, {1950, 1975, 2000}},
        {3, 3.5, 2, {3, 3.5}},
        {5, 5, 10, {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<double> ticks = plot::NiceTicks(c.min, c.max, c.count);
        // The sizes have to match before the loop indexes both lists, so a difference ends the
        // test here.
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.min << " " << c.max << " " << c.count;
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9) << c.min << " " << c.max << " " << c.count;
    }
}

TEST(NiceTicksTest, CalendarStepsByTheSpan)
{
    struct Case
    {
        double days;
        std::size_t count;
        plot::CalendarStep::Unit unit;
        int step;
    };
    // The count decides where the unit changes. Sixty days in weeks need at most nine labels, but
    // seventy would need more, so the step becomes 14 days. In the same way 160 years fit nine
    // labels at 20 years, while 190 need 25.
    const Case cases[] = {
        {10, 11, plot::CalendarStep::Days, 1},
        {60, 9, plot::CalendarStep::Days, 7},
        {70, 9, plot::CalendarStep::Days, 14},
        {365, 9, plot::CalendarStep::Months, 2},
        {365 * 3, 9, plot::CalendarStep::Months, 6},
        {365.25 * 10, 11, plot::CalendarStep::Years, 1},
        {365.25 * 60, 9, plot::CalendarStep::Years, 10},
        {365.25 * 120, 9, plot::CalendarStep::Years, 20},
        {365.25 * 160, 9, plot::CalendarStep::Years, 20},
        {365.25 * 190, 9, plot::CalendarStep::Years, 25},
    };
    for (const Case& c : cases)
    {
        const plot::CalendarStep step = plot::NiceCalendarStep(c.days, c.count);
        EXPECT_EQ(step.unit, c.unit) << c.days;
        EXPECT_EQ(step.count, c.step) << c.days;
    }
}

TEST(ViewFilesTest, EachViewInEachFormat)
{
    test::TempDir dir;
    StripesModel stripes;
    std::vector<double> values;
    // Forty years from 1961 end in 2000, so the normal 1971-2000 is fully covered and the stripes
    // get real colours.
    for (int i = 0; i < 40; ++i)
        values.push_back(8 + 0.05 * i);
    stripes.Add(MakeStripeBand("A", Annual(1961, values), 1971));
    test::ScopedTimeZone zone("UTC0");
    obTimeSeries series("D");
    // 800 days from the start of 2019 fill 2019 and 2020 and end in March 2021, so the drawing
    // gets two whole years and one unfinished one.
    for (int day = 0; day < 800; ++day)
        series.append(obPoint{LocalMomentDayNumber(1, 0, 2019, 0) + day, std::sin(day / 58.0) * 10});
    const YearsModel years = MakeYears("D", series, true, YearsOptions{2019, NormalBand::Percentiles});
    // The drawings hold references to the models, which have to live until the last file is
    // written.
    const ImageDrawing drawings[] = {
        [&](ChartDC& dc, const wxRect2DDouble& rect) { DrawStripes(dc, rect, stripes, false); },
        [&](ChartDC& dc, const wxRect2DDouble& rect) { DrawStripes(dc, rect, stripes, true); },
        [&](ChartDC& dc, const wxRect2DDouble& rect) { DrawYears(dc, rect, years, YearsLook{{2020}, true, 9}); },
    };
    // The flags go by the order of the drawings, as the signatures below go by the order of the
    // formats. A new drawing or format needs its entry in the matching list.
    const bool labelled[] = {true, false, true}; // plain stripes have no words
    const char* const magic[] = {"\x89PNG", "<?xml", "%PDF"};
    const ImageFormat formats[] = {ImageFormat::Png, ImageFormat::Svg, ImageFormat::Pdf};
    for (std::size_t d = 0; d < std::size(drawings); ++d)
        for (std::size_t f = 0; f < 3; ++f)
        {
            const std::string path = dir.file("view" + std::to_string(d) + "." + std::to_string(f));
            std::string error;
            ASSERT_TRUE(WriteImage(drawings[d], formats[f], ImageSize(), path, error)) << error;
            const std::string written = test::ReadFile(path);
            // Searching backwards from position 0 can match nowhere but at the very start, so this
            // tests how the file begins.
            EXPECT_EQ(written.rfind(magic[f], 0), 0u) << path;
            if (formats[f] == ImageFormat::Svg)
            {
                // Labels stay text, not outlines of letters.
                EXPECT_EQ(written.find("<text") != std::string::npos, labelled[d]) << path;
                EXPECT_EQ(written.find("glyph"), std::string::npos) << path;
            }
        }
}

TEST(NiceTicksTest, AxesLabelRoundValuesAndWholeCalendarUnits)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    // Walks the axis from step 0 until IsEnd and joins the labels with spaces, so one string shows
    // their number, order and text.
    auto labels = [](const NumberAxis& axis)
    {
        std::string all;
        for (std::size_t step = 0; !axis.IsEnd(step); ++step)
        {
            wxString label;
            axis.GetLabel(step, label);
            all += (all.empty() ? "" : " ") + label.utf8_string();
        }
        return all;
    };
    struct ValueCase
    {
        double min, max;
        std::size_t count;
        std::string labels;
    };
    // The number of decimals follows the step: steps of 0.25 write two places even for -1.00 and
    // 0.00, steps of 0.2 write one, and whole steps none.
    const ValueCase values[] = {
        {-4.7, 28.4, 11, "0 5 10 15 20 25"},
        {-4.7, 28.4, 3, "0 10 20"},
        {0.1, 0.9, 5, "0.2 0.4 0.6 0.8"},
        {-1, 1, 9, "-1.00 -0.75 -0.50 -0.25 0.00 0.25 0.50 0.75 1.00"},
    };
    for (const ValueCase& c : values)
    {
        NumberAxis axis(AXIS_LEFT);
        axis.SetLabelCount(c.count);
        axis.SetFixedBounds(c.min, c.max);
        axis.SetRoundLabels(true);
        EXPECT_EQ(labels(axis), c.labels) << c.min << " " << c.max << " " << c.count;
    }
    struct DateCase
    {
        int fromYear, fromMonth, fromDay, toYear, toMonth, toDay;
        std::size_t count;
        const char* format;
        std::string labels;
    };
    // Ticks fall on whole calendar units, not on the start of the range. From 15 March 1995
    // monthly labels would be nine, more than the five allowed, so steps of two months are taken
    // and the first label is May. The last range crosses a leap day, which has to get a label of
    // its own.
    const DateCase dates[] = {
        {1900, 1, 1, 2000, 1, 1, 9, "%Y-%m", "1900-01 1920-01 1940-01 1960-01 1980-01 2000-01"},
        {1995, 3, 15, 1995, 12, 31, 5, "%Y-%m", "1995-05 1995-07 1995-09 1995-11"},
        {2020, 2, 26, 2020, 3, 3, 9, "%Y-%m-%d",
         "2020-02-26 2020-02-27 2020-02-28 2020-02-29 2020-03-01 2020-03-02 2020-03-03"},
    };
    for (const DateCase& c : dates)
    {
        JulianDateAxis axis(AXIS_BOTTOM);
        axis.SetDateFormat(c.format);
        axis.SetLabelCount(c.count);
        axis.SetFixedBounds(JulianDayOfLocalDate(c.fromYear, c.fromMonth, c.fromDay),
                            JulianDayOfLocalDate(c.toYear, c.toMonth, c.toDay));
        axis.SetRoundLabels(true);
        EXPECT_EQ(labels(axis), c.labels) << c.fromYear << " " << c.count;
    }
}
