#pragma once

// Day numbers of stored days and months: the Julian day number of a local calendar moment of
// this computer, truncated toward zero to three decimals, and the local dates they stand for.
// Months count from 0. Nothing here checks a date; callers pass existing ones.

#include <vector>

/// The stored day number of a local moment: for years 1970 to 2037 through the C library's
/// local time (summer time counts), for other years the date as UTC plus the standard offset
/// west of UTC, as the importer has always stored them.
double LocalMomentDayNumber(int day, int monthIndex, int year, int hour);

/// Days of the month in the Gregorian calendar.
int DaysOfMonth(int monthIndex, int year);

/// Where an imported monthly value sits: half the month's days, the remaining half day as hours.
double MonthMiddleDayNumber(int monthIndex, int year);

/// Where a value of a whole year sits: 1 July 00:00 local time.
double MidYearDayNumber(int year);

/// MonthMiddleDayNumber of each month of the years firstYear to lastYear, and MidYearDayNumber
/// of each of those years, in order: for many at once, the zone is looked up once.
std::vector<double> MonthMiddleDayNumbers(int firstYear, int lastYear);
std::vector<double> MidYearDayNumbers(int firstYear, int lastYear);

/// A local calendar date.
struct LocalDate
{
    int year = 0;
    int monthIndex = 0;
    int day = 0;
};

/// The local date a stored day number stands for, as the chart's table writes it: storing cut
/// off up to 0.001 day, so the latest instant the number can stand for gives the date.
LocalDate LocalDateOfStoredDay(double jd);

struct ZoneMemo;

/// LocalDateOfStoredDay for many day numbers in a row, in the time zone in use when it was
/// made: neighbouring days cost no more than a little arithmetic each.
class StoredDayCalendar
{
public:
    StoredDayCalendar();
    LocalDate date(double jd);
    /// The local day of `jd` as days since 1970-01-01, for what needs no calendar date.
    long long localDay(double jd);

private:
    long long slowLocalDay(long long seconds);

    ZoneMemo* memo_;
    long long day_;    ///< the UTC day whose offsets are at hand
    long startOffset_; ///< seconds east of UTC at its start
    long endOffset_;   ///< and at the start of the next
    /// Seconds since 1970 from spanStart_ to before spanEnd_ all have the offset spanOffset_
    /// (seconds east of UTC): a day number among them needs no more than arithmetic.
    long long spanStart_;
    long long spanEnd_;
    long spanOffset_;
    long long localDay_; ///< the local day last asked for, days since 1970-01-01
    LocalDate localDate_;
};
