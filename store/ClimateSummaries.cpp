/*
 * Turns station series into evenly spaced monthly or yearly steps and derives further steps,
 * normals and trends from them. Points are first gathered by month number (year * 12 + month
 * index), so a value's place in its vector, counted from `first`, gives its date. A month or year
 * without a value keeps its slot as NaN; sums and differences carry the NaN on, while normals,
 * trends and the written series test for it and leave it out. Monthly steps feed the annual and
 * seasonal means, whose yearly steps suit Trend, and AppendTrendLine then needs the same yearly
 * steps the trend was made from.
 */
#include "ClimateSummaries.h"

#include "LocalDays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>

namespace
{

const double kMissing = std::numeric_limits<double>::quiet_NaN();

// Rounds down for negative month numbers too, where plain division would round towards zero: -1
// gives (-1 - 11) / 12 = -1, and its month index is then -1 + 12 = 11, December.
int YearOf(int month) { return month >= 0 ? month / 12 : (month - 11) / 12; }
int MonthIndexOf(int month) { return month - YearOf(month) * 12; }

/// Monthly steps from `first` to `last` (month numbers), all missing, at the monthly points.
ClimateSteps EmptyMonths(int first, int last)
{
    // With `last` before `first`, as in (0, -1), the steps stay empty in both vectors; callers use
    // this for a series without points.
    ClimateSteps steps;
    steps.unit = ClimateSteps::Months;
    steps.first = first;
    const int count = last >= first ? last - first + 1 : 0;
    steps.values.assign(count, kMissing);
    if (count > 0)
    {
        // The middles of whole years, the zone looked up once, cut to the months asked for.
        const std::vector<double> middles = MonthMiddleDayNumbers(YearOf(first), YearOf(last));
        // `middles` begins in January of the first year, so a start in March skips two entries.
        const auto from = middles.begin() + MonthIndexOf(first);
        steps.x.assign(from, from + count);
    }
    return steps;
}

/// The monthly value of `month`, NaN when missing or outside the steps.
double MonthValue(const ClimateSteps& monthly, int month)
{
    // The range check lets callers ask for months before or after the steps, so years and seasons
    // cut off at either end come out as missing.
    const int index = month - monthly.first;
    return index >= 0 && index < static_cast<int>(monthly.values.size()) ? monthly.values[index] : kMissing;
}

// Takes a copy because nth_element reorders it, and needs at least one value. For {4, 1, 3, 2} the
// upper middle is 3; nothing before it is larger, so the maximum of that part, 2, is the lower
// middle and the result is 2.5.
double Median(std::vector<double> values)
{
    const size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + half, values.end());
    const double upper = values[half];
    if (values.size() % 2 == 1)
        return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + half);
    return (lower + upper) / 2;
}

/// The value at a 1-based rank of sorted values, interpolated between neighbours where the
/// rank is not whole and held at the ends.
double AtRank(const std::vector<double>& sorted, double rank)
{
    // `sorted` must not be empty, or size() - 1 would wrap round. Rank 2.25 of {10, 20, 30} is
    // position 1.25 and gives 20 + 0.25 * 10 = 22.5; ranks below 1 or above 3 give 10 or 30.
    const double position = std::clamp(rank - 1.0, 0.0, static_cast<double>(sorted.size() - 1));
    const size_t below = static_cast<size_t>(position);
    const double fraction = position - below;
    if (below + 1 >= sorted.size())
        return sorted[below];
    return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

std::string Signed(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%+.2f", value);
    // A value that rounds to zero is shown without a sign.
    if (std::string(text) == "-0.00" || std::string(text) == "+0.00")
        return "0.00";
    return text;
}

} // namespace

void ClimateSteps::append_to(obTimeSeries& series) const
{
    // The reservation is an upper bound, as missing values are left out below.
    series.reserve(series.size() + values.size());
    for (size_t i = 0; i < values.size(); ++i)
        if (!std::isnan(values[i]))
            series.append(obPoint{x[i], values[i]});
}

double ClimateSteps::max_gap() const
{
    // Neighbouring monthly points are at most 31 days and an hour of summer time apart, yearly
    // ones 366 days; one missing step at least doubles that.
    return unit == Months ? 32.0 : 1.5 * 365.25;
}

