// Temperature indices against hand-made days whose answers can be counted, and percentiles
// against brute-force loops written here in their own words. Day numbers depend on the time
// zone: every test sets one east of UTC with summer time.

#include "ClimateIndices.h"
#include "LocalDays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace
{

const double NaN = std::numeric_limits<double>::quiet_NaN();

/// A day's value as a test sets it: year, month (1-12), day of month; NaN for no value.
using DayRule = std::function<double(int year, int month, int day)>;

class ClimateIndicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TZ", "Europe/Oslo", 1);
        tzset();
    }

    static obTimeSeries Daily(int firstYear, int lastYear, const DayRule& rule)
    {
        obTimeSeries series("D");
        for (int year = firstYear; year <= lastYear; ++year)
            for (int month = 0; month < 12; ++month)
                for (int day = 1; day <= DaysOfMonth(month, year); ++day)
                {
                    const double value = rule(year, month + 1, day);
                    if (!std::isnan(value))
                        series.append(obPoint{LocalMomentDayNumber(day, month, year, 0), value});
                }
        return series;
    }

    static IndexSteps Annual(ClimateIndex index, const DailyColumns& columns, const PercentileBase* base = nullptr)
    {
        return ComputeIndex(index, false, columns, base);
    }

    static double Year(const IndexSteps& steps, int year) { return steps.steps.values.at(year - steps.steps.first); }

    /// Thresholds of a made-up base period 1900-1929, far from the tested years: every day's
    /// 10th percentile `low`, 90th `high`.
    static PercentileBase FixedBase(double low, double high)
    {
        PercentileBase base;
        base.firstYear = 1900;
        base.lastYear = 1929;
        base.low.fill(low);
        base.high.fill(high);
        return base;
    }
};

TEST_F(ClimateIndicesTest, FixedThresholdsAreStrict)
{
    struct Case
    {
        ClimateIndex index;
        double at;      // a value exactly at the threshold, on every other day
        double past;    // a value just past it, on the first 3 days of every month
    };
    const Case cases[] = {
        {ClimateIndex::FD, 0.0, -0.1},
        {ClimateIndex::ID, 0.0, -0.1},
        {ClimateIndex::SU, 25.0, 25.1},
        {ClimateIndex::TR, 20.0, 20.1},
    };
    for (const Case& c : cases)
    {
        const obTimeSeries values = Daily(2001, 2001, [&](int, int, int day) { return day <= 3 ? c.past : c.at; });
        const DailyColumns columns = MakeDailyColumns(&values, &values, nullptr);
        EXPECT_EQ(Year(Annual(c.index, columns), 2001), 36.0) << IndexInfo(c.index).name;
    }
}

TEST_F(ClimateIndicesTest, MonthsAndYearsGoMissingWithTooManyDaysWithoutValue)
{
    struct Case
    {
        const char* what;
        std::set<int> missing; // days of 2001 (1-based day of the year) without TN
        bool marchPresent;     // the monthly TNn of March 2001
        bool yearPresent;      // FD of 2001
    };
    // March is days 60-90. Fifteen and sixteen days are spread 3 to a month at most.
    const std::set<int> fifteen = {1, 2, 3, 40, 41, 42, 100, 101, 102, 200, 201, 202, 300, 301, 302};
    std::set<int> sixteen = fifteen;
    sixteen.insert(360);
    const Case cases[] = {
        {"complete", {}, true, true},
        {"3 days of March", {60, 70, 90}, true, true},
        {"4 days of March", {60, 61, 70, 90}, false, false},
        {"15 days of the year", fifteen, true, true},
        {"16 days of the year", sixteen, true, false},
    };
    for (const Case& c : cases)
    {
        int dayOfYear = 0;
        const obTimeSeries tn = Daily(2001, 2001,
                                      [&](int, int, int)
                                      {
                                          ++dayOfYear;
                                          return c.missing.count(dayOfYear) ? NaN : -1.0;
                                      });
        const DailyColumns columns = MakeDailyColumns(nullptr, &tn, nullptr);
        const IndexSteps monthly = ComputeIndex(ClimateIndex::TNn, true, columns, nullptr);
        EXPECT_EQ(!std::isnan(monthly.steps.values.at(2)), c.marchPresent) << c.what;
        const double frost = Year(Annual(ClimateIndex::FD, columns), 2001);
        EXPECT_EQ(!std::isnan(frost), c.yearPresent) << c.what;
        if (c.yearPresent)
        {
            EXPECT_EQ(frost, 365.0 - c.missing.size()) << c.what;
        }
    }
}

TEST_F(ClimateIndicesTest, DailyRangeNeedsBothValuesOfADay)
{
    // TX 10 every day, TN 4 every day but the 1st to 3rd of each month, where it is missing.
    const obTimeSeries tx = Daily(2001, 2001, [](int, int, int) { return 10.0; });
    const obTimeSeries tn = Daily(2001, 2001, [](int, int, int day) { return day <= 3 ? NaN : 4.0; });
    const DailyColumns columns = MakeDailyColumns(&tx, &tn, nullptr);
    const IndexSteps monthly = ComputeIndex(ClimateIndex::DTR, true, columns, nullptr);
    EXPECT_DOUBLE_EQ(monthly.steps.values.at(0), 6.0);
    // A fourth day without TN takes the month away.
    const obTimeSeries tn4 = Daily(2001, 2001, [](int, int month, int day) { return month == 5 && day <= 4 ? NaN : 4.0; });
    const IndexSteps may = ComputeIndex(ClimateIndex::DTR, true, MakeDailyColumns(&tx, &tn4, nullptr), nullptr);
    EXPECT_TRUE(std::isnan(may.steps.values.at(4)));
    EXPECT_TRUE(std::isnan(Year(Annual(ClimateIndex::DTR, MakeDailyColumns(&tx, &tn4, nullptr)), 2001)));
}

