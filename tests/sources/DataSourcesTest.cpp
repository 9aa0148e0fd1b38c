// The registry's entries and keys, with no database open: every operation still edits the
// entries, and Recompute has nothing to read.

#include "DataSources.h"
#include "RegisteredKeys.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace
{

// Short names for the two kinds. Several later tests declare a local DataSource called daily or
// monthly, which hides these strings there, so the same word is a kind in one test and an entry in
// another.
const std::string daily = kDailyTemperature;
const std::string monthly = kMonthlyTemperature;

// The registry is one object shared by the whole process, so entries would outlive the test that
// made them. Clearing before and after each test lets the cases expect exact lists of keys,
// whatever ran earlier.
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
    // The window is rounded, not cut: 365.254 gives 365.25 and 365.256 gives 365.26. A negative
    // window keeps its sign after the dash, hence RAVG--5.00. Empty fields still get their
    // separators, so three empty texts leave two separators back to back. Bytes above ASCII pass
    // through as they are, in whichever encoding they came.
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
    // 1e300 has 301 digits before the point, and the point with two decimals adds 3. Only the
    // length is compared, because the double nearest to 1e300 does not print as a one followed by
    // zeros.
    EXPECT_EQ(huge.size(), std::string("DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG-").size() + 301 + 3);
}

TEST(DataSourceKey, ComponentCodesFollowTheKind)
{
    struct Case
    {
        // A reference, so HOURLY below binds to a temporary string. Brace initialisation of an
        // aggregate keeps that temporary alive as long as the array; giving Case a constructor
        // would end it with the declaration and leave the reference dangling.
        const std::string& kind;
        const char* component;
        int code;
    };
    // A component has the same code under both kinds, so the daily ones use 0, 2 and 4 and leave
    // gaps where the monthly-only ones sit. An unknown kind, an empty text or a lower-case name
    // gives -1.
    const Case cases[] = {
        {monthly, "TAM", 0}, {monthly, "TAMA", 1}, {monthly, "TAN", 2},   {monthly, "TANM", 3},
        {monthly, "TAX", 4}, {monthly, "TAXM", 5}, {daily, "TAM", 0},     {daily, "TAN", 2},
        {daily, "TAX", 4},   {daily, "TAMA", -1},  {daily, "TANM", -1},   {daily, "TAXM", -1},
        {monthly, "", -1},   {monthly, "tam", -1}, {"HOURLY", "TAM", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataSources::ComponentCode(c.kind, c.component), c.code) << c.kind << " " << c.component;
}

// The entries go in out of order, so the list can only match if the registry sorts by key. A plain
// key is a prefix of its averages' keys and therefore comes first. Windows compare as text too:
// 30.00 precedes 365.25 because 0 is below 6 in the second place, and a window of 100 days would
// come before both.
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

// Both windows print as 365.25 and so share one key. The second Insert changes nothing, which
// shows in the stored window still being 365.254. Find wants the whole key: the plain key of the
// same station finds nothing while only its average is registered.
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
    // The average of A has a key of its own, so it does not count as A being present: plain A is
    // added beside it. The second Add finds A there already and leaves one entry.
    registry.Add(daily, "TAM", {"A", "B"});
    registry.Add(daily, "TAM", {"A"});
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-A",
                                                                "DAILY_TEMPERATURE-|-TAM-|-A-|-RAVG-30.00",
                                                                "DAILY_TEMPERATURE-|-TAM-|-B"}));

    // C was never added and B is registered as daily, not monthly, so only plain A goes. Names
    // that match nothing are passed over, and the average of A stays.
    registry.Remove(daily, "TAM", {"A", "C"});
    registry.Remove(monthly, "TAM", {"B"});
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-A-|-RAVG-30.00",
                                                                "DAILY_TEMPERATURE-|-TAM-|-B"}));

    // Each station is switched on its own: A is absent and gets added, B is present and gets
    // removed. One call can therefore do both, and toggling A once more takes it out again.
    registry.Toggle(daily, "TAM", {"A", "B"});
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-A",
                                                                "DAILY_TEMPERATURE-|-TAM-|-A-|-RAVG-30.00"}));
    registry.Toggle(daily, "TAM", {"A"});
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-A-|-RAVG-30.00"}));
}