ClimateSteps MonthlyMeans(const obTimeSeries& daily)
{
    struct Month
    {
        double sum = 0.0;
        int points = 0;
        std::uint32_t days = 0; // bit d-1 set when day d has a value
    };
    // Ordered by month number, so the first and last keys later give the range of the steps.
    std::map<int, Month> months;
    int current = 0;
    Month* filling = nullptr;
    StoredDayCalendar calendar;
    for (const obPoint& point : daily)
    {
        // Points come in day order: the month changes about once in thirty points.
        const LocalDate date = calendar.date(point.x);
        const int number = date.year * 12 + date.monthIndex;
        if (filling == nullptr || number != current)
        {
            current = number;
            // Map entries keep their address when others are added, so the pointer stays valid.
            // Coming back to an earlier month finds its entry again and adds to it.
            filling = &months[number];
        }
        filling->sum += point.y;
        ++filling->points;
        // Two points on one day both enter the sum and the point count, but set the same bit, so
        // they cannot hide a missing day.
        filling->days |= 1u << (date.day - 1);
    }
    if (months.empty())
        return EmptyMonths(0, -1);
    // Months between the first and last without points stay NaN, since only months in the map are
    // filled in below.
    ClimateSteps steps = EmptyMonths(months.begin()->first, months.rbegin()->first);
    for (const auto& [number, month] : months)
    {
        const int length = DaysOfMonth(MonthIndexOf(number), YearOf(number));
        int missing = 0;
        int run = 0;
        int longestRun = 0;
        // Runs are counted within the month alone: a gap of six days split three and three over a
        // month's end is a run of three in each.
        for (int day = 0; day < length; ++day)
        {
            if (month.days & (1u << day))
            {
                run = 0;
                continue;
            }
            ++missing;
            longestRun = std::max(longestRun, ++run);
        }
        // Days 1 to 3 and 10 to 11 missing makes five in all with a longest run of three, and the
        // month counts; days 1 to 4 missing alone rules it out.
        if (missing <= 5 && longestRun <= 3)
            steps.values[number - steps.first] = month.sum / month.points;
    }
    return steps;
}

ClimateSteps MonthlyValues(const obTimeSeries& monthly)
{
    std::map<int, obPoint> months;
    StoredDayCalendar calendar;
    for (const obPoint& point : monthly)
    {
        const LocalDate date = calendar.date(point.x);
        months.emplace(date.year * 12 + date.monthIndex, point); // the first of a month counts
    }
    if (months.empty())
        return EmptyMonths(0, -1);
    ClimateSteps steps = EmptyMonths(months.begin()->first, months.rbegin()->first);
    for (const auto& [number, point] : months)
    {
        steps.values[number - steps.first] = point.y;
        // Replaces the computed middle with the stored position; months without a point keep the
        // computed one.
        steps.x[number - steps.first] = point.x;
    }
    return steps;
}

ClimateSteps AnnualMeans(const ClimateSteps& monthly)
{
    ClimateSteps annual;
    annual.unit = ClimateSteps::Years;
    if (monthly.values.empty())
        return annual;
    // Years only partly covered at either end get a slot too, and their absent months make it NaN.
    annual.first = YearOf(monthly.first);
    const int last = YearOf(monthly.first + static_cast<int>(monthly.values.size()) - 1);
    for (int year = annual.first; year <= last; ++year)
    {
        double sum = 0.0;
        for (int month = 0; month < 12; ++month)
            sum += MonthValue(monthly, year * 12 + month); // NaN stays NaN
        annual.values.push_back(sum / 12);
    }
    annual.x = MidYearDayNumbers(annual.first, last);
    return annual;
}

