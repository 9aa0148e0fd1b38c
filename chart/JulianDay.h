#pragma once

// Julian day numbers as the climate database keeps them: milliseconds since 1970-01-01
// 00:00 UTC divided by 86400000, plus 2440587.5, truncated toward zero to three decimals.
// Calendar dates are those of the local time zone, read by the rule the numbers were stored
// with: for the years 1970 to 2037 with the zone's rules for the date in question (summer
// time, changes of offset), for other years with the zone's present standard offset alone.

#include <cstdint>
#include <ctime>
#include <string>

/// The Julian day number of local midnight at the start of the given day (month 1 to 12),
/// truncated to three decimals exactly as a stored day is, so that a stored day and the
/// same date picked by the user compare equal.
double JulianDayOfLocalDate(int year, int month, int day);

/// The instant of `julianDay` as whole milliseconds since 1970-01-01 00:00 UTC, truncated
/// toward zero.
std::int64_t JulianDayMilliseconds(double julianDay);

/// `julianDay` as local time (with the zone's history whatever the year) written with
/// strftime's `format` ("%Y-%m-%d", "%Y-%m").
std::string FormatJulianDay(double julianDay, const std::string& format);

/// The local calendar time of a stored day number, by the storing rule. Storing cut off up to 0.001 day
/// (86.4 s), so local midnight east of UTC is stored as a moment of the evening before;
/// the latest instant that the stored number can stand for gives the intended date.
std::tm LocalTimeOfStoredDay(double julianDay);

/// The local date of a stored day number, written with strftime's `format`.
std::string FormatStoredDay(double julianDay, const std::string& format);