TEST_F(ClimateIndicesTest, GrowingSeason)
{
    struct Case
    {
        const char* what;
        DayRule tg; // 2001, a common year
        double days;
    };
    const auto warmFrom = [](int month, int day) { return [=](int, int m, int d) { return (m > month || (m == month && d >= day)) ? 10.0 : 0.0; }; };
    const Case cases[] = {
        {"no run of 6 warm days", [](int, int, int day) { return day % 6 == 0 || day == 1 ? 0.0 : 10.0; }, 0.0},
        {"5 warm days only", [](int, int m, int d) { return m == 5 && d <= 5 ? 10.0 : 0.0; }, 0.0},
        // From 1 May (day 121) to 31 December: 245 days.
        {"a start and no end", warmFrom(5, 1), 245.0},
        // 1 May to 30 September: cold from 1 October (day 274), 153 days.
        {"a start and an end",
         [](int, int m, int) { return m >= 5 && m <= 9 ? 10.0 : 0.0; }, 153.0},
        // Cold again 10 to 15 June (6 days, before 1 July): the season goes on to 30 September.
        {"6 cold days before 1 July",
         [](int, int m, int d) { return (m >= 5 && m <= 9 && !(m == 6 && d >= 10 && d <= 15)) ? 10.0 : 0.0; },
         153.0},
        // Exactly 5 is neither warm nor cold: the season goes on to the end of the year.
        {"exactly 5 after the summer", [](int, int m, int) { return m >= 5 && m <= 9 ? 10.0 : 5.0; }, 245.0},
    };
    for (const Case& c : cases)
    {
        const obTimeSeries tg = Daily(2001, 2001, c.tg);
        EXPECT_EQ(Year(Annual(ClimateIndex::GSL, MakeDailyColumns(nullptr, nullptr, &tg)), 2001), c.days) << c.what;
    }
}

TEST_F(ClimateIndicesTest, GrowingSeasonOfAStationWithoutMeansTakesTheMiddleOfTheExtremes)
{
    // TX 12 and TN 0 (middle 6) from 1 May to 30 September, TX 8 and TN 0 (middle 4) otherwise;
    // where a mean is stored, it wins over the middle.
    const obTimeSeries tx = Daily(2001, 2001, [](int, int m, int) { return m >= 5 && m <= 9 ? 12.0 : 8.0; });
    const obTimeSeries tn = Daily(2001, 2001, [](int, int, int) { return 0.0; });
    EXPECT_EQ(Year(Annual(ClimateIndex::GSL, MakeDailyColumns(&tx, &tn, nullptr)), 2001), 153.0);
    const obTimeSeries tg = Daily(2001, 2001, [](int, int m, int) { return m == 9 ? 0.0 : NaN; });
    EXPECT_EQ(Year(Annual(ClimateIndex::GSL, MakeDailyColumns(&tx, &tn, &tg)), 2001), 123.0);
}

TEST_F(ClimateIndicesTest, SpellsNeedSixDaysAndAreSplitAtNewYear)
{
    struct Case
    {
        const char* what;
        std::set<int> warm; // days of 2001-2002 (0: 1 January 2001) above the threshold 10
        double in2001;
        double in2002;
    };
    auto run = [](int from, int length)
    {
        std::set<int> days;
        for (int d = from; d < from + length; ++d)
            days.insert(d);
        return days;
    };
    std::set<int> twoRuns = run(100, 6);
    for (int d : run(200, 7))
        twoRuns.insert(d);
    const Case cases[] = {
        {"5 days", run(100, 5), 0.0, 0.0},
        {"6 days", run(100, 6), 6.0, 0.0},
        {"7 days", run(100, 7), 7.0, 0.0},
        {"6 and 7 days", twoRuns, 13.0, 0.0},
        {"5 before and 5 after New Year", run(360, 10), 0.0, 0.0},
        {"6 before and 6 after New Year", run(359, 12), 6.0, 6.0},
        {"6 before and 3 after New Year", run(359, 9), 6.0, 0.0},
    };
    const PercentileBase base = FixedBase(-10.0, 10.0);
    for (const Case& c : cases)
    {
        int day = -1;
        const obTimeSeries tx = Daily(2001, 2002,
                                      [&](int, int, int)
                                      {
                                          ++day;
                                          return c.warm.count(day) ? 11.0 : 10.0; // exactly 10 is not above
                                      });
        const IndexSteps wsdi = Annual(ClimateIndex::WSDI, MakeDailyColumns(&tx, nullptr, nullptr), &base);
        EXPECT_EQ(Year(wsdi, 2001), c.in2001) << c.what;
        EXPECT_EQ(Year(wsdi, 2002), c.in2002) << c.what;
        // The cold spells of the same days mirrored.
        day = -1;
        const obTimeSeries tn = Daily(2001, 2002,
                                      [&](int, int, int)
                                      {
                                          ++day;
                                          return c.warm.count(day) ? -11.0 : -10.0;
                                      });
        const IndexSteps csdi = Annual(ClimateIndex::CSDI, MakeDailyColumns(nullptr, &tn, nullptr), &base);
        EXPECT_EQ(Year(csdi, 2001), c.in2001) << c.what;
    }
}