ClimateSteps SeasonalMeans(const ClimateSteps& monthly, Season season)
{
    ClimateSteps seasonal;
    seasonal.unit = ClimateSteps::Years;
    if (monthly.values.empty())
        return seasonal;
    // The season's middle month: January, April, July or October of its year.
    const int middle = static_cast<int>(season) * 3;
    const int firstMonth = monthly.first;
    const int lastMonth = monthly.first + static_cast<int>(monthly.values.size()) - 1;
    // Every year whose season has a month inside the steps.
    seasonal.first = YearOf(firstMonth - 1 - middle);
    // Steps ending in December 2000 (24011) give 24012 for winter, year 2001: that December
    // belongs to the next winter, which gets a slot although its value is missing.
    const int last = YearOf(lastMonth + 1 - middle);
    const std::vector<double> middles = MonthMiddleDayNumbers(seasonal.first, last);
    for (int year = seasonal.first; year <= last; ++year)
    {
        const int centre = year * 12 + middle;
        // One missing month makes the sum NaN, so no season is averaged from two months.
        seasonal.values.push_back(
            (MonthValue(monthly, centre - 1) + MonthValue(monthly, centre) + MonthValue(monthly, centre + 1)) / 3);
        seasonal.x.push_back(middles[static_cast<std::size_t>((year - seasonal.first) * 12 + middle)]);
    }
    return seasonal;
}

std::array<double, 12> MonthlyNormals(const ClimateSteps& monthly, int firstYear)
{
    std::array<double, 12> normals;
    for (int month = 0; month < 12; ++month)
    {
        double sum = 0.0;
        int years = 0;
        for (int year = firstYear; year < firstYear + 30; ++year)
        {
            // Years outside the steps read as NaN, so a period reaching beyond the data simply
            // counts fewer years.
            const double value = MonthValue(monthly, year * 12 + month);
            if (!std::isnan(value))
            {
                sum += value;
                ++years;
            }
        }
        // 80 % of the period's years.
        normals[month] = years >= 24 ? sum / years : kMissing;
    }
    return normals;
}

ClimateSteps MonthlyAnomalies(const ClimateSteps& monthly, const std::array<double, 12>& normals)
{
    // The copy keeps unit, first step and positions; only the values change.
    ClimateSteps anomalies = monthly;
    for (size_t i = 0; i < anomalies.values.size(); ++i)
        anomalies.values[i] -= normals[MonthIndexOf(monthly.first + static_cast<int>(i))];
    return anomalies;
}

ClimateSteps AnnualAnomalies(const ClimateSteps& annual, const std::array<double, 12>& normals)
{
    // A single NaN normal makes this sum NaN, and with it every anomaly.
    double sum = 0.0;
    for (double normal : normals)
        sum += normal;
    ClimateSteps anomalies = annual;
    for (double& value : anomalies.values)
        value -= sum / 12;
    return anomalies;
}

ClimateSteps RunningMeanByCount(const ClimateSteps& steps, int count)
{
    ClimateSteps mean;
    mean.unit = steps.unit;
    mean.first = steps.first;
    const int size = static_cast<int>(steps.values.size());
    if (count < 1)
        return mean;
    // For a count of 4 this is 1: the first window covers steps 0 to 3, and its point lies halfway
    // between steps 1 and 2.
    const int before = (count - 1) / 2; // values before the centre; an even count has one more after
    for (int start = 0; start + count <= size; ++start)
    {
        // Summed afresh for each window: in a total carried along, one NaN would spoil all later
        // windows.
        double sum = 0.0;
        for (int k = start; k < start + count; ++k)
            sum += steps.values[k];
        mean.values.push_back(sum / count);
        const int centre = start + before;
        mean.x.push_back(count % 2 == 1 ? steps.x[centre] : (steps.x[centre] + steps.x[centre + 1]) / 2);
    }
    // The first mean belongs to the centre of the first window, for an even count the earlier of
    // its two middle steps.
    mean.first = steps.first + before;
    return mean;
}

