#include "DataSource.h"

#include <cstdio>

DataSource::DataSource(const std::string& kind, const std::string& component, const std::string& station)
    : kind(kind), component(component), station(station)
{
}

DataSource::DataSource(const std::string& kind, const std::string& component, const std::string& station,
                       bool runningAverage, double days)
    : kind(kind), component(component), station(station), runningAverage(runningAverage), days(days)
{
}

std::string DataSource::Key() const
{
    std::string key = kind + "-|-" + component + "-|-" + station;
    if (runningAverage)
    {
        // Large enough for any double printed with two decimals (up to 309 digits before the point).
        char window[320];
        std::snprintf(window, sizeof window, "%.2f", days);
        key += "-|-RAVG-";
        key += window;
    }
    return key;
}
