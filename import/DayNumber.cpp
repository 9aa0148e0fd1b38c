#include "DayNumber.h"

#include <cstdint>
#include <ctime>
#include <wx/datetime.h>

namespace
{

bool ValidMonth(int monthIndex, int year)
{
    return monthIndex >= 0 && monthIndex <= 11 && year >= 1 && year <= 9999;
}

int DaysOfMonth(int monthIndex, int year)
{
    return wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(monthIndex), year,
                                       wxDateTime::Gregorian);
}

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

double LocalDayNumber(int day, int monthIndex, int year, int hour)
{
    double jd;
    if (year >= 1970 && year <= 2037)
    {
        // wxDateTime goes through mktime here, so summer time counts.
        const wxDateTime moment(static_cast<wxDateTime::wxDateTime_t>(day),
                                static_cast<wxDateTime::Month>(monthIndex), year,
                                static_cast<wxDateTime::wxDateTime_t>(hour), 0, 0, 0);
        jd = moment.GetJulianDayNumber();
    }
    else
    {
        // wxDateTime's rule for other years: the date as UTC plus the standard offset west
        // of UTC. wxDateTime keeps the offset it saw first for the rest of the process, so
        // it is taken from the C library here to follow a changed time zone.
        tzset();
        jd = 2440587.5 + DaysSinceEpoch(day, monthIndex, year) + (hour * 3600.0 + timezone) / 86400.0;
    }
    return static_cast<double>(static_cast<std::int64_t>(jd * 1000.0)) / 1000.0;
}

} // namespace

std::optional<double> DailyDayNumber(int day, int monthIndex, int year)
{
    if (!ValidMonth(monthIndex, year) || day < 1 || day > DaysOfMonth(monthIndex, year))
        return std::nullopt;
    return LocalDayNumber(day, monthIndex, year, 0);
}

std::optional<double> MonthlyDayNumber(int monthIndex, int year)
{
    if (!ValidMonth(monthIndex, year))
        return std::nullopt;
    const double half = DaysOfMonth(monthIndex, year) * 0.5;
    const int day = static_cast<int>(half);
    const int hour = static_cast<int>((half - day) * 24);
    return LocalDayNumber(day, monthIndex, year, hour);
}
