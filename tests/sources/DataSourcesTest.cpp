// The registry's entries and keys, with no database open: every operation still edits the
// entries, and Recompute has nothing to read.

#include "DataSources.h"
#include "RegisteredKeys.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

const std::string daily = kDailyTemperature;
const std::string monthly = kMonthlyTemperature;

class DataSourcesTest : public testing::Test
{
protected:
    void SetUp() override { DataSources::Get().Clear(); }
    void TearDown() override { DataSources::Get().Clear(); }
    DataSources& registry = DataSources::Get();
};

TEST(DataSourceKey, JoinsFieldsAndPrintsTheWindowWithTwoDecimals)
{
    struct Case
    {
        DataSource source;
        const char* key;
    };
    const Case cases[] = {
        {{monthly, "TAMA", "STATION A"}, "MONTHLY_TEMPERATURE-|-TAMA-|-STATION A"},
        {{daily, "TAM", "STATION A", true, 365.25}, "DAILY_TEMPERATURE-|-TAM-|-STATION A-|-RAVG-365.25"},
        {{daily, "TAX", "S", true, 3 * 365.25}, "DAILY_TEMPERATURE-|-TAX-|-S-|-RAVG-1095.75"},
        {{daily, "TAM", "S", true, 365.254}, "DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG-365.25"},
        {{daily, "TAM", "S", true, 365.256}, "DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG-365.26"},
        {{daily, "TAM", "S", true, 10}, "DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG-10.00"},
        {{daily, "TAM", "S", true, -5}, "DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG--5.00"},
        // The window only counts for a running average.
        {{daily, "TAM", "S", false, 30}, "DAILY_TEMPERATURE-|-TAM-|-S"},
        {{"", "", ""}, "-|--|-"},
        {{daily, "TAM", "\xD8STRE \xC3\xB8stre"}, "DAILY_TEMPERATURE-|-TAM-|-\xD8STRE \xC3\xB8stre"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.source.Key(), c.key);

    // The largest windows print every digit; the key must not be cut short.
    const std::string huge = DataSource(daily, "TAM", "S", true, 1e300).Key();
    EXPECT_EQ(huge.size(), std::string("DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG-").size() + 301 + 3);
}

TEST(DataSourceKey, ComponentCodesFollowTheKind)
{
    struct Case
    {
        const std::string& kind;
        const char* component;
        int code;
    };
    const Case cases[] = {
        {monthly, "TAM", 0}, {monthly, "TAMA", 1}, {monthly, "TAN", 2},   {monthly, "TANM", 3},
        {monthly, "TAX", 4}, {monthly, "TAXM", 5}, {daily, "TAM", 0},     {daily, "TAN", 2},
        {daily, "TAX", 4},   {daily, "TAMA", -1},  {daily, "TANM", -1},   {daily, "TAXM", -1},
        {monthly, "", -1},   {monthly, "tam", -1}, {"HOURLY", "TAM", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataSources::ComponentCode(c.kind, c.component), c.code) << c.kind << " " << c.component;
}

TEST_F(DataSourcesTest, KeepsEntriesInByteOrderDailyFirstPlainBeforeItsAverages)
{
    registry.Insert(DataSource(monthly, "TAM", "B"));
    registry.Insert(DataSource(daily, "TAM", "B", true, 30));
    registry.Insert(DataSource(daily, "TAM", "B"));
    registry.Insert(DataSource(daily, "TAM", "\xD8STRE"));
    registry.Insert(DataSource(daily, "TAM", "A"));
    registry.Insert(DataSource(daily, "TAM", "B", true, 365.25));
    EXPECT_EQ(test::RegisteredKeys(),
              (std::vector<std::string>{
                  "DAILY_TEMPERATURE-|-TAM-|-A",
                  "DAILY_TEMPERATURE-|-TAM-|-B",
                  "DAILY_TEMPERATURE-|-TAM-|-B-|-RAVG-30.00",
                  "DAILY_TEMPERATURE-|-TAM-|-B-|-RAVG-365.25",
                  "DAILY_TEMPERATURE-|-TAM-|-\xD8STRE", // a high byte sorts after every ASCII letter
                  "MONTHLY_TEMPERATURE-|-TAM-|-B",
              }));
}

TEST_F(DataSourcesTest, InsertKeepsThePresentEntryOfAnEqualKey)
{
    registry.Insert(DataSource(daily, "TAM", "S", true, 365.254));
    registry.Insert(DataSource(daily, "TAM", "S", true, 365.251));
    ASSERT_EQ(registry.Sources().size(), 1u);
    const DataSource* found = registry.Find("DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG-365.25");
    ASSERT_NE(found, nullptr);
    EXPECT_DOUBLE_EQ(found->days, 365.254);
    EXPECT_TRUE(found->runningAverage);
    EXPECT_EQ(registry.Find("DAILY_TEMPERATURE-|-TAM-|-S"), nullptr);
}

TEST_F(DataSourcesTest, AddRemoveAndToggleWorkOnPlainEntriesOnly)
{
    registry.Insert(DataSource(daily, "TAM", "A", true, 30));
    registry.Add(daily, "TAM", {"A", "B"});
    registry.Add(daily, "TAM", {"A"});
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-A",
                                                                "DAILY_TEMPERATURE-|-TAM-|-A-|-RAVG-30.00",
                                                                "DAILY_TEMPERATURE-|-TAM-|-B"}));

    registry.Remove(daily, "TAM", {"A", "C"});
    registry.Remove(monthly, "TAM", {"B"});
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-A-|-RAVG-30.00",
                                                                "DAILY_TEMPERATURE-|-TAM-|-B"}));

    registry.Toggle(daily, "TAM", {"A", "B"});
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-A",
                                                                "DAILY_TEMPERATURE-|-TAM-|-A-|-RAVG-30.00"}));
    registry.Toggle(daily, "TAM", {"A"});
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-A-|-RAVG-30.00"}));
}

TEST_F(DataSourcesTest, RemoveSourceAndClearEraseWholeEntries)
{
    registry.Add(monthly, "TAX", {"A", "B"});
    registry.Insert(DataSource(monthly, "TAX", "A", true, 3652.5));
    registry.RemoveSource("MONTHLY_TEMPERATURE-|-TAX-|-A");
    registry.RemoveSource("MONTHLY_TEMPERATURE-|-TAX-|-nobody");
    EXPECT_EQ(test::RegisteredKeys(),
              (std::vector<std::string>{"MONTHLY_TEMPERATURE-|-TAX-|-A-|-RAVG-3652.50",
                                        "MONTHLY_TEMPERATURE-|-TAX-|-B"}));
    registry.Clear();
    EXPECT_TRUE(registry.Sources().empty());
    EXPECT_EQ(registry.SeriesCount(), 0u);
}

TEST_F(DataSourcesTest, WithoutADatabaseThereAreNoSeriesAndNoData)
{
    registry.Add(daily, "TAM", {"A"});
    EXPECT_EQ(registry.SeriesCount(), 0u);
    EXPECT_EQ(registry.Sources().size(), 1u);
    EXPECT_FALSE(registry.HasData(daily, "A"));
}

} // namespace