TEST_F(ClimateIndicesTest, TheTwentyNinthOfFebruaryTakesTheTwentyEighthsThreshold)
{
    PercentileBase base = FixedBase(-10.0, 10.0);
    base.high[58] = 30.0; // 28 February
    // 2004 is a leap year: 20 on 29 February is below 28 February's 30, though above 1 March's 10.
    const obTimeSeries tx = Daily(2004, 2004, [](int, int m, int d) { return m == 2 && d == 29 ? 20.0 : 0.0; });
    const IndexSteps shares = ComputeIndex(ClimateIndex::TX90p, true, MakeDailyColumns(&tx, nullptr, nullptr), &base);
    EXPECT_EQ(shares.steps.values.at(1), 0.0);
    const obTimeSeries warmer = Daily(2004, 2004, [](int, int m, int d) { return m == 2 && d == 29 ? 31.0 : 0.0; });
    const IndexSteps one =
        ComputeIndex(ClimateIndex::TX90p, true, MakeDailyColumns(&warmer, nullptr, nullptr), &base);
    EXPECT_DOUBLE_EQ(one.steps.values.at(1), 100.0 / 29);
    EXPECT_EQ(CalendarDay(1, 29, 2004), 58);
    EXPECT_EQ(CalendarDay(2, 1, 2004), 59);
    EXPECT_EQ(CalendarDay(2, 1, 2003), 59);
}

TEST_F(ClimateIndicesTest, ExtremesTellTheirDay)
{
    // Highest 30 on 10 and 20 August 2001 (the first counts), lowest -5 on 3 February.
    const obTimeSeries tx = Daily(2001, 2001,
                                  [](int, int m, int d)
                                  {
                                      if (m == 8 && (d == 10 || d == 20))
                                          return 30.0;
                                      return m == 2 && d == 3 ? -5.0 : 10.0;
                                  });
    const DailyColumns columns = MakeDailyColumns(&tx, nullptr, nullptr);
    const IndexSteps highest = Annual(ClimateIndex::TXx, columns);
    EXPECT_EQ(Year(highest, 2001), 30.0);
    EXPECT_EQ(highest.days.at(0), LocalMomentDayNumber(10, 7, 2001, 0));
    const IndexSteps lowest = ComputeIndex(ClimateIndex::TXn, true, columns, nullptr);
    EXPECT_EQ(lowest.steps.values.at(1), -5.0);
    EXPECT_EQ(lowest.days.at(1), LocalMomentDayNumber(3, 1, 2001, 0));
    EXPECT_EQ(lowest.steps.x.at(1), MonthMiddleDayNumber(1, 2001));
    EXPECT_EQ(highest.steps.x.at(0), MidYearDayNumber(2001));
}

TEST_F(ClimateIndicesTest, QuantileIsTheMedianUnbiasedOne)
{
    struct Case
    {
        std::vector<double> sorted;
        double p;
        double expected; // as the common statistics packages give type 8
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9.0 + 19.0 / 30.0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.1, 1.0 + 11.0 / 30.0},
        {{4, 4, 4}, 0.9, 4.0},
        {{1, 2}, 0.1, 1.0}, // below the first rank: the lowest value
        {{1, 2}, 0.9, 2.0}, // past the last: the highest
    };
    for (const Case& c : cases)
        EXPECT_NEAR(QuantileType8(c.sorted, c.p), c.expected, 1e-12);
}

/// Values of a few years rounded to whole degrees so that ties abound, some days missing.
struct RandomDays
{
    std::mt19937 random{21};
    double operator()(int, int month, int)
    {
        if (random() % 13 == 0)
            return NaN;
        return std::round(month * 1.5 + static_cast<int>(random() % 9) - 4.0);
    }
};

/// One dated value of the brute-force loops: its position on a 365-day calendar (29 February
/// sits on 28 February) counted from year 0.
struct Record
{
    int year;
    long position;
    double value;
};

std::vector<Record> Records(const obTimeSeries& series)
{
    static const int starts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    std::vector<Record> records;
    for (const obPoint& p : series)
    {
        const LocalDate date = LocalDateOfStoredDay(p.x);
        const int day = starts[date.monthIndex] + date.day - 1 - (date.monthIndex == 1 && date.day == 29 ? 1 : 0);
        records.push_back(Record{date.year, date.year * 365L + day, p.y});
    }
    return records;
}

/// The values within 2 calendar days of day `day` of `year`, from records of the years kept.
std::vector<double> Window(const std::vector<Record>& records, int year, int day, const std::function<bool(int)>& keep)
{
    std::vector<double> values;
    for (const Record& r : records)
        if (std::labs(r.position - (year * 365L + day)) <= 2 && keep(r.year))
            values.push_back(r.value);
    return values;
}