// RemoveSource takes a full key where Remove takes kind, component and stations. Erasing plain A
// leaves its ten-year average, since neither entry depends on the other being registered, and a
// key nobody has is ignored.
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

// Being registered and having a series are separate things: the entry counts in Sources() while
// SeriesCount() stays 0. Code must not take the two counts to be equal.
TEST_F(DataSourcesTest, WithoutADatabaseThereAreNoSeriesAndNoData)
{
    registry.Add(daily, "TAM", {"A"});
    EXPECT_EQ(registry.SeriesCount(), 0u);
    EXPECT_EQ(registry.Sources().size(), 1u);
    EXPECT_FALSE(registry.HasData(daily, "A"));
}

} // namespace

namespace
{

// Checks the round trip from entry to key to entry. Each key is spelled out in full, so a change
// to the format shows up here even if writer and reader change together. The parts follow a fixed
// order: summary or index, then anomaly, then running mean or trend.
TEST(DataSourceKey, EveryKeyReadsBackAsTheEntryThatMadeIt)
{
    const DataSource daily(kDailyTemperature, "TAM", "SEATTLE");
    // The name mixes a separator, a lone high byte and a two-byte UTF-8 letter. Only the bar gets
    // a backslash in the key; the other bytes must come back untouched.
    const DataSource monthly(kMonthlyTemperature, "TAMA", "\xD8STRE -|- \xC3\xB8st");
    const DataSource tan(kDailyTemperature, "TAN", "OSLO - BLINDERN");
    const DataSource tax(kDailyTemperature, "TAX", "TROMSO");
    struct Case
    {
        // The With steps return an empty optional where they do not apply, while a plain entry
        // converts to a filled one, so both fit in the same table.
        std::optional<DataSource> source;
        const char* key;
    };
    // Some steps bring in another one first. An anomaly of daily values goes through monthly
    // means, so WithAnomaly(1991) adds MONTHLY before ANOM-1991-2020, the last year being 1991 +
    // 29. A trend of daily values goes through annual means in the same way. For an index, the
    // monthly mark and the base years are written only where that index uses them; with no years
    // given, the base is 1961-1990.
    const Case cases[] = {
        {daily, "DAILY_TEMPERATURE-|-TAM-|-SEATTLE"},
        {daily.WithRunningAverage(365.25), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-RAVG-365.25"},
        {daily.WithSummary(Summary::Monthly), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-MONTHLY"},
        {daily.WithSummary(Summary::Annual), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-ANNUAL"},
        {daily.WithSummary(Summary::Winter), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-DJF"},
        {daily.WithSummary(Summary::Spring), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-MAM"},
        {daily.WithSummary(Summary::Summer), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-JJA"},
        {daily.WithSummary(Summary::Autumn), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-SON"},
        {daily.WithAnomaly(1991), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-MONTHLY-|-ANOM-1991-2020"},
        {daily.WithSummary(Summary::Annual)->WithAnomaly(1961),
         "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-ANNUAL-|-ANOM-1961-1990"},
        {daily.WithSummary(Summary::Annual)->WithAnomaly(1961)->WithRunningMean(5),
         "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-ANNUAL-|-ANOM-1961-1990-|-RMEAN-5"},
        {daily.WithSummary(Summary::Annual)->WithAnomaly(1961)->WithTrend(),
         "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-ANNUAL-|-ANOM-1961-1990-|-TREND"},
        {daily.WithTrend(), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-ANNUAL-|-TREND"},
        {daily.WithSummary(Summary::Summer)->WithTrend(), "DAILY_TEMPERATURE-|-TAM-|-SEATTLE-|-JJA-|-TREND"},
        {monthly, "MONTHLY_TEMPERATURE-|-TAMA-|-\xD8STRE -\\|- \xC3\xB8st"},
        {monthly.WithAnomaly(1991), "MONTHLY_TEMPERATURE-|-TAMA-|-\xD8STRE -\\|- \xC3\xB8st-|-ANOM-1991-2020"},
        {monthly.WithRunningMean(12), "MONTHLY_TEMPERATURE-|-TAMA-|-\xD8STRE -\\|- \xC3\xB8st-|-RMEAN-12"},
        {monthly.WithRunningAverage(3652.5), "MONTHLY_TEMPERATURE-|-TAMA-|-\xD8STRE -\\|- \xC3\xB8st-|-RAVG-3652.50"},
        // A name holding the separator or a backslash has them escaped, so that a station
        // OSLO-|-ANNUAL is never OSLO's annual means.
        {DataSource(kDailyTemperature, "TAM", "OSLO-|-ANNUAL"), "DAILY_TEMPERATURE-|-TAM-|-OSLO-\\|-ANNUAL"},
        {DataSource(kDailyTemperature, "TAM", "OSLO").WithSummary(Summary::Annual),
         "DAILY_TEMPERATURE-|-TAM-|-OSLO-|-ANNUAL"},
        {DataSource(kDailyTemperature, "TAM", "OSLO-|-ANNUAL").WithSummary(Summary::Annual),
         "DAILY_TEMPERATURE-|-TAM-|-OSLO-\\|-ANNUAL-|-ANNUAL"},
        {DataSource(kDailyTemperature, "TAM", "A\\B|C"), "DAILY_TEMPERATURE-|-TAM-|-A\\\\B\\|C"},
        // Entries the registry takes in as they come, whatever their texts or window.
        {DataSource("", "", ""), "-|--|-"},
        {DataSource(kDailyTemperature, "TAM", "S", true, -5), "DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG--5.00"},
        {DataSource(kDailyTemperature, "TAM", "S-|-RAVG-x"), "DAILY_TEMPERATURE-|-TAM-|-S-\\|-RAVG-x"},
        {DataSource(kDailyTemperature, "TAM", "S-|-ANOM-19"), "DAILY_TEMPERATURE-|-TAM-|-S-\\|-ANOM-19"},
        // Temperature indices.
        {tan.WithIndex(ClimateIndex::FD, false), "DAILY_TEMPERATURE-|-TAN-|-OSLO - BLINDERN-|-ETCCDI-FD"},
        // Annual-only indices ignore a wish for monthly values, the others their base.
        {tan.WithIndex(ClimateIndex::GSL, true, 1971, 2000), "DAILY_TEMPERATURE-|-TAN-|-OSLO - BLINDERN-|-ETCCDI-GSL"},
        {tax.WithIndex(ClimateIndex::TX90p, true), "DAILY_TEMPERATURE-|-TAX-|-TROMSO-|-ETCCDI-TX90P-MONTHLY-1961-1990"},
        {tax.WithIndex(ClimateIndex::TXx, true), "DAILY_TEMPERATURE-|-TAX-|-TROMSO-|-ETCCDI-TXX-MONTHLY"},
        {tax.WithIndex(ClimateIndex::WSDI, false, 1981, 1990), "DAILY_TEMPERATURE-|-TAX-|-TROMSO-|-ETCCDI-WSDI-1981-1990"},
        {tax.WithIndex(ClimateIndex::TN10p, false, 1991, 2020), "DAILY_TEMPERATURE-|-TAX-|-TROMSO-|-ETCCDI-TN10P-1991-2020"},
        {tan.WithIndex(ClimateIndex::FD, false)->WithTrend(), "DAILY_TEMPERATURE-|-TAN-|-OSLO - BLINDERN-|-ETCCDI-FD-|-TREND"},
        {tax.WithIndex(ClimateIndex::WSDI, false)->WithRunningMean(5),
         "DAILY_TEMPERATURE-|-TAX-|-TROMSO-|-ETCCDI-WSDI-1961-1990-|-RMEAN-5"},
        // A station whose name looks like an index part.
        {DataSource(kDailyTemperature, "TAX", "S-|-ETCCDI-FD").WithIndex(ClimateIndex::DTR, true),
         "DAILY_TEMPERATURE-|-TAX-|-S-\\|-ETCCDI-FD-|-ETCCDI-DTR-MONTHLY"},
    };
    for (const Case& c : cases)
    {
        // Has to come before the dereference below, which is undefined on an empty optional. A
        // failure here ends the whole test, so the cases after it are not tried.
        ASSERT_TRUE(c.source.has_value()) << c.key;
        EXPECT_EQ(c.source->Key(), c.key);
        const std::optional<DataSource> back = DataSource::FromKey(c.key);
        ASSERT_TRUE(back.has_value()) << c.key;
        EXPECT_EQ(back->Key(), c.key);
        // Equal keys alone would not show a part read into the wrong field, so the fields are
        // compared as well. The station must come back unescaped: S-\|-RAVG-x in the key is
        // S-|-RAVG-x here, with no running average set. The window in days is checked through the
        // key only.
        EXPECT_EQ(back->station, c.source->station) << c.key;
        EXPECT_EQ(back->summary, c.source->summary) << c.key;
        EXPECT_EQ(back->normalFrom, c.source->normalFrom) << c.key;
        EXPECT_EQ(back->runningCount, c.source->runningCount) << c.key;
        EXPECT_EQ(back->trend, c.source->trend) << c.key;
        EXPECT_EQ(back->runningAverage, c.source->runningAverage) << c.key;
        EXPECT_EQ(back->index, c.source->index) << c.key;
        EXPECT_EQ(back->indexMonthly, c.source->indexMonthly) << c.key;
        EXPECT_EQ(back->baseFrom, c.source->baseFrom) << c.key;
        EXPECT_EQ(back->baseTo, c.source->baseTo) << c.key;
    }
}

// FromKey gives nothing rather than a nearby entry. It also refuses other spellings of a valid
// value, such as RMEAN-05 or RAVG-365.2. Were they accepted, one entry could be reached by two
// texts, and a key read in would no longer equal the key written out.
TEST(DataSourceKey, TextsNoEntryMakesReadAsNone)
{
    const char* const keys[] = {
        "",
        "DAILY_TEMPERATURE",
        "DAILY_TEMPERATURE-|-TAM",
        "MONTHLY_TEMPERATURE-|-TAM-|-S-|-MONTHLY",         // monthly data are their own monthly means
        "DAILY_TEMPERATURE-|-TAM-|-S-|-ANOM-1991-2010",    // normals span 30 years
        "DAILY_TEMPERATURE-|-TAM-|-S-|-ANOM-1991-2020",    // daily values have no anomaly of their own
        "DAILY_TEMPERATURE-|-TAM-|-S-|-RMEAN-5",           // daily data take a running average in days
        "DAILY_TEMPERATURE-|-TAM-|-S-|-ANNUAL-|-RMEAN-1",  // a mean of one value
        "DAILY_TEMPERATURE-|-TAM-|-S-|-ANNUAL-|-RMEAN-05", // not as the registry writes it
        "DAILY_TEMPERATURE-|-TAM-|-S-|-MONTHLY-|-TREND",   // trends run over one value a year
        "DAILY_TEMPERATURE-|-TAM-|-S-|-ANNUAL-|-RMEAN-5-|-TREND",
        "DAILY_TEMPERATURE-|-TAM-|-S-|-ANNUAL-|-RAVG-365.25",
        "DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG-365.2",
    };
    for (const char* key : keys)
        EXPECT_FALSE(DataSource::FromKey(key).has_value()) << key;
}

// A step that does not fit returns an empty optional and leaves the entry it was called on as it
// was. The chained lines dereference the earlier steps unchecked, so each of those must be one
// that succeeds; only the last may be empty.
TEST(DataSourceKey, DerivedStepsApplyOnlyWhereTheyMeanSomething)
{
    const DataSource daily(kDailyTemperature, "TAM", "S");
    const DataSource monthly(kMonthlyTemperature, "TAM", "S");
    EXPECT_FALSE(monthly.WithSummary(Summary::Monthly));
    EXPECT_FALSE(daily.WithRunningMean(5));
    EXPECT_FALSE(daily.WithRunningAverage(0));
    EXPECT_FALSE(daily.WithRunningAverage(-3));
    EXPECT_FALSE(daily.WithSummary(Summary::Annual)->WithRunningAverage(365.25));
    EXPECT_FALSE(daily.WithAnomaly(1991)->WithAnomaly(1961));
    // Anomalies apply to monthly and annual means but not to a single season.
    EXPECT_FALSE(daily.WithSummary(Summary::Winter)->WithAnomaly(1991));
    EXPECT_FALSE(daily.WithTrend()->WithTrend());
    // The 30 years from 9980 would end in 10009, and such a period is refused.
    EXPECT_FALSE(daily.WithAnomaly(9980));
    // An annual summary of monthly means is the annual summary of the daily entry.
    EXPECT_EQ(daily.WithSummary(Summary::Monthly)->WithSummary(Summary::Annual)->Key(),
              daily.WithSummary(Summary::Annual)->Key());
    // A running-average entry takes a new window.
    EXPECT_EQ(daily.WithRunningAverage(30)->WithRunningAverage(60)->Key(), "DAILY_TEMPERATURE-|-TAM-|-S-|-RAVG-60.00");
}

TEST(DataSourceName, SaysStationComponentKindAndWhatWasDerived)
{
    const DataSource daily(kDailyTemperature, "TAM", "SEATTLE");
    const DataSource monthly(kMonthlyTemperature, "TAXM", "\xD8STRE");
    // A middle dot in UTF-8 with a space on either side. The names are compared byte by byte, so
    // both spaces count.
    const std::string dot = " \xC2\xB7 ";
    struct Case
    {
        std::optional<DataSource> source;
        std::string name;
    };
    // Unlike in the key, the window is shown without trailing zeros: 730.5 and 30, not 730.50 and
    // 30.00. A running mean is counted in the step of its values, years over annual means and
    // months over monthly data. A kind the registry does not know is printed as it stands, with no
    // meaning put in.
    const Case cases[] = {
        {daily, "SEATTLE" + dot + "TAM daily mean"},
        {daily.WithRunningAverage(365.25), "SEATTLE" + dot + "TAM daily mean" + dot + "running mean 365.25 days"},
        {daily.WithRunningAverage(730.5), "SEATTLE" + dot + "TAM daily mean" + dot + "running mean 730.5 days"},
        {daily.WithRunningAverage(30), "SEATTLE" + dot + "TAM daily mean" + dot + "running mean 30 days"},
        {daily.WithSummary(Summary::Winter), "SEATTLE" + dot + "TAM daily mean" + dot + "winter (DJF) means"},
        {daily.WithSummary(Summary::Annual)->WithAnomaly(1991)->WithRunningMean(5),
         "SEATTLE" + dot + "TAM daily mean" + dot + "annual means" + dot + "anomalies from the 1991-2020 normal" +
             dot + "running mean 5 years"},
        {monthly, "\xD8STRE" + dot + "TAXM monthly highest maximum"},
        {monthly.WithRunningMean(12), "\xD8STRE" + dot + "TAXM monthly highest maximum" + dot + "running mean 12 months"},
        {DataSource("HOURLY", "TQ", "S"), "S" + dot + "TQ HOURLY"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.source->ReadableName(), c.name);
}

TEST(DataSourceName, ComponentsCarryTheirMeaning)
{
    // The lookup takes the exact upper-case code; anything else gives an empty text, not an error.
    const char* const meanings[][2] = {{"TAM", "mean"},           {"TAN", "lowest"},
                                       {"TAX", "highest"},        {"TAMA", "deviation from normal"},
                                       {"TANM", "lowest minimum"}, {"TAXM", "highest maximum"},
                                       {"tam", ""}};
    for (const auto& meaning : meanings)
        EXPECT_EQ(DataSource::ComponentMeaning(meaning[0]), meaning[1]);
}

// Replace does not merge. Plain B goes although the new map holds an average of B, because the two
// have different keys, and an empty map empties the registry. Each entry is filed under its own
// Key(), which is also what the expected list shows.
TEST_F(DataSourcesTest, ReplaceMakesTheGivenEntriesTheWholeRegistry)
{
    registry.Add(daily, "TAM", {"A", "B"});
    DataSources::SourceMap entries;
    for (const DataSource& source : {DataSource(monthly, "TAX", "C"), DataSource(daily, "TAM", "B", true, 30)})
        entries.emplace(source.Key(), source);
    registry.Replace(entries);
    EXPECT_EQ(test::RegisteredKeys(), (std::vector<std::string>{"DAILY_TEMPERATURE-|-TAM-|-B-|-RAVG-30.00",
                                                                "MONTHLY_TEMPERATURE-|-TAX-|-C"}));
    registry.Replace({});
    EXPECT_TRUE(registry.Sources().empty());
}

} // namespace

TEST(DataSourceKey, EveryIndexCodeReadsBack)
{
    // Every code reads back, on every daily component.
    for (int i = 0; i < kClimateIndexCount; ++i)
        for (const char* component : {"TAM", "TAN", "TAX"})
        {
            // The cast relies on the codes running from 0 to kClimateIndexCount - 1 without gaps.
            // Monthly values are asked for throughout: indices that are annual only drop the wish
            // and still give an entry, so made must never be empty. Any daily component will do,
            // whichever temperature the index itself is about.
            const auto made = DataSource(kDailyTemperature, component, "S").WithIndex(static_cast<ClimateIndex>(i), true);
            ASSERT_TRUE(made.has_value());
            EXPECT_EQ(DataSource::FromKey(made->Key())->Key(), made->Key());
        }
}

TEST(DataSourceKey, IndexTextsNoEntryMakesReadAsNone)
{
    // Reading is stricter than building. WithIndex quietly drops a monthly wish that an index
    // cannot meet, but a key that spells it out, as FD-MONTHLY does, is refused. The base
    // 1961-1969 counts both end years and so has 9, one short of the 10 required.
    const char* const keys[] = {
        "DAILY_TEMPERATURE-|-TAX-|-S-|-ETCCDI-TX90P",                 // percentiles name their base
        "DAILY_TEMPERATURE-|-TAX-|-S-|-ETCCDI-TX90P-1961-1969",       // of at least 10 years
        "DAILY_TEMPERATURE-|-TAX-|-S-|-ETCCDI-TX90P-1990-1961",
        "DAILY_TEMPERATURE-|-TAN-|-S-|-ETCCDI-FD-1961-1990",          // FD has no base
        "DAILY_TEMPERATURE-|-TAN-|-S-|-ETCCDI-FD-MONTHLY",            // nor monthly values
        "DAILY_TEMPERATURE-|-TAN-|-S-|-ETCCDI-TNN-MONTHLY-|-TREND",   // trends of annual values only
        "DAILY_TEMPERATURE-|-TAN-|-S-|-ETCCDI-TNN-MONTHLY-|-RMEAN-5",
        "DAILY_TEMPERATURE-|-TAN-|-S-|-ETCCDI-FD-|-ANNUAL",
        "DAILY_TEMPERATURE-|-TAN-|-S-|-ETCCDI-FD-|-RAVG-365.25",
        "MONTHLY_TEMPERATURE-|-TAN-|-S-|-ETCCDI-FD",                  // indices are of daily values
    };
    for (const char* key : keys)
        EXPECT_FALSE(DataSource::FromKey(key).has_value()) << key;
    // A tail that does not read as an index is no entry; escaped, it is part of the station's name.
    for (const char* key : {"DAILY_TEMPERATURE-|-TAX-|-S-|-ETCCDI-XX", "DAILY_TEMPERATURE-|-TAX-|-S-|-ETCCDI-tx90p-1961-1990",
                            "DAILY_TEMPERATURE-|-TAX-|-S-|-ETCCDI-TX90P-MONTHLY-1961"})
        EXPECT_FALSE(DataSource::FromKey(key).has_value()) << key;
    // The same tails with the bar escaped. The backslash makes the separator part of the name, so
    // everything after TAX is the station and the entry is a plain one.
    for (const char* key : {"DAILY_TEMPERATURE-|-TAX-|-S-\\|-ETCCDI-XX", "DAILY_TEMPERATURE-|-TAX-|-S-\\|-ETCCDI-tx90p-1961-1990",
                            "DAILY_TEMPERATURE-|-TAX-|-S-\\|-ETCCDI-TX90P-MONTHLY-1961"})
    {
        const std::optional<DataSource> plain = DataSource::FromKey(key);
        ASSERT_TRUE(plain.has_value()) << key;
        EXPECT_FALSE(plain->index.has_value()) << key;
        // The first five characters show the name was unescaped: with the backslash left in, they
        // would be S-\|- instead.
        EXPECT_EQ(plain->station.substr(0, 5), "S-|-E") << key;
    }
    const DataSource daily(kDailyTemperature, "TAN", "S");
    // An index is worked out from plain daily values, so a summary, a running average or another
    // index before it rules it out. Nor can an anomaly or a summary follow it; a running mean or
    // trend can, as long as the index is annual.
    EXPECT_FALSE(daily.WithSummary(Summary::Annual)->WithIndex(ClimateIndex::FD, false));
    EXPECT_FALSE(daily.WithRunningAverage(30)->WithIndex(ClimateIndex::FD, false));
    EXPECT_FALSE(daily.WithIndex(ClimateIndex::FD, false)->WithIndex(ClimateIndex::SU, false));
    EXPECT_FALSE(daily.WithIndex(ClimateIndex::FD, false)->WithAnomaly(1961));
    EXPECT_FALSE(daily.WithIndex(ClimateIndex::FD, false)->WithSummary(Summary::Annual));
}

TEST(DataSourceName, IndicesSayWhatTheyCount)
{
    const DataSource tax(kDailyTemperature, "TAX", "TROMSO");
    const std::string dot = " \xC2\xB7 ";
    // The index text stands in for the component, so an entry made from TAX still says TN here.
    // The literal is split before the C because C is a hex digit and would otherwise be read as
    // part of the escape \xB0.
    EXPECT_EQ(tax.WithIndex(ClimateIndex::FD, false)->ReadableName(), "TROMSO" + dot + "frost days (TN < 0 \xC2\xB0" "C)");
    // A percentile index also names its base period, here the default one as no years were passed,
    // and says that its values are a share of days.
    EXPECT_EQ(tax.WithIndex(ClimateIndex::TX90p, true)->ReadableName(),
              "TROMSO" + dot + "warm days (TX > 90th percentile of 1961-1990), % of days, monthly");
    EXPECT_EQ(tax.WithIndex(ClimateIndex::SU, false)->WithRunningMean(5)->ReadableName(),
              "TROMSO" + dot + "summer days (TX > 25 \xC2\xB0" "C)" + dot + "running mean 5 years");
}
