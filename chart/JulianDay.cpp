#include "JulianDay.h"

#include <cmath>
#include <vector>

namespace
{

constexpr double kUnixEpochJulianDay = 2440587.5;
constexpr double kMillisecondsPerDay = 86400000.0;
// What truncation to three decimals of a day can cut off, less the last millisecond.
constexpr std::int64_t kStoredPrecisionMilliseconds = 86400 - 1;

std::tm LocalTimeOfMilliseconds(std::int64_t milliseconds)
{
    // Whole seconds toward the past, so that an instant just before 1970 stays in 1969.
    std::int64_t seconds = milliseconds / 1000;
    if (milliseconds % 1000 < 0)
        --seconds;
    std::time_t instant = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&instant, &local);
    return local;
}

// Years whose local times the C library converts with the zone's history; the framework that
// made the stored numbers shifts other years by the zone's standard offset alone.
bool UsesZoneHistory(int year)
{
    return year >= 1970 && year <= 2037;
}

std::tm StandardTimeOfSeconds(std::int64_t seconds)
{
    tzset();
    std::time_t shifted = static_cast<std::time_t>(seconds - timezone);
    std::tm local{};
    gmtime_r(&shifted, &local);
    local.tm_isdst = 0;
    return local;
}

// Local time by the same rule that turned local dates into stored numbers.
std::tm LocalTimeByStoringRule(std::int64_t milliseconds)
{
    std::int64_t seconds = milliseconds / 1000;
    if (milliseconds % 1000 < 0)
        --seconds;
    std::tm standard = StandardTimeOfSeconds(seconds);
    if (!UsesZoneHistory(standard.tm_year + 1900))
        return standard;
    return LocalTimeOfMilliseconds(milliseconds);
}

std::string Format(const std::tm& local, const std::string& format)
{
    if (format.empty())
        return std::string();
    std::vector<char> buffer(64 + 4 * format.size());
    std::size_t length = std::strftime(buffer.data(), buffer.size(), format.c_str(), &local);
    return std::string(buffer.data(), length);
}

} // namespace

double JulianDayOfLocalDate(int year, int month, int day)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    std::time_t seconds;
    if (UsesZoneHistory(year))
    {
        local.tm_isdst = -1; // the zone's own rule for that date decides
        seconds = std::mktime(&local);
    }
    else
    {
        tzset();
        seconds = timegm(&local) + timezone;
    }
    double julianDay = static_cast<double>(seconds) * 1000.0 / kMillisecondsPerDay + kUnixEpochJulianDay;
    return static_cast<double>(static_cast<std::int64_t>(julianDay * 1000.0)) / 1000.0;
}

std::int64_t JulianDayMilliseconds(double julianDay)
{
    return static_cast<std::int64_t>((julianDay - kUnixEpochJulianDay) * kMillisecondsPerDay);
}

std::string FormatJulianDay(double julianDay, const std::string& format)
{
    return Format(LocalTimeOfMilliseconds(JulianDayMilliseconds(julianDay)), format);
}

std::tm LocalTimeOfStoredDay(double julianDay)
{
    return LocalTimeByStoringRule(JulianDayMilliseconds(julianDay) + kStoredPrecisionMilliseconds);
}

std::string FormatStoredDay(double julianDay, const std::string& format)
{
    return Format(LocalTimeOfStoredDay(julianDay), format);
}