double BruteQuantile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const double n = static_cast<double>(values.size());
    const double h = (n + 1.0 / 3) * p + 1.0 / 3;
    if (h < 1)
        return values.front();
    if (h >= n)
        return values.back();
    const int k = static_cast<int>(h);
    return values[k - 1] + (h - k) * (values[k] - values[k - 1]);
}

TEST_F(ClimateIndicesTest, PercentilesMatchABruteForceLoop)
{
    // Base 2002-2005 inside data of 2001-2006; 2004 is a leap year.
    RandomDays random;
    const obTimeSeries tx = Daily(2001, 2006, std::ref(random));
    const DailyColumns columns = MakeDailyColumns(&tx, nullptr, nullptr);
    const PercentileBase base = MakePercentileBase(columns, columns.tx, 2002, 2005);
    const std::vector<Record> records = Records(tx);
    for (int day = 0; day < 365; ++day)
    {
        std::vector<double> values;
        for (int year = 2002; year <= 2005; ++year)
        {
            const std::vector<double> window =
                Window(records, year, day, [](int y) { return y >= 2002 && y <= 2005; });
            values.insert(values.end(), window.begin(), window.end());
        }
        ASSERT_GE(values.size(), 2u);
        EXPECT_EQ(base.low[day], BruteQuantile(values, 0.1)) << day;
        EXPECT_EQ(base.high[day], BruteQuantile(values, 0.9)) << day;
    }
}

TEST_F(ClimateIndicesTest, InBaseExceedancesMatchABruteForceResampling)
{
    // A 3-year base (2004 a leap year); for each base day and each other base year, the
    // thresholds of the base with the day's year replaced by that year, as Zhang et al. describe.
    RandomDays random;
    const obTimeSeries tn = Daily(2003, 2005, std::ref(random));
    const DailyColumns columns = MakeDailyColumns(nullptr, &tn, nullptr);
    const PercentileBase base = MakePercentileBase(columns, columns.tn, 2003, 2005);
    const std::vector<Record> records = Records(tn);
    int compared = 0;
    for (const Record& r : records)
    {
        const int day = static_cast<int>(r.position - r.year * 365L);
        double below = 0.0;
        double above = 0.0;
        for (int other = 2003; other <= 2005; ++other)
        {
            if (other == r.year)
                continue;
            std::vector<double> sample;
            for (int year = 2003; year <= 2005; ++year)
            {
                const int from = year == r.year ? other : year;
                const std::vector<double> window =
                    Window(records, from, day, [](int y) { return y >= 2003 && y <= 2005; });
                sample.insert(sample.end(), window.begin(), window.end());
            }
            below += r.value < BruteQuantile(sample, 0.1) ? 0.5 : 0.0;
            above += r.value > BruteQuantile(sample, 0.9) ? 0.5 : 0.0;
        }
        // Where the base day sits among the columns' days.
        const LocalDate date = LocalDateOfStoredDay(tn.begin()[&r - records.data()].x);
        static const int starts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        const int ofYear = starts[date.monthIndex] + date.day - 1 + (date.monthIndex >= 2 && date.year == 2004);
        const int at = columns.yearStart(date.year) + ofYear;
        EXPECT_EQ(base.belowInBase.at(at), below) << date.year << "-" << date.monthIndex + 1 << "-" << date.day;
        EXPECT_EQ(base.aboveInBase.at(at), above) << date.year << "-" << date.monthIndex + 1 << "-" << date.day;
        ++compared;
    }
    EXPECT_GT(compared, 900);
}

/// The brute-force loops on bases of any length: each record's window values looked up by position.
class BruteBase
{
public:
    BruteBase(const std::vector<Record>& records, int firstYear, int lastYear)
        : firstYear_(firstYear), lastYear_(lastYear)
    {
        for (const Record& r : records)
            if (r.year >= firstYear && r.year <= lastYear)
                byPosition_[r.position].push_back(r.value);
    }

    /// The values within 2 calendar days of day `day` of `year` that lie in the base.
    std::vector<double> Window(int year, int day) const
    {
        std::vector<double> values;
        for (long position = year * 365L + day - 2; position <= year * 365L + day + 2; ++position)
        {
            const auto found = byPosition_.find(position);
            if (found != byPosition_.end())
                values.insert(values.end(), found->second.begin(), found->second.end());
        }
        return values;
    }

    /// The sample of calendar day `day`: every base year's window, with `replaced`'s taken
    /// from year `by` instead.
    std::vector<double> Sample(int day, int replaced = 0, int by = 0) const
    {
        std::vector<double> sample;
        for (int year = firstYear_; year <= lastYear_; ++year)
        {
            const std::vector<double> window = Window(year == replaced ? by : year, day);
            sample.insert(sample.end(), window.begin(), window.end());
        }
        return sample;
    }

    /// A threshold needs at least 10 % of the 5 values a day each base year could give.
    bool Enough(const std::vector<double>& sample) const
    {
        return !sample.empty() && sample.size() * 10 >= 5u * (lastYear_ - firstYear_ + 1);
    }

private:
    int firstYear_;
    int lastYear_;
    std::map<long, std::vector<double>> byPosition_;
};

