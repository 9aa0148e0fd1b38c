// The file name an export suggests from what the chart shows.

#include "ExportName.h"
#include "LocalDays.h"
#include "obTimeSeries.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

// Builds series from nothing but a key and checks which export name comes out for the series shown
// and the day range in view. The expected names take the key's third "-|-" part, then its second,
// with spaces and slashes turned into underscores. Further series are reduced to a count, and an
// empty list or an empty name gives "chart".
obTimeSeries Entry(const std::string& key)
{
    obTimeSeries series("name of " + key);
    series.set_key(key);
    return series;
}

TEST(ExportName, NamesTheFirstEntryTheOthersAndTheYearsInView)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    const obTimeSeries oslo = Entry("DAILY_TEMPERATURE-|-TAM-|-OSLO - BLINDERN");
    // Stored bytes: Ø as one Latin-1 byte.
    const obTimeSeries orsta = Entry("MONTHLY_TEMPERATURE-|-TAX-|-\xD8RSTA/VOLDA-|-ANNUAL-|-TREND");
    const obTimeSeries unnamed("");
    const double from = MidYearDayNumber(2006), to = MidYearDayNumber(2008);
    const struct
    {
        const char* what;
        std::vector<const obTimeSeries*> series;
        // Low and high of -1 stand for the whole data, and the name then carries no years.
        double low, high;
        const char* name;
    } cases[] = {
        {"one entry, whole data", {&oslo}, -1, -1, "OSLO_-_BLINDERN_TAM"},
        {"one entry, years in view", {&oslo}, from, to, "OSLO_-_BLINDERN_TAM_2006-2008"},
        {"one year", {&oslo}, from, from + 10, "OSLO_-_BLINDERN_TAM_2006"},
        {"a letter of another language", {&orsta}, -1, -1, "\xC3\x98RSTA_VOLDA_TAX"},
        {"several entries", {&orsta, &oslo}, from, to, "\xC3\x98RSTA_VOLDA_TAX_and_1_more_2006-2008"},
        {"nothing shown", {}, from, to, "chart"},
        {"a series without a name", {&unnamed}, -1, -1, "chart"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SuggestedExportName(c.series, c.low, c.high), c.name) << c.what;
}

} // namespace
