#pragma once

// Day numbers of stored days and months: the Julian day number of a local calendar moment
// of this computer, truncated toward zero to three decimals. Rows are keyed on them, so
// every writer and every test computes them here. Months count from 0, as in wxDateTime.

#include <optional>

/// Local midnight at the start of the day; none when the date does not exist (day 0,
/// 31 April, month 13) or the year is outside 1 to 9999.
std::optional<double> DailyDayNumber(int day, int monthIndex, int year);

/// The middle of the month: half its days, the remaining half day as hours; none when the
/// month or year does not exist.
std::optional<double> MonthlyDayNumber(int monthIndex, int year);
