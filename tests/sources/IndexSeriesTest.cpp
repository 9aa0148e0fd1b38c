// Index entries made from their station's component values: the thresholds of a percentile
// index are worked out once per station, component and base period, and again only when the
// values are read again (as the registry does after the database changed). Day numbers depend
// on the time zone: the test sets its own.

#include "IndexSeries.h"
#include "LocalDays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>

namespace
{

/// Daily values of 1981-1992 with a seasonal swing and a wiggle, TN 8 degrees below TX.
std::shared_ptr<const obTimeSeries> Daily(double offset)
{
    auto series = std::make_shared<obTimeSeries>("D");
    int n = 0;
    for (int year = 1981; year <= 1992; ++year)
        for (int month = 0; month < 12; ++month)
            for (int day = 1; day <= DaysOfMonth(month, year); ++day, ++n)
                series->append(obPoint{LocalMomentDayNumber(day, month, year, 0),
                                       offset + 10.0 * std::sin(n * 0.0172) + 3.0 * std::sin(n * 1.7)});
    return series;
}

TEST(IndexSeriesBases, AreMadeOncePerComponentAndPeriodUntilTheValuesAreReadAgain)
{
    setenv("TZ", "Europe/Oslo", 1);
    tzset();
    std::map<std::string, std::shared_ptr<const obTimeSeries>> read = {{"TAX", Daily(4.0)}, {"TAN", Daily(-4.0)}};
    const ComponentValues values = [&read](const std::string& component)
    {
        auto it = read.find(component);
        return it == read.end() ? nullptr : it->second;
    };
    const DataSource tax(kDailyTemperature, "TAX", "S");
    const DataSource tan(kDailyTemperature, "TAN", "S");

    struct Step
    {
        const char* what;
        DataSource source;
        bool readAgain; // the values are read afresh first
        long made;      // bases made by this step
    };
    const Step steps[] = {
        {"the first percentile index", *tax.WithIndex(ClimateIndex::TX90p, false, 1981, 1990), false, 1},
        {"its monthly values", *tax.WithIndex(ClimateIndex::TX90p, true, 1981, 1990), false, 0},
        {"another index on TX, same base", *tax.WithIndex(ClimateIndex::TX10p, true, 1981, 1990), false, 0},
        {"warm spells, same base", *tax.WithIndex(ClimateIndex::WSDI, false, 1981, 1990), false, 0},
        {"its trend", *tax.WithIndex(ClimateIndex::WSDI, false, 1981, 1990)->WithTrend(), false, 0},
        {"TN, same base", *tan.WithIndex(ClimateIndex::TN90p, false, 1981, 1990), false, 1},
        {"TN again", *tan.WithIndex(ClimateIndex::CSDI, false, 1981, 1990), false, 0},
        {"TX, another base", *tax.WithIndex(ClimateIndex::TX90p, false, 1982, 1991), false, 1},
        {"an index without thresholds", *tax.WithIndex(ClimateIndex::SU, false), false, 0},
        {"TX read again", *tax.WithIndex(ClimateIndex::TX90p, false, 1981, 1990), true, 1},
        {"and kept again", *tax.WithIndex(ClimateIndex::TX10p, false, 1981, 1990), false, 0},
    };
    std::unique_ptr<obTimeSeries> first;
    for (const Step& step : steps)
    {
        if (step.readAgain)
            read["TAX"] = Daily(4.0);
        const long before = PercentileBasesMade();
        EXPECT_EQ(IndexRefusal(step.source, values), "") << step.what;
        std::unique_ptr<obTimeSeries> series = IndexSeries(step.source, values);
        ASSERT_TRUE(series) << step.what;
        EXPECT_GT(series->size(), 0u) << step.what;
        EXPECT_EQ(PercentileBasesMade() - before, step.made) << step.what;
        if (step.source.Key() != steps[0].source.Key())
            continue;
        // Thresholds made afresh from the same values give the same index.
        if (!first)
            first = std::move(series);
        else
            for (std::size_t i = 0; i < first->size(); ++i)
                EXPECT_EQ(first->begin()[i].y, series->begin()[i].y) << i;
    }
}

} // namespace
