#pragma once

#include <string>

/// The two data source kinds; the registry and the panels compare with exactly these texts.
inline constexpr const char kMonthlyTemperature[] = "MONTHLY_TEMPERATURE";
inline constexpr const char kDailyTemperature[] = "DAILY_TEMPERATURE";

/// One chosen data source: a component of one station's daily or monthly table, optionally
/// smoothed by a running average. Entries are values: inserted whole, erased whole.
class DataSource
{
public:
    DataSource(const std::string& kind, const std::string& component, const std::string& station);
    DataSource(const std::string& kind, const std::string& component, const std::string& station,
               bool runningAverage, double days);

    /// The entry's identity and display text: kind-|-component-|-station, plus -|-RAVG- and the
    /// window with two decimals for a running average. Windows equal to two decimals are one key.
    std::string Key() const;

    std::string kind;      ///< "DAILY_TEMPERATURE" or "MONTHLY_TEMPERATURE"
    std::string component; ///< component code such as "TAM"
    std::string station;   ///< the station's stored Name (bytes as stored)
    bool runningAverage = false;
    double days = 0.0; ///< running-average window; meaningful only with runningAverage
};