/// Expects the thresholds of the base of `baseFrom`-`baseTo` made from the days of `tx`, and the
/// resampled shares of every `every`th of them in the base, to be those of the brute-force loops;
/// a failure names `label`. Gives the number of base days whose shares were compared.
int CompareWithTheBruteForceLoops(const obTimeSeries& tx, int baseFrom, int baseTo, int every,
                                  const std::string& label)
{
    const DailyColumns columns = MakeDailyColumns(&tx, nullptr, nullptr);
    const PercentileBase base = MakePercentileBase(columns, columns.tx, baseFrom, baseTo);
    const std::vector<Record> records = Records(tx);
    const BruteBase brute(records, baseFrom, baseTo);
    for (int day = 0; day < 365; ++day)
    {
        const std::vector<double> sample = brute.Sample(day);
        const bool enough = brute.Enough(sample);
        EXPECT_EQ(std::isnan(base.low[day]), !enough) << label << " " << day;
        if (enough)
        {
            EXPECT_EQ(base.low[day], BruteQuantile(sample, 0.1)) << label << " " << day;
            EXPECT_EQ(base.high[day], BruteQuantile(sample, 0.9)) << label << " " << day;
        }
    }
    int compared = 0;
    for (std::size_t k = 0; k < records.size(); k += every)
    {
        const Record& r = records[k];
        if (r.year < baseFrom || r.year > baseTo)
            continue;
        const int day = static_cast<int>(r.position - r.year * 365L);
        int valid = 0;
        int below = 0;
        int above = 0;
        for (int other = baseFrom; other <= baseTo; ++other)
        {
            if (other == r.year)
                continue;
            const std::vector<double> sample = brute.Sample(day, r.year, other);
            if (!brute.Enough(sample))
                continue;
            ++valid;
            below += r.value < BruteQuantile(sample, 0.1) ? 1 : 0;
            above += r.value > BruteQuantile(sample, 0.9) ? 1 : 0;
        }
        const LocalDate date = LocalDateOfStoredDay(tx.begin()[k].x);
        // Where the day sits among the base's days (no century years here).
        static const int starts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        const int at = columns.yearStart(date.year) - columns.yearStart(baseFrom) + starts[date.monthIndex] +
                       date.day - 1 + (date.monthIndex >= 2 && date.year % 4 == 0 ? 1 : 0);
        const std::string where = label + ": " + std::to_string(date.year) + "-" +
                                  std::to_string(date.monthIndex + 1) + "-" + std::to_string(date.day);
        if (valid == 0)
        {
            EXPECT_TRUE(std::isnan(base.belowInBase.at(at))) << where;
            continue;
        }
        EXPECT_EQ(base.belowInBase.at(at), static_cast<double>(below) / valid) << where;
        EXPECT_EQ(base.aboveInBase.at(at), static_cast<double>(above) / valid) << where;
        ++compared;
    }
    return compared;
}

TEST_F(ClimateIndicesTest, BasesOfTwoToTenYearsMatchTheBruteForceLoops)
{
    // Bases of 2 to 10 years, some of their years without values, on values with many ties and
    // on values with hardly any: every threshold and every base day's resampled shares. Bases
    // of 30 years, where only the values around the thresholds' ranks are looked at, with every
    // 97th base day's shares compared; values of which one lies far off, which the ordering of
    // the base's values cannot spread over its buckets, and values all equal.
    enum class Values
    {
        Ties,
        Spread,
        OneFarOff, // 15 June 2005 a million degrees
        AllEqual,
    };
    struct Case
    {
        int firstYear, lastYear; // of the values
        int baseFrom, baseTo;
        unsigned seed;
        Values values;
        int every = 1; // base day whose shares are compared
    };
    const Case cases[] = {
        {2001, 2010, 2001, 2010, 5, Values::Ties},
        {2003, 2009, 2001, 2008, 6, Values::Spread},
        {2000, 2007, 2002, 2007, 7, Values::Ties},
        {1998, 2002, 1999, 2000, 8, Values::Ties},
        {1998, 2002, 1999, 2000, 9, Values::Spread},
        {1968, 1999, 1969, 1998, 10, Values::Spread, 97},
        {1968, 1999, 1969, 1998, 11, Values::Ties, 97},
        {2001, 2010, 2001, 2010, 12, Values::OneFarOff},
        {2001, 2010, 2001, 2010, 13, Values::AllEqual},
    };
    for (const Case& c : cases)
    {
        std::mt19937 random(c.seed);
        const obTimeSeries tx = Daily(c.firstYear, c.lastYear,
                                      [&](int year, int month, int day)
                                      {
                                          if (c.values == Values::OneFarOff && year == 2005 && month == 6 && day == 15)
                                              return 1e6;
                                          if (random() % 11 == 0)
                                              return NaN;
                                          const double spread = static_cast<int>(random() % 1000) / 100.0 - 5.0;
                                          switch (c.values)
                                          {
                                          case Values::Ties:
                                              return std::round(month * 1.5 + spread);
                                          case Values::AllEqual:
                                              return 3.0;
                                          default:
                                              return month * 1.5 + spread;
                                          }
                                      });
        const int compared =
            CompareWithTheBruteForceLoops(tx, c.baseFrom, c.baseTo, c.every, std::to_string(c.seed));
        EXPECT_GT(compared * c.every, 600) << c.seed;
    }
}

