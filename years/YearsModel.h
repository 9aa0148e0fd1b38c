#pragma once

// Every year of one daily or monthly entry on one January-December axis, against the normal
// period's mean and band for each calendar day. Plain numbers only; the drawing and the
// window live beside it.

#include "obTimeSeries.h"

#include <string>
#include <vector>

/// Slots of the calendar axis: 1 January is 0, 29 February 59, 1 March 60, 31 December 365.
/// A common year leaves slot 59 empty, so that every date sits at the same place every year.
constexpr int kCalendarSlots = 366;
/// The first year of the normal period unless one is chosen.
constexpr int kYearsDefaultNormal = 1991;

/// The slot of a date (month 1 to 12).
int CalendarSlot(int month, int day);
/// The month (1 to 12) and day of a slot.
void SlotDate(int slot, int& month, int& day);

/// What the band around the normal's mean shows.
enum class NormalBand
{
    Percentiles, ///< the 5th to the 95th percentile
    Deviation,   ///< the mean +/- one standard deviation
};

/// One year's values by slot (NaN where the year has none).
struct YearLine
{
    int year = 0;
    std::vector<double> values; ///< kCalendarSlots values
    int lastSlot = -1;          ///< the last slot with a value
};

/// The normal of one slot: NaN where the normal period does not cover it well enough.
struct NormalDay
{
    double mean = 0;
    double low = 0;
    double high = 0;
};

struct YearsOptions
{
    int normalFirst = kYearsDefaultNormal;
    NormalBand band = NormalBand::Percentiles;
};

struct YearsModel
{
    std::string name; ///< the entry's readable name, UTF-8
    bool daily = true;
    int normalFirst = kYearsDefaultNormal;
    NormalBand band = NormalBand::Percentiles;
    std::vector<YearLine> years;  ///< in year order, only years with a value
    std::vector<NormalDay> normal; ///< kCalendarSlots days (monthly data: the months' middle slots only)
    std::vector<double> recordHigh; ///< highest value of each slot over all years, NaN without any
    std::vector<double> recordLow;
    double valueMin = 0; ///< over every year, the band and the records
    double valueMax = 0;

    bool Empty() const { return years.empty(); }
    /// The line of `year`, or null.
    const YearLine* Line(int year) const;
    /// The latest year with a value; 0 without any.
    int LatestYear() const { return years.empty() ? 0 : years.back().year; }
};

/// The value at percentile `p` (0 to 100) of `values` (sorted in place), interpolated linearly
/// between neighbouring ranks. NaN for no values.
double Percentile(std::vector<double>& values, double p);

/// The years view of `series` (daily values when `daily`, else monthly values). Daily: the
/// normal's mean of a day is the centred 31-day mean of the daily normals (each day's mean over
/// the normal years that have it, present when 2 in 3 of them do; the 31-day mean needs 21 such
/// days), the band is taken over every value of the normal years within the same 31 days.
/// Monthly: each month's mean and band over the normal years, at the month's middle slot.
YearsModel MakeYears(const std::string& name, const obTimeSeries& series, bool daily, const YearsOptions& options);

/// The export table: "month-day", one column per year, then normal mean, low and high; one row
/// per calendar day (per month for monthly data), comma-separated, empty cells where missing.
std::string YearsTable(const YearsModel& model);
