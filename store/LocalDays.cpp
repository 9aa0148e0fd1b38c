#include "LocalDays.h"

#include <cstdint>
#include <ctime>

namespace
{

constexpr double kUnixEpochJulianDay = 2440587.5;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long DaysSinceEpoch(int day, int monthIndex, int year)
{
    const int month = monthIndex + 1;
    const long y = year - (month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

int DaysOfMonth(int monthIndex, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return monthIndex == 1 && IsLeap(year) ? 29 : days[monthIndex];
}

double LocalMomentDayNumber(int day, int monthIndex, int year, int hour)
{
    tzset();
    double jd;
    if (year >= 1970 && year <= 2037)
    {
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = monthIndex;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_isdst = -1; // the zone's own rule for that moment decides
        const std::time_t seconds = std::mktime(&local);
        jd = static_cast<double>(seconds) * 1000.0 / 86400000.0 + kUnixEpochJulianDay;
    }
    else
    {
        // Outside those years only the standard offset counts, without summer time.
        jd = kUnixEpochJulianDay + DaysSinceEpoch(day, monthIndex, year) + (hour * 3600.0 + timezone) / 86400.0;
    }
    return static_cast<double>(static_cast<std::int64_t>(jd * 1000.0)) / 1000.0;
}

double MonthMiddleDayNumber(int monthIndex, int year)
{
    const double half = DaysOfMonth(monthIndex, year) * 0.5;
    const int day = static_cast<int>(half);
    const int hour = static_cast<int>((half - day) * 24);
    return LocalMomentDayNumber(day, monthIndex, year, hour);
}

LocalDate LocalDateOfStoredDay(double jd)
{
    // Whole milliseconds, the latest the stored number can stand for less the last one, then
    // whole seconds toward the past.
    std::int64_t milliseconds = static_cast<std::int64_t>((jd - kUnixEpochJulianDay) * 86400000.0) + 86399;
    std::int64_t seconds = milliseconds / 1000;
    if (milliseconds % 1000 < 0)
        --seconds;
    const std::time_t instant = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&instant, &local);
    return LocalDate{local.tm_year + 1900, local.tm_mon, local.tm_mday};
}