TEST_F(ClimateIndicesTest, HandMadeBasesMatchTheBruteForceLoops)
{
    // A few values set by hand, every other day without one, so that a base day's value lies at
    // a replicate's threshold's rank where the rest's neighbours of it are found across New Year,
    // or just inside the values of the calendar day that settle it.
    struct SetDay
    {
        int year, month, day;
        double value;
    };
    struct Case
    {
        const char* what;
        int baseFrom, baseTo;
        std::vector<SetDay> days;
        bool turnedOver = false; // each value v as 10 - v
    };
    // 1 January 2002 (5) against the replicate that takes 2001's window, cut by the base's start
    // to three days: 10 of its 11 values below 5, its threshold 0 + 8/15 * 10 from 3 January
    // 2003, not below 5. 31 December 2001 (6), just above 5, is 2002's own.
    const std::vector<SetDay> newYearsDay = {
        {2001, 1, 1, 0}, {2001, 1, 2, 0}, {2001, 1, 3, 0}, {2001, 12, 30, 0}, {2001, 12, 31, 6},
        {2002, 1, 1, 5}, {2002, 1, 2, 0}, {2002, 1, 3, 0}, {2002, 12, 30, 0}, {2002, 12, 31, 0},
        {2003, 1, 1, 0}, {2003, 1, 2, 0}, {2003, 1, 3, 10}};
    const Case cases[] = {
        {"own window from the year before", 2001, 2003, newYearsDay},
        // The same turned over: 5 against that replicate's 10th percentile, 0 + 7/15 * 10 from
        // 3 January 2003, not above 5. 31 December 2001 (4), just below 5, is 2002's own.
        {"own window from the year before, turned over", 2001, 2003, newYearsDay, true},
        // 31 December 2002 (5) against the replicate that takes 2003's window, cut by the base's
        // end to three days: its threshold 0 + 8/15 * 8 from 1 January 2002, a day of 2002 in
        // 2001's window, below 5.
        {"own year in the window of the year before",
         2001,
         2003,
         {{2001, 12, 29, 0}, {2001, 12, 30, 0}, {2001, 12, 31, 0}, {2002, 1, 1, 8}, {2002, 1, 2, 0},
          {2002, 12, 29, 0}, {2002, 12, 30, 0}, {2002, 12, 31, 5}, {2003, 1, 1, 0}, {2003, 1, 2, 0},
          {2003, 12, 29, 0}, {2003, 12, 30, 0}, {2003, 12, 31, 0}}},
        // One value a year, on 1 July: 17 values a calendar day, the thresholds' ranks 2 and 15.
        // 1987's 1, the second lowest, is below the 10th percentile of every replicate but the
        // one that takes 1983's 0 in its place (0, 0, 5, ...: 0 + 1/15 * 5); 1990's 9, the
        // second highest, above the 90th of every one but that which takes 1994's 10 (..., 5,
        // 10, 10: 5 + 14/15 * 5).
        {"one value a year beside the thresholds' ranks",
         1981,
         1997,
         {{1981, 7, 1, 5}, {1982, 7, 1, 5}, {1983, 7, 1, 0}, {1984, 7, 1, 5}, {1985, 7, 1, 5},
          {1986, 7, 1, 5}, {1987, 7, 1, 1}, {1988, 7, 1, 5}, {1989, 7, 1, 5}, {1990, 7, 1, 9},
          {1991, 7, 1, 5}, {1992, 7, 1, 5}, {1993, 7, 1, 5}, {1994, 7, 1, 10}, {1995, 7, 1, 5},
          {1996, 7, 1, 5}, {1997, 7, 1, 5}}},
    };
    for (const Case& c : cases)
    {
        const obTimeSeries tx = Daily(c.baseFrom, c.baseTo,
                                      [&](int year, int month, int day)
                                      {
                                          for (const SetDay& d : c.days)
                                              if (d.year == year && d.month == month && d.day == day)
                                                  return c.turnedOver ? 10.0 - d.value : d.value;
                                          return NaN;
                                      });
        EXPECT_EQ(CompareWithTheBruteForceLoops(tx, c.baseFrom, c.baseTo, 1, c.what),
                  static_cast<int>(c.days.size()))
            << c.what;
    }
}

TEST_F(ClimateIndicesTest, ThresholdsDoNotDependOnHowTheProcessorCountsBits)
{
    // The thresholds and shares counted with the processor's instruction and without it: on
    // values that rise through the year, so that a calendar day's windows fill whole words of
    // the base's order, and on scattered values with days missing.
    std::mt19937 random(3);
    const DayRule rules[] = {
        [](int year, int month, int day) { return month * 31 + day + (year % 3) * 0.25; },
        [&](int, int month, int) { return random() % 9 == 0 ? NaN : month * 1.5 + static_cast<int>(random() % 100) / 10.0; },
    };
    auto same = [](double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; };
    for (const DayRule& rule : rules)
    {
        const obTimeSeries tx = Daily(2000, 2011, rule);
        const DailyColumns columns = MakeDailyColumns(&tx, nullptr, nullptr);
        const PercentileBase with = MakePercentileBase(columns, columns.tx, 2001, 2010);
        UseBitCountInstruction(false);
        const PercentileBase without = MakePercentileBase(columns, columns.tx, 2001, 2010);
        UseBitCountInstruction(true);
        ASSERT_GT(with.thresholdDays(), 300);
        for (int day = 0; day < 365; ++day)
        {
            EXPECT_TRUE(same(with.low[day], without.low[day])) << day;
            EXPECT_TRUE(same(with.high[day], without.high[day])) << day;
        }
        ASSERT_EQ(with.belowInBase.size(), without.belowInBase.size());
        for (std::size_t day = 0; day < with.belowInBase.size(); ++day)
        {
            EXPECT_TRUE(same(with.belowInBase[day], without.belowInBase[day])) << day;
            EXPECT_TRUE(same(with.aboveInBase[day], without.aboveInBase[day])) << day;
        }
    }
}

