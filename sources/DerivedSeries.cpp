/*
 * Turns the values of a station's table into the series an entry stands for, and puts into words
 * why an entry gives none. Values become monthly steps, then the summary or anomaly, then the
 * running mean by count, then the trend. A running average over days works on the raw points
 * instead, and index entries go to IndexSeries. The problem text and the trend figures walk
 * through the same steps as the series itself, so a change to their order has to be made in each
 * of these places.
 */
#include "DerivedSeries.h"

#include "ClimateSummaries.h"
#include "DataSources.h"

#include <algorithm>
#include <cmath>

namespace
{

// Called for seasonal summaries only, as SummarySteps handles None, Monthly and Annual itself;
// winter is what the default stands for.
Season SeasonOf(Summary summary)
{
    switch (summary)
    {
    case Summary::Spring:
        return Season::Spring;
    case Summary::Summer:
        return Season::Summer;
    case Summary::Autumn:
        return Season::Autumn;
    default:
        return Season::Winter;
    }
}

/// The values the summary of `source` stands for, before a running mean or a trend.
ClimateSteps SummarySteps(const DataSource& source, const obTimeSeries& raw)
{
    const ClimateSteps monthly = source.kind == kDailyTemperature ? MonthlyMeans(raw) : MonthlyValues(raw);
    switch (source.summary)
    {
    // An anomaly with no summary chosen is one of monthly values, so None and Monthly share a
    // branch.
    case Summary::None:
    case Summary::Monthly:
        return source.normalFrom != 0 ? MonthlyAnomalies(monthly, MonthlyNormals(monthly, source.normalFrom))
                                      : monthly;
    case Summary::Annual:
        return source.normalFrom != 0
                   ? AnnualAnomalies(AnnualMeans(monthly), MonthlyNormals(monthly, source.normalFrom))
                   : AnnualMeans(monthly);
    // Seasons take no normals: normalFrom is not looked at here.
    default:
        return SeasonalMeans(monthly, SeasonOf(source.summary));
    }
}

ClimateSteps MonthlySteps(const DataSource& source, const obTimeSeries& raw)
{
    return source.kind == kDailyTemperature ? MonthlyMeans(raw) : MonthlyValues(raw);
}

/// Years of the 30 from `firstYear` in which the month with the fewest values has one.
int YearsWithValues(const ClimateSteps& monthly, int firstYear)
{
    // Starts at the full 30 and each month can only lower it: with January present in 20 of the
    // years and the other months in 28, the result is 20.
    int fewest = DataSource::kNormalYears;
    for (int month = 0; month < 12; ++month)
    {
        int years = 0;
        for (int year = firstYear; year < firstYear + DataSource::kNormalYears; ++year)
        {
            // Steps are numbered year * 12 + month, with January as 0. If the data start in
            // January 1962 (23544), January 1961 gives 23532 - 23544 = -12, which lies before them
            // and counts as missing.
            const long at = static_cast<long>(year) * 12 + month - monthly.first;
            if (at >= 0 && at < static_cast<long>(monthly.values.size()) && !std::isnan(monthly.values[at]))
                ++years;
        }
        fewest = std::min(fewest, years);
    }
    return fewest;
}

std::string Period(int firstYear)
{
    return std::to_string(firstYear) + "-" + std::to_string(firstYear + DataSource::kNormalYears - 1);
}

} // namespace

std::vector<int> CoveredNormals(const DataSource& source, const obTimeSeries& raw)
{
    std::vector<int> covered;
    const ClimateSteps monthly = MonthlySteps(source, raw);
    if (monthly.values.empty())
        return covered;
    // The last step's number divided back into a year: 720 months from January 1961 end at 23532 +
    // 719 = 24251, and 24251 / 12 gives 2020.
    const int lastYear = (monthly.first + static_cast<int>(monthly.values.size()) - 1) / 12;
    // Only periods starting in 1901, 1911, 1921 and so on are tried, so 1965-1994 is never
    // suggested.
    for (int first = 1901; first <= lastYear; first += 10)
    {
        const std::array<double, 12> normals = MonthlyNormals(monthly, first);
        // One calendar month without a normal rules out the whole period.
        if (std::none_of(normals.begin(), normals.end(), [](double normal) { return std::isnan(normal); }))
            covered.push_back(first);
    }
    return covered;
}

