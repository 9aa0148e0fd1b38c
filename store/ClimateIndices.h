#pragma once

// Temperature indices of climate extremes from a station's daily values: counts of days past
// fixed thresholds, the growing season, monthly and annual extremes with their days, shares of
// days past a calendar day's percentile of a base period, warm and cold spells, and the daily
// range. Dates are the local dates of the stored day numbers; missing values are never filled in.
//
// A month's value is missing when more than 3 of its days lack what the index needs, a year's
// when more than 15 of its days do or any of its months is missing. Days outside the stored
// period lack everything.

#include "ClimateSummaries.h"
#include "obTimeSeries.h"

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

enum class ClimateIndex
{
    FD,    ///< frost days: TN < 0 °C
    SU,    ///< summer days: TX > 25 °C
    ID,    ///< icing days: TX < 0 °C
    TR,    ///< tropical nights: TN > 20 °C
    GSL,   ///< growing season length
    TXx,   ///< highest TX
    TNx,   ///< highest TN
    TXn,   ///< lowest TX
    TNn,   ///< lowest TN
    TN10p, ///< share of days with TN below the calendar day's 10th percentile
    TX10p,
    TN90p, ///< share of days with TN above the calendar day's 90th percentile
    TX90p,
    WSDI,  ///< days in runs of 6 or more with TX above the 90th percentile
    CSDI,  ///< days in runs of 6 or more with TN below the 10th percentile
    DTR,   ///< mean of TX - TN
};

inline constexpr int kClimateIndexCount = 16;

/// What an index is reckoned in.
enum class IndexUnit
{
    Days,
    DegreesCelsius,
    PercentOfDays,
};

/// The daily values an index is made of.
enum class IndexInput
{
    TX,
    TN,
    TG,
    TXandTN,
};

/// The fixed facts of one index.
struct ClimateIndexInfo
{
    ClimateIndex index;
    const char* code;    ///< "TX90P": upper case, as keys carry it
    const char* name;    ///< "TX90p"
    const char* words;   ///< "warm days (TX > 90th percentile of %s), % of days"; %s the base period
    const char* tooltip; ///< a sentence for people
    IndexInput input;
    IndexUnit unit;
    bool monthly;    ///< has monthly values as well as annual ones
    bool percentile; ///< needs the thresholds of a base period
    bool extreme;    ///< each value is one day's value, and that day is told
};

const ClimateIndexInfo& IndexInfo(ClimateIndex index);
/// The index whose key code is `code` ("TX90P"); false for none.
bool IndexOfCode(const std::string& code, ClimateIndex& index);
/// "days", "°C" or "% of days" (UTF-8).
const char* UnitText(IndexUnit unit);

/// One station's daily values in calendar order from 1 January of firstYear to 31 December of
/// lastYear, NaN where a day has none.
struct DailyColumns
{
    int firstYear = 0;
    int lastYear = -1;
    std::vector<double> tx, tn, tg;
    /// The stored day number of each day: that of its first point; NaN for a day without any.
    std::vector<double> dayNumbers;

    int days() const { return static_cast<int>(dayNumbers.size()); }
    /// Index of 1 January of `year`.
    int yearStart(int year) const;
    const std::vector<double>& column(IndexInput input) const;
};

/// The columns of the given series, any of which may be null. TG is the stored mean where there
/// is one, otherwise the mean of TX and TN where both are there. Where a day has more than one
/// point of a series, the first counts.
DailyColumns MakeDailyColumns(const obTimeSeries* tx, const obTimeSeries* tn, const obTimeSeries* tg);

/// Calendar-day percentiles of one component over a base period, and the exceedances of the
/// base period's own days against thresholds with one base year replaced by each other in turn.
struct PercentileBase
{
    int firstYear = 0;
    int lastYear = 0;
    /// 10th and 90th percentile of each day of a common year (index 0: 1 January), NaN where
    /// fewer than 10 % of the base values exist.
    std::array<double, 365> low{};
    std::array<double, 365> high{};
    /// For each day of the base period (index 0: 1 January of firstYear): the share of the
    /// resampled thresholds the day is below (low) or above (high), between 0 and 1; NaN where
    /// the day has no value or no resampled threshold exists.
    std::vector<double> belowInBase;
    std::vector<double> aboveInBase;

    /// Calendar days with both thresholds.
    int thresholdDays() const;
    /// A threshold exists for most calendar days (more than half of them).
    bool usable() const { return thresholdDays() > 365 / 2; }
};

/// The day of a common year (0 to 364) a date counts as: 29 February counts as 28 February.
int CalendarDay(int monthIndex, int day, int year);

/// The percentiles of `values` (a column of `columns`) over the years firstYear to lastYear.
/// The 5-day windows stay inside the base period.
PercentileBase MakePercentileBase(const DailyColumns& columns, const std::vector<double>& values, int firstYear,
                                  int lastYear);

/// Whether MakePercentileBase counts and finds bits with the processor's own instructions where
/// it has them (the default); false counts them in place, as on a processor without them. For tests.
void UseBitCountInstruction(bool use);

/// The quantile of type 8 (median-unbiased) of sorted values; NaN for none.
double QuantileType8(const std::vector<double>& sorted, double p);

/// An index's values, and for an extreme the day number of each value's day (NaN for none).
struct IndexSteps
{
    ClimateSteps steps;
    std::vector<double> days;
};

/// The monthly (where the index has them) or annual values of `index`. Percentile indices take
/// `base`, the thresholds of their component; without it they are all missing.
IndexSteps ComputeIndex(ClimateIndex index, bool monthly, const DailyColumns& columns, const PercentileBase* base);

/// The series of an index: values in the index's unit, and for an extreme the day of each
/// point's value.
class obIndexSeries : public obTimeSeries
{
public:
    obIndexSeries(const std::string& name, IndexUnit unit) : obTimeSeries(name), unit_(unit) {}
    IndexUnit unit() const { return unit_; }
    /// The day number of the day of the point at `index`, NaN when not known.
    double day_of(std::size_t index) const
    {
        return index < days_.size() ? days_[index] : std::numeric_limits<double>::quiet_NaN();
    }
    void append_day(double day) { days_.push_back(day); }

private:
    IndexUnit unit_;
    std::vector<double> days_;
};

/// The unit of a series' values (UTF-8): an index series' own, "°C" for any other.
std::string SeriesUnit(const obTimeSeries& series);
/// The unit the value axis of these series gives: their common unit, or "mixed units".
std::string CommonUnit(const std::vector<const obTimeSeries*>& series);