TEST_F(ClimateIndicesTest, ColumnsDoNotDependOnTheOrderOfThePoints)
{
    RandomDays random;
    const obTimeSeries ordered = Daily(2003, 2005, std::ref(random));
    struct Case
    {
        const char* what;
        std::function<void(std::vector<obPoint>&)> reorder;
    };
    const Case cases[] = {
        {"reversed", [](std::vector<obPoint>& points) { std::reverse(points.begin(), points.end()); }},
        {"a later point first", [](std::vector<obPoint>& points) { std::swap(points.front(), points[400]); }},
        {"an earlier point last", [](std::vector<obPoint>& points) { std::swap(points.back(), points[10]); }},
    };
    const DailyColumns expected = MakeDailyColumns(&ordered, nullptr, nullptr);
    for (const Case& c : cases)
    {
        std::vector<obPoint> points(ordered.begin(), ordered.end());
        c.reorder(points);
        obTimeSeries series("D");
        for (const obPoint& point : points)
            series.append(point);
        const DailyColumns columns = MakeDailyColumns(&series, nullptr, nullptr);
        EXPECT_EQ(columns.firstYear, 2003) << c.what;
        EXPECT_EQ(columns.lastYear, 2005) << c.what;
        ASSERT_EQ(columns.days(), expected.days()) << c.what;
        for (int day = 0; day < columns.days(); ++day)
        {
            ASSERT_EQ(std::isnan(columns.tx[day]), std::isnan(expected.tx[day])) << c.what << " " << day;
            if (!std::isnan(expected.tx[day]))
            {
                EXPECT_EQ(columns.tx[day], expected.tx[day]) << c.what << " " << day;
                EXPECT_EQ(columns.dayNumbers[day], expected.dayNumbers[day]) << c.what << " " << day;
            }
        }
    }
}

TEST_F(ClimateIndicesTest, ColumnsPutEachPointOnItsLocalDate)
{
    // Points a whole day apart at one time of day, across the changes of summer time, in zones
    // whose offsets are not whole hours, and across the years where stored day numbers change
    // rule: each value lies on the local date the calendar gives its day number, the first
    // point of a date counting.
    struct Case
    {
        const char* zone;
        int year, monthIndex, day; // of the first point
        double fraction;           // of a day, after the whole day number
        int days;
    };
    const Case cases[] = {
        {"Europe/Oslo", 2004, 2, 20, 0.0, 240},
        {"Europe/Oslo", 2004, 2, 20, 0.97, 240},
        {"Europe/Oslo", 2004, 2, 20, 0.4375, 240},      // 22:30 UTC: before midnight in winter, after in summer
        {"America/St_Johns", 2005, 2, 1, 0.1, 300},      // 3 1/2 hours west, with summer time
        {"Asia/Kathmandu", 1985, 11, 1, 0.77, 90},       // 5 1/2 hours east, then 5 3/4 from 1986
        {"Australia/Lord_Howe", 2005, 8, 1, 0.48, 240},  // half an hour of summer time
        {"Europe/Oslo", 1969, 11, 20, 0.99, 30},         // into 1970, where the C library's zone begins
        {"Europe/Oslo", 2037, 11, 20, 0.02, 30},         // and out of 2037
    };
    static const int starts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    for (const Case& c : cases)
    {
        setenv("TZ", c.zone, 1);
        tzset();
        const double first = std::floor(LocalMomentDayNumber(c.day, c.monthIndex, c.year, 12)) + c.fraction;
        obTimeSeries series("D");
        for (int k = 0; k < c.days; ++k)
            series.append(obPoint{first + k, static_cast<double>(k)});
        const DailyColumns columns = MakeDailyColumns(&series, nullptr, nullptr);
        std::map<int, double> expected; // the first value of each day
        for (const obPoint& p : series)
        {
            const LocalDate date = LocalDateOfStoredDay(p.x);
            const bool leap = date.year % 4 == 0 && (date.year % 100 != 0 || date.year % 400 == 0);
            expected.emplace(columns.yearStart(date.year) + starts[date.monthIndex] + date.day - 1 +
                                 (leap && date.monthIndex >= 2 ? 1 : 0),
                             p.y);
        }
        ASSERT_GT(columns.days(), 0) << c.zone;
        // Made again once the offsets of all those days are known, as for a second station,
        // the days in a row between changes of the offset are taken together.
        const DailyColumns again = MakeDailyColumns(&series, nullptr, nullptr);
        for (const DailyColumns* made : {&columns, &again})
        {
            ASSERT_EQ(made->days(), columns.days()) << c.zone;
            for (int day = 0; day < columns.days(); ++day)
            {
                const auto found = expected.find(day);
                if (found == expected.end())
                    EXPECT_TRUE(std::isnan(made->tx[day])) << c.zone << " " << c.fraction << " " << day;
                else
                    EXPECT_EQ(made->tx[day], found->second) << c.zone << " " << c.fraction << " " << day;
            }
        }
    }
}

