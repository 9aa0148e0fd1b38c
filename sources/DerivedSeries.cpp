#include "DerivedSeries.h"

#include "ClimateSummaries.h"
#include "DataSources.h"

namespace
{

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
    case Summary::None:
    case Summary::Monthly:
        return source.normalFrom != 0 ? MonthlyAnomalies(monthly, MonthlyNormals(monthly, source.normalFrom))
                                      : monthly;
    case Summary::Annual:
        return source.normalFrom != 0
                   ? AnnualAnomalies(AnnualMeans(monthly), MonthlyNormals(monthly, source.normalFrom))
                   : AnnualMeans(monthly);
    default:
        return SeasonalMeans(monthly, SeasonOf(source.summary));
    }
}

} // namespace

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
    if (source.index)
        return IndexSeries(source, values);
    const std::shared_ptr<const obTimeSeries> raw = values(source.component);
    return raw ? DerivedSeries(source, *raw) : nullptr;
}
