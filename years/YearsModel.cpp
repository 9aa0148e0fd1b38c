/*
 * Turns one daily or monthly series into values per year on a fixed 366-slot calendar, and writes
 * the result as a table. MakeYears() files each point under its year and slot while tracking the
 * records, then derives the normal from a 30-year span and finally the value range. Monthly data
 * shares the same axis but fills just the middle slot of a month. NaN stands for a missing value
 * throughout, so it has to be tested for before a value enters a sum.
 */
#include "YearsModel.h"

#include "LocalDays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

namespace
{

const double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr int kNormalYears = 30;
constexpr int kSmoothing = 31;
constexpr int kSmoothingNeeded = 21;
constexpr int kMonthlyNormalNeeded = 24;
// First slot of each month in a leap year. The closing 366 gives December an end, which
// MonthSlot() needs.
constexpr int kMonthStart[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

bool Leap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::string Number(double value)
{
    // An empty string still leaves a cell behind its comma, so the columns of YearsTable() stay
    // aligned.
    if (std::isnan(value))
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

/// The slot a monthly value of `month` stands at: the middle of the month.
int MonthSlot(int month)
{
    // January gives (0 + 31) / 2 = 15, which SlotDate() reads back as 16 January.
    return (kMonthStart[month - 1] + kMonthStart[month]) / 2;
}

/// Mean and band of `values`, or all NaN without any.
NormalDay Spread(std::vector<double>& values, NormalBand band, double mean)
{
    if (values.empty())
        return NormalDay{kMissing, kMissing, kMissing};
    // The percentiles come from the pool alone, whatever `mean` is. Percentile() sorts the pool,
    // so its order is lost to the caller.
    if (band == NormalBand::Percentiles)
        return NormalDay{mean, Percentile(values, 5), Percentile(values, 95)};
    double sum = 0;
    for (double v : values)
        sum += v;
    // The scatter is measured around the pool's own mean, while the band is laid around the `mean`
    // passed in; for daily data that one is smoothed and can differ.
    const double centre = sum / values.size();
    double squares = 0;
    for (double v : values)
        squares += (v - centre) * (v - centre);
    // Sample deviation with n - 1. A single value would divide by zero, so it gets a band of no
    // width.
    const double deviation = values.size() > 1 ? std::sqrt(squares / (values.size() - 1)) : 0.0;
    return NormalDay{mean, mean - deviation, mean + deviation};
}

} // namespace

int CalendarSlot(int month, int day)
{
    return kMonthStart[month - 1] + day - 1;
}

void SlotDate(int slot, int& month, int& day)
{
    // Slot 59 passes 31 but not 60, so it stays in month 2 with day 59 - 31 + 1 = 29.
    month = 1;
    while (month < 12 && slot >= kMonthStart[month])
        ++month;
    day = slot - kMonthStart[month - 1] + 1;
}

// The pointer leads into `years` and is good only while that vector is left unchanged.
const YearLine* YearsModel::Line(int year) const
{
    for (const YearLine& line : years)
        if (line.year == year)
            return &line;
    return nullptr;
}

double Percentile(std::vector<double>& values, double p)
{
    if (values.empty())
        return kMissing;
    std::sort(values.begin(), values.end());
    // For 10, 20, 30, 40 and p = 5 the position is 0.05 * 3 = 0.15, giving 10 + 0.15 * 10 = 11.5.
    const double position = std::clamp(p, 0.0, 100.0) / 100.0 * (values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(position);
    // The highest rank has no right-hand neighbour to interpolate towards; p = 100 and a single
    // value end here.
    if (below + 1 >= values.size())
        return values.back();
    return values[below] + (position - below) * (values[below + 1] - values[below]);
}

YearsModel MakeYears(const std::string& name, const obTimeSeries& series, bool daily, const YearsOptions& options)
{
    YearsModel model;
    model.name = name;
    model.daily = daily;
    model.normalFirst = options.normalFirst;
    model.band = options.band;
    model.normal.assign(kCalendarSlots, NormalDay{kMissing, kMissing, kMissing});
    model.recordHigh.assign(kCalendarSlots, kMissing);
    model.recordLow.assign(kCalendarSlots, kMissing);

    std::map<int, YearLine> lines;
    StoredDayCalendar calendar;
    for (const obPoint& point : series)
    {
        const LocalDate date = calendar.date(point.x);
        const int slot = daily ? CalendarSlot(date.monthIndex + 1, date.day) : MonthSlot(date.monthIndex + 1);
        YearLine& line = lines[date.year];
        // The map has just created this line if it has no values yet; all slots start as missing
        // so that gaps remain visible.
        if (line.values.empty())
        {
            line.year = date.year;
            line.values.assign(kCalendarSlots, kMissing);
        }
        line.values[slot] = point.y;
        line.lastSlot = std::max(line.lastSlot, slot);
        double& high = model.recordHigh[slot];
        double& low = model.recordLow[slot];
        // A NaN record means the slot has had no value so far, so the first point sets both high
        // and low.
        high = std::isnan(high) ? point.y : std::max(high, point.y);
        low = std::isnan(low) ? point.y : std::min(low, point.y);
    }
    // The map yields the years in ascending order, which LatestYear() relies on when it takes the
    // last one.
    for (auto& [year, line] : lines)
        model.years.push_back(std::move(line));

    const int normalLast = options.normalFirst + kNormalYears - 1;
    // These pointers lead into model.years, which must not grow or be reordered while they are in
    // use.
    std::vector<const YearLine*> normalYears;
    for (const YearLine& line : model.years)
        if (line.year >= options.normalFirst && line.year <= normalLast)
            normalYears.push_back(&line);

    std::vector<double> pool;
    if (!daily)
    {
        for (int month = 1; month <= 12; ++month)
        {
            const int slot = MonthSlot(month);
            pool.clear();
            for (const YearLine* line : normalYears)
                if (!std::isnan(line->values[slot]))
                    pool.push_back(line->values[slot]);
            // A month with values in fewer than 24 of the 30 years keeps its NaN normal.
            if (static_cast<int>(pool.size()) < kMonthlyNormalNeeded)
                continue;
            double sum = 0;
            for (double v : pool)
                sum += v;
            model.normal[slot] = Spread(pool, options.band, sum / pool.size());
        }
    }
    else
    {
        // Each calendar day's mean over the normal years that have that day.
        std::vector<double> dayNormal(kCalendarSlots, kMissing);
        // 29 February can occur only in leap years, so its coverage is judged against their
        // number: 8 for 1991 to 2020.
        int leapYears = 0;
        for (int year = options.normalFirst; year <= normalLast; ++year)
            leapYears += Leap(year) ? 1 : 0;
        for (int slot = 0; slot < kCalendarSlots; ++slot)
        {
            double sum = 0;
            int count = 0;
            for (const YearLine* line : normalYears)
                if (!std::isnan(line->values[slot]))
                {
                    sum += line->values[slot];
                    ++count;
                }
            const int possible = slot == CalendarSlot(2, 29) ? leapYears : kNormalYears;
            // Two thirds in whole numbers: an ordinary day needs 20 of 30 years, 29 February needs
            // 6 of 8.
            if (count > 0 && 3 * count >= 2 * possible)
                dayNormal[slot] = sum / count;
        }
        // Smoothed over a centred window of 31 days that runs on across the turn of the year.
        for (int slot = 0; slot < kCalendarSlots; ++slot)
        {
            double sum = 0;
            int count = 0;
            pool.clear();
            // Integer division cuts towards zero, so the offsets run from -15 to 15, 31 days in
            // all.
            for (int offset = -kSmoothing / 2; offset <= kSmoothing / 2; ++offset)
            {
                // Adding the slot count first keeps the remainder from being negative: slot 0 with
                // offset -15 lands on 351, 17 December.
                const int at = (slot + offset + kCalendarSlots) % kCalendarSlots;
                if (std::isnan(dayNormal[at]))
                    continue;
                sum += dayNormal[at];
                ++count;
                // The mean averages the daily means, but the band needs the single values, so both
                // are gathered from the same accepted days.
                for (const YearLine* line : normalYears)
                    if (!std::isnan(line->values[at]))
                        pool.push_back(line->values[at]);
            }
            if (count >= kSmoothingNeeded)
                model.normal[slot] = Spread(pool, options.band, sum / count);
        }
    }

    bool any = false;
    auto widen = [&](double value)
    {
        if (std::isnan(value))
            return;
        // The first value replaces the default 0, which would otherwise pull zero into the range.
        // Without values both limits stay 0.
        model.valueMin = any ? std::min(model.valueMin, value) : value;
        model.valueMax = any ? std::max(model.valueMax, value) : value;
        any = true;
    };
    // The records already enclose each year's values, so the year lines need no pass of their own.
    for (int slot = 0; slot < kCalendarSlots; ++slot)
    {
        widen(model.recordHigh[slot]);
        widen(model.recordLow[slot]);
        widen(model.normal[slot].low);
        widen(model.normal[slot].high);
    }
    return model;
}

std::string YearsTable(const YearsModel& model)
{
    std::string table = "date";
    for (const YearLine& line : model.years)
        table += "," + std::to_string(line.year);
    table += ",normal mean,normal low,normal high\r\n";
    for (int slot = 0; slot < kCalendarSlots; ++slot)
    {
        int month = 0, day = 0;
        SlotDate(slot, month, day);
        // Monthly data has one row per month, written when the loop reaches the month's middle
        // slot.
        if (!model.daily && slot != MonthSlot(month))
            continue;
        char date[16];
        if (model.daily)
            std::snprintf(date, sizeof date, "%02d-%02d", month, day);
        else
            std::snprintf(date, sizeof date, "%02d", month);
        table += date;
        for (const YearLine& line : model.years)
            table += "," + Number(line.values[slot]);
        const NormalDay& normal = model.normal[slot];
        table += "," + Number(normal.mean) + "," + Number(normal.low) + "," + Number(normal.high) + "\r\n";
    }
    return table;
}
