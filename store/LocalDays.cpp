#include "LocalDays.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

constexpr double kUnixEpochJulianDay = StoredDayCalendar::kUnixEpochDayNumber;
// 2038-01-01 as days since 1970-01-01: the first day whose number the C library does not give.
constexpr std::int64_t kFirstDayOf2038 = 24837;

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

/// What this process has worked out for the time zone in use: the UTC offset at the start of
/// each UTC day, and monthly day numbers. A change of TZ starts it afresh.
struct ZoneMemo
{
    std::string zone;
    std::int64_t firstDay = 0;                         ///< UTC day of dayOffsets[0]
    std::vector<long> dayOffsets;                      ///< seconds east of UTC at each day's start
    std::unordered_map<int, double> monthMiddles;      ///< by year * 12 + month index
    std::unordered_map<int, double> midYears;          ///< 1 July of each year
};

namespace
{

ZoneMemo& Memo()
{
    static ZoneMemo memo = []
    {
        ZoneMemo none;
        none.zone = "\x01 not yet asked";
        return none;
    }();
    const char* zone = std::getenv("TZ");
    const std::string now = zone != nullptr ? std::string("=") + zone : std::string();
    if (now != memo.zone)
    {
        memo = ZoneMemo();
        memo.zone = now;
        tzset();
    }
    return memo;
}

long OffsetAt(std::time_t instant)
{
    std::tm local{};
    localtime_r(&instant, &local);
    return local.tm_gmtoff;
}

constexpr long kUnknown = std::numeric_limits<long>::min();
// Days the memo spans at most (four centuries); days further out are asked each time.
constexpr std::int64_t kMemoDays = 146097;

/// The UTC offset at the start of a UTC day, asked of the C library once per day and zone.
long OffsetAtStartOf(ZoneMemo& memo, std::int64_t day)
{
    std::vector<long>& offsets = memo.dayOffsets;
    // A day asked about before: the common case, once per point read.
    const std::int64_t known = day - memo.firstDay;
    if (known >= 0 && known < static_cast<std::int64_t>(offsets.size()) && offsets[known] != kUnknown)
        return offsets[known];
    if (offsets.empty())
    {
        memo.firstDay = day;
        offsets.assign(1, kUnknown);
    }
    const std::int64_t first = std::min(memo.firstDay, day);
    const std::int64_t last = std::max(memo.firstDay + static_cast<std::int64_t>(offsets.size()) - 1, day);
    if (last - first >= kMemoDays)
        return OffsetAt(static_cast<std::time_t>(day * 86400));
    if (day < memo.firstDay)
    {
        offsets.insert(offsets.begin(), static_cast<std::size_t>(memo.firstDay - day), kUnknown);
        memo.firstDay = day;
    }
    else if (day - memo.firstDay >= static_cast<std::int64_t>(offsets.size()))
    {
        offsets.resize(static_cast<std::size_t>(day - memo.firstDay + 1), kUnknown);
    }
    long& offset = offsets[static_cast<std::size_t>(day - memo.firstDay)];
    if (offset == kUnknown)
        offset = OffsetAt(static_cast<std::time_t>(day * 86400));
    return offset;
}

/// Days since 1970-01-01 as a calendar date.
LocalDate CivilDate(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return LocalDate{year, month - 1, day};
}

} // namespace

int DaysOfMonth(int monthIndex, int year)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return monthIndex == 1 && IsLeap(year) ? 29 : days[monthIndex];
}

double LocalMomentDayNumber(int day, int monthIndex, int year, int hour)
{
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
        tzset();
        jd = kUnixEpochJulianDay + DaysSinceEpoch(day, monthIndex, year) + (hour * 3600.0 + timezone) / 86400.0;
    }
    return static_cast<double>(static_cast<std::int64_t>(jd * 1000.0)) / 1000.0;
}

namespace
{

double MonthMiddle(ZoneMemo& memo, int monthIndex, int year)
{
    const auto known = memo.monthMiddles.find(year * 12 + monthIndex);
    if (known != memo.monthMiddles.end())
        return known->second;
    const double half = DaysOfMonth(monthIndex, year) * 0.5;
    const int day = static_cast<int>(half);
    const int hour = static_cast<int>((half - day) * 24);
    const double jd = LocalMomentDayNumber(day, monthIndex, year, hour);
    memo.monthMiddles.emplace(year * 12 + monthIndex, jd);
    return jd;
}

double MidYear(ZoneMemo& memo, int year)
{
    const auto known = memo.midYears.find(year);
    if (known != memo.midYears.end())
        return known->second;
    const double jd = LocalMomentDayNumber(1, 6, year, 0);
    memo.midYears.emplace(year, jd);
    return jd;
}

} // namespace

double MonthMiddleDayNumber(int monthIndex, int year) { return MonthMiddle(Memo(), monthIndex, year); }

double MidYearDayNumber(int year) { return MidYear(Memo(), year); }

std::vector<double> MonthMiddleDayNumbers(int firstYear, int lastYear)
{
    ZoneMemo& memo = Memo();
    std::vector<double> middles;
    for (int year = firstYear; year <= lastYear; ++year)
        for (int month = 0; month < 12; ++month)
            middles.push_back(MonthMiddle(memo, month, year));
    return middles;
}

