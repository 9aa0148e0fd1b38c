#pragma once

#include "ClimateIndices.h"

#include <optional>
#include <string>

/// The two data source kinds; the registry and the panels compare with exactly these texts.
inline constexpr const char kMonthlyTemperature[] = "MONTHLY_TEMPERATURE";
inline constexpr const char kDailyTemperature[] = "DAILY_TEMPERATURE";

/// What a climate summary makes of its entry's values: one value per month, per year, or per
/// year for one season (DJF is named by the year of its January).
enum class Summary
{
    None,
    Monthly,
    Annual,
    Winter, ///< December of the year before, January, February
    Spring, ///< March, April, May
    Summer, ///< June, July, August
    Autumn, ///< September, October, November
};

/// One chosen data source: a component of one station's daily or monthly table, optionally
/// smoothed by a running average over days, or turned into a climate summary (monthly, annual
/// or seasonal means; anomalies against a 30-year normal; a running mean over a count of
/// values; a trend). Entries are values: inserted whole, erased whole.
class DataSource
{
public:
    /// Years in every normal period of an anomaly.
    static constexpr int kNormalYears = 30;
    /// The base period of percentile indices unless another is chosen, and the fewest years one
    /// may span.
    static constexpr int kBaseFrom = 1961;
    static constexpr int kBaseTo = 1990;
    static constexpr int kBaseFewestYears = 10;

    DataSource(const std::string& kind, const std::string& component, const std::string& station);
    DataSource(const std::string& kind, const std::string& component, const std::string& station,
               bool runningAverage, double days);

    /// The entry's identity: kind-|-component-|-station, then what was derived, each as
    /// -|-MONTHLY / -|-ANNUAL / -|-DJF / -|-MAM / -|-JJA / -|-SON, -|-ANOM-<first>-<last>,
    /// -|-RMEAN-<count>, -|-TREND, or -|-RAVG-<days with two decimals>; an index comes first as
    /// -|-ETCCDI-<CODE>, then -MONTHLY for monthly values, then -<first>-<last> for the base period
    /// of a percentile index. Equal keys are one entry.
    std::string Key() const;
    /// The entry a key names: equal (same Key()) to the one that made the key; none for a
    /// text no entry makes.
    static std::optional<DataSource> FromKey(const std::string& key);
    /// Entries are the same data source when their keys are equal.
    bool operator==(const DataSource& other) const { return Key() == other.Key(); }
    bool operator!=(const DataSource& other) const { return !(*this == other); }

    /// Words for people, as stored bytes: station, component and kind (or the index), then what
    /// was derived, e.g. "SEATTLE · TAM daily mean · running mean 365.25 days" or
    /// "TROMSO · warm days (TX > 90th percentile of 1961-1990), % of days, monthly".
    std::string ReadableName() const;
    /// The meaning of a component code ("mean" for TAM), empty for an unknown one.
    static std::string ComponentMeaning(const std::string& component);
    /// What an index counts, with the base period of a percentile one: "frost days (TN < 0 °C)".
    static std::string IndexWords(ClimateIndex index, int baseFrom, int baseTo);

    /// Derived entries the processing page offers; none where the step does not apply to this
    /// entry (for example a trend of daily values that are not yet annual, or a second anomaly).
    /// Monthly, annual and seasonal means of a plain entry (monthly means only of daily data).
    std::optional<DataSource> WithSummary(Summary kind) const;
    /// Anomalies of the monthly or annual values against the 30 years from `firstYear`; plain
    /// daily entries take monthly anomalies.
    std::optional<DataSource> WithAnomaly(int firstYear) const;
    /// Centred mean over `count` (2 or more) consecutive monthly, seasonal or annual values.
    std::optional<DataSource> WithRunningMean(int count) const;
    /// Trend of the annual (or one season's) values; plain entries take their annual means.
    std::optional<DataSource> WithTrend() const;
    /// Running average over a window in days (above 0) of a plain entry, or a new window for a
    /// running-average entry.
    std::optional<DataSource> WithRunningAverage(double days) const;
    /// A temperature index of a plain daily entry: monthly values where asked for and the index
    /// has them, annual ones otherwise; percentile indices over the base period from `baseFirst`
    /// to `baseLast` (at least 10 years), the others ignore it.
    std::optional<DataSource> WithIndex(ClimateIndex index, bool monthly, int baseFirst = kBaseFrom,
                                        int baseLast = kBaseTo) const;

    /// The values are one per month (monthly data, monthly means and their anomalies).
    bool MonthlyValues() const;
    /// True when the fields form an entry that the With... operations can make.
    bool Valid() const;

    std::string kind;      ///< "DAILY_TEMPERATURE" or "MONTHLY_TEMPERATURE"
    std::string component; ///< component code such as "TAM"
    std::string station;   ///< the station's stored Name (bytes as stored)
    bool runningAverage = false;
    double days = 0.0; ///< running-average window; meaningful only with runningAverage
    Summary summary = Summary::None;
    int normalFrom = 0;   ///< first year of the normal period of an anomaly; 0 for none
    int runningCount = 0; ///< values in a running mean by count; 0 for none
    bool trend = false;
    std::optional<ClimateIndex> index; ///< the temperature index of an index entry
    bool indexMonthly = false;         ///< monthly values of the index rather than annual ones
    int baseFrom = 0;                  ///< base period of a percentile index; 0 for none
    int baseTo = 0;
};
