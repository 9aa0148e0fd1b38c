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
    long long localDay(double jd)
    {
        // Whole milliseconds, the latest the stored number can stand for less the last one. In
        // the span at hand that moment's day is a division away: whole seconds toward the past,
        // then days, come to the same as days of the milliseconds toward the past.
        const long long milliseconds = static_cast<long long>((jd - kUnixEpochDayNumber) * 86400000.0) + 86399;
        if (milliseconds >= spanStartMs_ && milliseconds < spanEndMs_)
        {
            const long long local = milliseconds + spanOffsetMs_;
            return local >= 0 ? local / 86400000 : (local - 86399999) / 86400000;
        }
        return slowLocalDay(milliseconds);
    }

    /// The day number of 1970-01-01 00:00 UTC.
    static constexpr double kUnixEpochDayNumber = 2440587.5;

private:
    long long slowLocalDay(long long milliseconds);
    /// Sets the span from seconds since 1970 and seconds east of UTC.
    void setSpan(long long start, long long end, long offset);

    ZoneMemo* memo_;
    long long day_;    ///< the UTC day whose offsets are at hand
    long startOffset_; ///< seconds east of UTC at its start
    long endOffset_;   ///< and at the start of the next
    /// Milliseconds since 1970 from spanStartMs_ to before spanEndMs_ all have the offset
    /// spanOffsetMs_ (milliseconds east of UTC): a day number among them needs no more than
    /// arithmetic. Ends out of reach are held at the farthest.
    long long spanStartMs_;
    long long spanEndMs_;
    long long spanOffsetMs_;
    long long spanEnd_; ///< spanEndMs_ in seconds, as set
    long long localDay_; ///< the local day last asked for, days since 1970-01-01
    LocalDate localDate_;
};
