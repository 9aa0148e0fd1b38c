#pragma once

// Climate summaries of a station's series: monthly, seasonal and annual means, anomalies
// against a 30-year normal, running means over a count of values, and trends. Dates are the
// local dates of the stored day numbers; missing values are never filled in.

#include "obTimeSeries.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

/// Values one step apart, a month or a year; NaN where a value is missing.
struct ClimateSteps
{
    enum Unit
    {
        Months,
        Years,
    };
    Unit unit = Months;
    /// The step of values[0]: year * 12 + month index for months, the year for years.
    int first = 0;
    std::vector<double> values;
    /// Where each value's point sits (a day number), also for missing values.
    std::vector<double> x;

    /// The series of the values that are present, in step order.
    void append_to(obTimeSeries& series) const;
    /// Largest joined distance of that series: a missing step breaks the line.
    double max_gap() const;
};

/// The four seasons, each named by the year of its middle month (DJF by its January).
enum class Season
{
    Winter, ///< December of the year before, January, February
    Spring, ///< March, April, May
    Summer, ///< June, July, August
    Autumn, ///< September, October, November
};

/// Monthly means of daily values. A month is missing when more than 5 of its days, or more than
/// 3 days in a row, have no value (days outside the series count as missing). Points sit where
/// the importer puts a monthly value of the month.
ClimateSteps MonthlyMeans(const obTimeSeries& daily);
/// The values of a monthly series by month, at their stored day numbers.
ClimateSteps MonthlyValues(const obTimeSeries& monthly);
/// Means of the 12 monthly values of each year when all 12 are present; points at 1 July 00:00.
ClimateSteps AnnualMeans(const ClimateSteps& monthly);
/// Means of a season's three monthly values when all three are present, one per year, at the
/// middle month's monthly point.
ClimateSteps SeasonalMeans(const ClimateSteps& monthly, Season season);

/// Normal of each calendar month (index 0 January): the mean of its values in the 30 years from
/// `firstYear`, NaN unless at least 24 of those years have one.
std::array<double, 12> MonthlyNormals(const ClimateSteps& monthly, int firstYear);
/// Each monthly value minus its month's normal (missing where the normal is).
ClimateSteps MonthlyAnomalies(const ClimateSteps& monthly, const std::array<double, 12>& normals);
/// Each annual mean minus the mean of the 12 normals; all missing unless all 12 exist.
ClimateSteps AnnualAnomalies(const ClimateSteps& annual, const std::array<double, 12>& normals);

/// Centred mean of `count` consecutive values, missing where any of them is; an even count sits
/// halfway between its two middle values.
ClimateSteps RunningMeanByCount(const ClimateSteps& steps, int count);

/// A trend of yearly values, slopes in the values' unit (°C) per decade.
struct TrendFigures
{
    int values = 0;             ///< years that had a value
    double slope = 0.0;         ///< Theil-Sen: median of all pairwise slopes
    double lower = 0.0;         ///< 95 % confidence interval of the slope (Gilbert)
    double upper = 0.0;
    double p = 1.0;             ///< two-sided Mann-Kendall p-value
    double leastSquares = 0.0;  ///< ordinary least-squares slope
    double intercept = 0.0;     ///< median of y - slope per year * year
    int firstYear = 0;
    int lastYear = 0;

    /// "+0.23 °C/decade (95 %: +0.10 to +0.36, p = 0.01; least squares +0.25)", or in
    /// another unit of the values (UTF-8) such as "days".
    std::string text(const std::string& unit = "\xC2\xB0" "C") const;
};

/// Minimum number of yearly values a trend is computed from.
inline constexpr int kTrendMinimumValues = 10;

/// The trend of the present values of yearly steps; none with fewer than 10 of them.
std::optional<TrendFigures> Trend(const ClimateSteps& yearly);
/// The trend line over the years it was computed from, at the yearly steps' points.
void AppendTrendLine(const TrendFigures& trend, const ClimateSteps& yearly, obTimeSeries& series);