std::optional<TrendFigures> Trend(const ClimateSteps& yearly)
{
    std::vector<double> t;
    std::vector<double> y;
    for (size_t i = 0; i < yearly.values.size(); ++i)
    {
        if (!std::isnan(yearly.values[i]))
        {
            // The year itself is kept, so gaps left by missing values still count in the distances
            // between years.
            t.push_back(yearly.first + static_cast<double>(i));
            y.push_back(yearly.values[i]);
        }
    }
    const size_t n = t.size();
    if (n < static_cast<size_t>(kTrendMinimumValues))
        return std::nullopt;

    TrendFigures trend;
    trend.values = static_cast<int>(n);
    trend.firstYear = static_cast<int>(t.front());
    trend.lastYear = static_cast<int>(t.back());

    std::vector<double> slopes;
    slopes.reserve(n * (n - 1) / 2);
    long s = 0;
    for (size_t i = 0; i < n; ++i)
    {
        for (size_t j = i + 1; j < n; ++j)
        {
            // Years rise strictly, so the divisor is at least 1. `s` gains 1 for a rising pair,
            // loses 1 for a falling one and ignores ties.
            slopes.push_back((y[j] - y[i]) / (t[j] - t[i]));
            s += (y[j] > y[i]) - (y[j] < y[i]);
        }
    }
    std::sort(slopes.begin(), slopes.end());
    // Ten values give 45 slopes and rank 23, the middle one; twelve give 66 and rank 33.5, halfway
    // between two.
    const double slope = AtRank(slopes, (slopes.size() + 1) / 2.0);

    // Mann-Kendall variance of S, less what tied values take away.
    std::vector<double> sortedY = y;
    std::sort(sortedY.begin(), sortedY.end());
    const double nn = static_cast<double>(n);
    double variance = nn * (nn - 1) * (2 * nn + 5);
    for (size_t i = 0; i < n;)
    {
        size_t j = i;
        while (j < n && sortedY[j] == sortedY[i])
            ++j;
        // A value that occurs once takes nothing away. If all ten values are equal, 10 * 9 * 25 is
        // taken from the same amount and the variance is exactly 0.
        const double tied = static_cast<double>(j - i);
        variance -= tied * (tied - 1) * (2 * tied + 5);
        i = j;
    }
    variance /= 18;
    const double z95 = 1.959964;
    const double c = z95 * std::sqrt(variance);
    const double pairs = static_cast<double>(slopes.size());
    // For ten values without ties the variance is 2250 / 18 = 125 and c about 21.9, so the limits
    // sit at ranks of about 11.5 and 34.5 of the 45 slopes.
    trend.lower = AtRank(slopes, (pairs - c) / 2) * 10;
    trend.upper = AtRank(slopes, (pairs + c) / 2 + 1) * 10;
    // S is moved one towards zero as a continuity correction. S = 25 with variance 125 gives z of
    // about 2.15 and p of about 0.03. With all values equal S is 0, so nothing is divided by the
    // zero variance.
    const double z = s > 0 ? (s - 1) / std::sqrt(variance) : s < 0 ? (s + 1) / std::sqrt(variance) : 0.0;
    trend.p = variance > 0 ? std::erfc(std::fabs(z) / std::sqrt(2.0)) : 1.0;
    // Only the stored figure is per decade; the local `slope` stays per year for the offsets
    // below.
    trend.slope = slope * 10;

    double meanT = 0.0;
    double meanY = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        meanT += t[i] / nn;
        meanY += y[i] / nn;
    }
    double sxy = 0.0;
    double sxx = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
        sxy += (t[i] - meanT) * (y[i] - meanY);
        sxx += (t[i] - meanT) * (t[i] - meanT);
    }
    trend.leastSquares = sxy / sxx * 10;

    std::vector<double> offsets;
    offsets.reserve(n);
    for (size_t i = 0; i < n; ++i)
        offsets.push_back(y[i] - slope * t[i]);
    trend.intercept = Median(offsets);
    return trend;
}

void AppendTrendLine(const TrendFigures& trend, const ClimateSteps& yearly, obTimeSeries& series)
{
    for (int year : {trend.firstYear, trend.lastYear})
    {
        // The trend's years must lie within `yearly`: with steps from 1950, a trend from 1951
        // reads x[1].
        const double x = yearly.x[year - yearly.first];
        series.append(obPoint{x, trend.intercept + trend.slope / 10 * year});
    }
}

std::string TrendFigures::text(const std::string& unit) const
{
    // The p-value gets a third decimal below 0.01, so 0.004 does not shrink to 0.00.
    char p_text[32];
    if (p < 0.001)
        std::snprintf(p_text, sizeof p_text, "p < 0.001");
    else
        std::snprintf(p_text, sizeof p_text, p < 0.01 ? "p = %.3f" : "p = %.2f", p);
    return Signed(slope) + " " + unit + "/decade (95 %: " + Signed(lower) + " to " + Signed(upper) + ", " + p_text +
           "; least squares " + Signed(leastSquares) + ")";
}
