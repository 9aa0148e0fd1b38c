#include "ViewEntries.h"

#include "DataSources.h"
#include "StoredText.h"

std::vector<ViewEntry> PlainEntries(const DataSources& registry)
{
    std::vector<ViewEntry> entries;
    for (const auto& series : registry.Series())
    {
        const DataSource* source = registry.Find(series->key());
        if (source == nullptr || source->runningAverage || source->summary != Summary::None || source->trend ||
            source->normalFrom != 0 || source->runningCount != 0)
            continue;
        entries.push_back(ViewEntry{series.get(), source->kind == kDailyTemperature, series->key(),
                                    ToDisplay(source->ReadableName()).utf8_string()});
    }
    return entries;
}