std::string SummaryProblem(const DataSource& source, const obTimeSeries& raw)
{
    if (raw.size() == 0)
        return "This station has no values of " + source.component + ".";
    // Missing normals are looked for before the series is made, so that the text can name periods
    // that would work.
    if (source.normalFrom != 0)
    {
        const ClimateSteps monthly = MonthlySteps(source, raw);
        const std::array<double, 12> normals = MonthlyNormals(monthly, source.normalFrom);
        if (std::any_of(normals.begin(), normals.end(), [](double normal) { return std::isnan(normal); }))
        {
            std::string text = Period(source.normalFrom) + " needs 24 years with values; this station has " +
                               std::to_string(YearsWithValues(monthly, source.normalFrom));
            const std::vector<int> covered = CoveredNormals(source, raw);
            if (covered.empty())
                return text + ", and no 30-year period it covers has enough.";
            text += ": try ";
            // Three periods read "1961-1990, 1971-2000 or 1981-2010"; a single one stands alone.
            for (std::size_t i = 0; i < covered.size(); ++i)
                text += (i == 0 ? "" : i + 1 == covered.size() ? " or " : ", ") + Period(covered[i]);
            return text + ".";
        }
    }
    const std::unique_ptr<obTimeSeries> series = DerivedSeries(source, raw);
    // DerivedSeries gives null for a trend that cannot be fitted. The values are counted after the
    // running mean, because those are what the trend was offered.
    if (source.trend && !series)
    {
        ClimateSteps steps = SummarySteps(source, raw);
        if (source.runningCount != 0)
            steps = RunningMeanByCount(steps, source.runningCount);
        const long values = std::count_if(steps.values.begin(), steps.values.end(), [](double v) { return !std::isnan(v); });
        return "A trend needs " + std::to_string(kTrendMinimumValues) + " years with values; this one has " +
               std::to_string(values) + ".";
    }
    if (!series || series->size() == 0)
    {
        if (source.runningCount != 0)
            return "A running mean of " + std::to_string(source.runningCount) + " values needs that many in a row; there are none.";
        return source.summary == Summary::Monthly || source.MonthlyValues()
                   ? std::string("No month has enough daily values (at most 5 missing, at most 3 in a row).")
                   : std::string("No year has all its months with values.");
    }
    return std::string();
}

std::optional<TrendFigures> TrendFiguresOf(const DataSource& source, const obTimeSeries& raw)
{
    if (!source.trend)
        return std::nullopt;
    // The same steps as in DerivedSeries, so the figures belong to the line that is drawn.
    ClimateSteps steps = SummarySteps(source, raw);
    if (source.runningCount != 0)
        steps = RunningMeanByCount(steps, source.runningCount);
    return Trend(steps);
}

std::string RawSeriesName(const DataSource& source)
{
    return source.station + ": " + source.kind + "--" + source.component;
}

std::unique_ptr<obTimeSeries> DerivedSeries(const DataSource& source, const obTimeSeries& raw)
{
    std::unique_ptr<obTimeSeries> series;
    const bool summary = source.summary != Summary::None || source.normalFrom != 0 || source.runningCount != 0;
    if (source.runningAverage)
    {
        // An average marks its own breaks where it is missing; its centres step unevenly,
        // so a distance limit would break complete data.
        series = raw.running_average(source.days);
        // The registry finds a kept series again by this key when it recomputes.
        series->set_key(source.Key());
        return series;
    }
    else if (!summary && !source.trend)
    {
        series = std::make_unique<obTimeSeries>(raw);
    }
    else
    {
        ClimateSteps steps = SummarySteps(source, raw);
        if (source.runningCount != 0)
            steps = RunningMeanByCount(steps, source.runningCount);
        if (source.trend)
        {
            const std::optional<TrendFigures> trend = Trend(steps);
            // Null rather than an empty series: the registry then leaves the entry out, and
            // SummaryProblem takes it as the sign of too few values.
            if (!trend)
                return nullptr;
            series = std::make_unique<obTimeSeries>(source.ReadableName() + " " + trend->text());
            AppendTrendLine(*trend, steps, *series);
            series->set_key(source.Key());
            return series; // a straight line, joined whatever its length
        }
        series = std::make_unique<obTimeSeries>(source.ReadableName());
        steps.append_to(*series);
        series->set_key(source.Key());
        // The steps give their own limit, since the table's 32 or 1.1 days would leave yearly
        // points unjoined.
        series->set_max_gap(steps.max_gap());
        return series;
    }
    series->set_key(source.Key());
    // A running average's points sit at uneven steps; it breaks only where it marked a break.
    if (!source.runningAverage)
        series->set_max_gap(DataSources::MaxGap(source.kind));
    return series;
}

std::unique_ptr<obTimeSeries> DerivedSeries(const DataSource& source, const ComponentValues& values)
{
    // An index asks for the components it needs through `values`, so it is handled before the
    // entry's own component is read.
    if (source.index)
        return IndexSeries(source, values);
    const std::shared_ptr<const obTimeSeries> raw = values(source.component);
    return raw ? DerivedSeries(source, *raw) : nullptr;
}