TEST_F(ClimateIndicesTest, SharesUseTheWholeBaseOutsideItAndTheResamplingInside)
{
    RandomDays random;
    const obTimeSeries tx = Daily(2001, 2006, std::ref(random));
    const DailyColumns columns = MakeDailyColumns(&tx, nullptr, nullptr);
    const PercentileBase base = MakePercentileBase(columns, columns.tx, 2002, 2005);
    const IndexSteps shares = ComputeIndex(ClimateIndex::TX90p, true, columns, &base);
    // Months of 2001 (outside): the share of days above the whole base's threshold.
    // Months of 2003 (inside): the mean of the days' resampled shares.
    const std::vector<Record> records = Records(tx);
    for (int year : {2001, 2003})
    {
        for (int month = 0; month < 12; ++month)
        {
            double sum = 0.0;
            int days = 0;
            for (const Record& r : records)
            {
                const LocalDate date = LocalDateOfStoredDay(tx.begin()[&r - records.data()].x);
                if (date.year != year || date.monthIndex != month)
                    continue;
                const int day = static_cast<int>(r.position - r.year * 365L);
                if (year == 2001)
                    sum += r.value > base.high[day] ? 1.0 : 0.0;
                else
                    sum += base.aboveInBase.at(columns.yearStart(2003) - columns.yearStart(2002) + day);
                ++days;
            }
            const double value = shares.steps.values.at((year - 2001) * 12 + month);
            if (DaysOfMonth(month, year) - days > 3)
                EXPECT_TRUE(std::isnan(value)) << year << " " << month;
            else
                EXPECT_NEAR(value, 100.0 * sum / days, 1e-9) << year << " " << month;
        }
    }
}

TEST_F(ClimateIndicesTest, ABaseWithoutEnoughValuesGivesNoThresholds)
{
    // Data from 2001 on: a base of 1961-1990 has none, one of 1990-2001 a single year of twelve
    // (5 of 60 values a day, below 10 %), one of 1992-2001 a single year of ten (5 of 50: enough).
    const obTimeSeries tx = Daily(2001, 2002, [](int, int m, int) { return m * 1.0; });
    const DailyColumns columns = MakeDailyColumns(&tx, nullptr, nullptr);
    EXPECT_EQ(MakePercentileBase(columns, columns.tx, 1961, 1990).thresholdDays(), 0);
    EXPECT_FALSE(MakePercentileBase(columns, columns.tx, 1990, 2001).usable());
    EXPECT_TRUE(MakePercentileBase(columns, columns.tx, 1992, 2001).usable());
}

TEST_F(ClimateIndicesTest, AnnualFiguresAgreeWithAnIndependentCount)
{
    // An independent computation in this test's own words: walk the dates of 2001 with the C
    // library, make a smooth seasonal curve with a daily wiggle, and count frost days, summer
    // days and the mean daily range directly.
    auto tx = [](int month, int day) { return 10.0 - 18.0 * std::cos((month * 30.4 + day) / 58.0) + (day % 7) * 0.7; };
    auto tn = [&](int month, int day) { return tx(month, day) - 4.0 - (day % 5); };
    int frost = 0;
    int summer = 0;
    double range = 0.0;
    int days = 0;
    std::tm date{};
    date.tm_hour = 12;
    date.tm_mday = 1;
    date.tm_year = 101;
    date.tm_isdst = -1;
    while (date.tm_year == 101)
    {
        const double high = tx(date.tm_mon + 1, date.tm_mday);
        const double low = tn(date.tm_mon + 1, date.tm_mday);
        frost += low < 0 ? 1 : 0;
        summer += high > 25 ? 1 : 0;
        range += high - low;
        ++days;
        ++date.tm_mday;
        std::mktime(&date);
    }
    ASSERT_EQ(days, 365);
    const obTimeSeries txs = Daily(2001, 2001, [&](int, int m, int d) { return tx(m, d); });
    const obTimeSeries tns = Daily(2001, 2001, [&](int, int m, int d) { return tn(m, d); });
    const DailyColumns columns = MakeDailyColumns(&txs, &tns, nullptr);
    EXPECT_EQ(Year(Annual(ClimateIndex::FD, columns), 2001), frost);
    EXPECT_EQ(Year(Annual(ClimateIndex::SU, columns), 2001), summer);
    EXPECT_NEAR(Year(Annual(ClimateIndex::DTR, columns), 2001), range / days, 1e-9);
    EXPECT_GT(frost, 0);
    EXPECT_GT(summer, 0);
}

TEST_F(ClimateIndicesTest, CodesReadBack)
{
    for (int i = 0; i < kClimateIndexCount; ++i)
    {
        const ClimateIndexInfo& info = IndexInfo(static_cast<ClimateIndex>(i));
        ClimateIndex read;
        ASSERT_TRUE(IndexOfCode(info.code, read));
        EXPECT_EQ(read, info.index);
    }
    ClimateIndex read;
    EXPECT_FALSE(IndexOfCode("TX90p", read)); // keys carry upper case
    EXPECT_FALSE(IndexOfCode("", read));
}

} // namespace