std::vector<double> MidYearDayNumbers(int firstYear, int lastYear)
{
    ZoneMemo& memo = Memo();
    std::vector<double> middles;
    for (int year = firstYear; year <= lastYear; ++year)
        middles.push_back(MidYear(memo, year));
    return middles;
}

LocalDate LocalDateOfStoredDay(double jd)
{
    return StoredDayCalendar().date(jd);
}

StoredDayCalendar::StoredDayCalendar()
    : memo_(&Memo()), day_(std::numeric_limits<long long>::min()), startOffset_(0), endOffset_(0),
      spanStartMs_(0), spanEndMs_(0), spanOffsetMs_(0), spanEnd_(0), localDay_(std::numeric_limits<long long>::min())
{
}

namespace
{

/// Days from 1970-01-01 of a moment, toward the past.
std::int64_t DayOf(std::int64_t seconds) { return seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400; }

/// The memo's days after `day` whose start it already knows to have `offset`, up to `most` of
/// them: how many there are in a row.
std::int64_t DaysWithOffsetAfter(const ZoneMemo& memo, std::int64_t day, long offset, std::int64_t most)
{
    const std::vector<long>& offsets = memo.dayOffsets;
    const std::int64_t from = day + 1 - memo.firstDay;
    if (from < 0)
        return 0;
    const std::int64_t end = std::min(static_cast<std::int64_t>(offsets.size()), from + most);
    std::int64_t k = from;
    while (k < end && offsets[static_cast<std::size_t>(k)] == offset)
        ++k;
    return k - from;
}

// Days a span reaches ahead of a day read in sequence, at most.
constexpr std::int64_t kSpanDays = 64;

} // namespace

void StoredDayCalendar::setSpan(long long start, long long end, long offset)
{
    spanEnd_ = end;
    constexpr long long reach = std::numeric_limits<long long>::max() / 1000;
    auto milliseconds = [](long long seconds)
    {
        return seconds < -reach  ? std::numeric_limits<long long>::min()
               : seconds > reach ? std::numeric_limits<long long>::max()
                                 : seconds * 1000;
    };
    spanStartMs_ = milliseconds(start);
    spanEndMs_ = milliseconds(end);
    spanOffsetMs_ = offset * 1000LL;
}

long long StoredDayCalendar::slowLocalDay(long long milliseconds)
{
    // Whole seconds toward the past.
    std::int64_t seconds = milliseconds / 1000;
    if (milliseconds % 1000 < 0)
        --seconds;
    // Days of years outside 1970 to 2037 were stored with the zone's standard offset and read
    // back with it: the C library's offset of such a year can be local mean time (43 minutes
    // for Oslo before 1895), which would put them on the day before.
    const std::int64_t standard = seconds - timezone;
    const std::int64_t standardDay = standard >= 0 ? standard / 86400 : (standard - 86399) / 86400;
    long offset = -timezone;
    // The moments the C library's local time is asked about: from 1970 to 2037 in standard time.
    const std::int64_t libraryStart = timezone;
    const std::int64_t libraryEnd = kFirstDayOf2038 * 86400 + timezone;
    if (standardDay >= 0 && standardDay < kFirstDayOf2038)
    {
        // The C library's local time, asked once per UTC day: a day whose offset at its start
        // and at its end agree has that offset throughout; any other is asked about the instant.
        const std::int64_t utcDay = DayOf(seconds);
        if (utcDay != day_)
        {
            startOffset_ = utcDay == day_ + 1 ? endOffset_ : OffsetAtStartOf(*memo_, utcDay);
            endOffset_ = OffsetAtStartOf(*memo_, utcDay + 1);
            day_ = utcDay;
        }
        if (startOffset_ == endOffset_)
        {
            offset = startOffset_;
            // The day, and where it follows the last span (days read in sequence) the days after
            // it that the memo knows to keep the offset.
            const bool sequel = utcDay * 86400 == spanEnd_;
            const std::int64_t more = sequel ? DaysWithOffsetAfter(*memo_, utcDay + 1, offset, kSpanDays) : 0;
            setSpan(std::max(utcDay * 86400, libraryStart), std::min((utcDay + 1 + more) * 86400, libraryEnd), offset);
        }
        else
        {
            offset = OffsetAt(static_cast<std::time_t>(seconds));
        }
    }
    else
    {
        // Before 1970 or after 2037: the standard offset up to the years between.
        setSpan(standardDay < 0 ? std::numeric_limits<long long>::min() : libraryEnd,
                standardDay < 0 ? libraryStart : std::numeric_limits<long long>::max(), offset);
    }
    return DayOf(seconds + offset);
}

LocalDate StoredDayCalendar::date(double jd)
{
    const long long localDay = this->localDay(jd);
    // The day after the last one asked for is that date plus one.
    if (localDay == localDay_ + 1 && localDate_.day < DaysOfMonth(localDate_.monthIndex, localDate_.year))
        ++localDate_.day;
    else if (localDay != localDay_)
        localDate_ = CivilDate(localDay);
    localDay_ = localDay;
    return localDate_;
}
