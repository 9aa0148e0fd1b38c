/*
 * Gives day numbers for real calendar dates and nothing for impossible ones, checking the fields
 * before the conversion from LocalDays sees them.
 */
#include "DayNumber.h"

#include "LocalDays.h"

namespace
{

bool ValidMonth(int monthIndex, int year)
{
    return monthIndex >= 0 && monthIndex <= 11 && year >= 1 && year <= 9999;
}

} // namespace

std::optional<double> DailyDayNumber(int day, int monthIndex, int year)
{
    // The order matters: DaysOfMonth is asked only once month and year are known valid.
    if (!ValidMonth(monthIndex, year) || day < 1 || day > DaysOfMonth(monthIndex, year))
        return std::nullopt;
    return LocalMomentDayNumber(day, monthIndex, year, 0);
}

std::optional<double> MonthlyDayNumber(int monthIndex, int year)
{
    if (!ValidMonth(monthIndex, year))
        return std::nullopt;
    return MonthMiddleDayNumber(monthIndex, year);
}
