/*
 * Picks the registry's plain station series and settles which name a series is shown under. Both
 * functions start from the series key: one looks it up in the registry, the other rebuilds the
 * source from the key alone.
 */
#include "ViewEntries.h"

#include "DataSources.h"
#include "StoredText.h"
#include "obTimeSeries.h"

std::vector<ViewEntry> PlainEntries(const DataSources& registry)
{
    std::vector<ViewEntry> entries;
    for (const auto& series : registry.Series())
    {
        const DataSource* source = registry.Find(series->key());
        if (source == nullptr || source->runningAverage || source->summary != Summary::None || source->trend ||
            source->normalFrom != 0 || source->runningCount != 0)
            continue;
        // The entry borrows the series, so it must not be used after the series is gone.
        entries.push_back(ViewEntry{series.get(), source->kind == kDailyTemperature, series->key(),
                                    ToDisplay(source->ReadableName()).utf8_string()});
    }
    return entries;
}

std::string ShownName(const obTimeSeries& series)
{
    if (series.key().empty())
        return series.name();
    const std::optional<DataSource> source = DataSource::FromKey(series.key());
    if (!source)
        return series.name();
    // A trend's series carries its figures after the readable name.
    const std::string readable = source->ReadableName();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    return series.name().rfind(readable, 0) == 0 ? series.name() : readable;
}
