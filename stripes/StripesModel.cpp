/*
 * Reduces a daily or monthly series to annual means, sets them against a 30-year normal and maps
 * each year's anomaly to one of 16 colour steps. Both kinds of series become a run of consecutive
 * months first, from which only complete years get a mean. A band is then trimmed and given its
 * normal and deviation, and adding it to the model widens the common range of years. Missing
 * values travel as NaN through all the arithmetic and turn into a grey stripe or an empty table
 * cell at the end.
 */
#include "StripesModel.h"

#include "LocalDays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

const double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr int kNormalYears = 30;
constexpr int kNormalYearsNeeded = 24;
constexpr int kCenturyFirst = 1901;
constexpr int kCenturyLast = 2000;

std::string Number(double value)
{
    if (std::isnan(value))
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// A field with a comma, quote or line break is wrapped in quotes and its inner quotes are doubled,
// so a "b" becomes "a ""b""". Other text passes unchanged.
std::string Quoted(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text)
    {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace

const std::array<std::uint32_t, 16> kStripeColours = {
    0x08306b, 0x08519c, 0x2171b5, 0x4292c6, 0x6baed6, 0x9ecae1, 0xc6dbef, 0xdeebf7,
    0xfee0d2, 0xfcbba1, 0xfc9272, 0xfb6a4a, 0xef3b2c, 0xcb181d, 0xa50f15, 0x67000d,
};

int StripeStep(double anomaly, double deviation)
{
    if (std::isnan(anomaly) || std::isnan(deviation) || deviation < 0)
        return -1;
    // With no spread the step width would be 0 and the division below undefined, so only the sign
    // picks one of the two middle steps.
    if (deviation == 0)
        return anomaly < 0 ? 7 : 8;
    // A deviation of 0.5 gives a scale from -1.3 to 1.3 in steps of 0.1625. An anomaly of -0.1
    // lands at 7.38, step 7; an anomaly of 2 lands at 20.3 and is clamped to 15.
    const double width = 2 * kStripeScaleDeviations * deviation / 16.0;
    const double step = std::floor((anomaly + kStripeScaleDeviations * deviation) / width);
    return static_cast<int>(std::clamp(step, 0.0, 15.0));
}

std::uint32_t StripeColour(double anomaly, double deviation)
{
    const int step = StripeStep(anomaly, deviation);
    return step < 0 ? kStripeMissingColour : kStripeColours[step];
}

double StripeStepEdge(int step, double deviation)
{
    return -kStripeScaleDeviations * deviation + step * (2 * kStripeScaleDeviations * deviation / 16.0);
}

double StripeBand::Annual(int year) const
{
    const int index = year - firstYear;
    return index >= 0 && index < static_cast<int>(annual.size()) ? annual[index] : kMissing;
}

double StripeBand::Anomaly(int year) const
{
    // NaN on either side carries through the subtraction, so no separate check is needed.
    return Annual(year) - normal;
}

double SampleDeviation(const std::vector<double>& values)
{
    double sum = 0;
    int count = 0;
    for (double value : values)
        if (!std::isnan(value))
        {
            sum += value;
            ++count;
        }
    if (count < 2)
        return kMissing;
    const double mean = sum / count;
    double squares = 0;
    for (double value : values)
        if (!std::isnan(value))
            squares += (value - mean) * (value - mean);
    return std::sqrt(squares / (count - 1));
}

StripeBand MakeStripeBand(const std::string& name, const ClimateSteps& annual, int normalFirst)
{
    StripeBand band;
    band.name = name;
    band.firstYear = annual.first;
    band.annual = annual.values;
    // Trim missing years at both ends: the band spans the years that have a mean.
    while (!band.annual.empty() && std::isnan(band.annual.back()))
        band.annual.pop_back();
    // Leading gaps are counted first and erased in one go, and firstYear moves by the same count
    // so that annual[0] keeps its year. A record with no means at all is already empty here.
    std::size_t leading = 0;
    while (leading < band.annual.size() && std::isnan(band.annual[leading]))
        ++leading;
    band.annual.erase(band.annual.begin(), band.annual.begin() + leading);
    band.firstYear += static_cast<int>(leading);

    double sum = 0;
    int count = 0;
    // Years outside the record read as NaN and simply do not count. For 1971 the loop covers 1971
    // to 2000.
    for (int year = normalFirst; year < normalFirst + kNormalYears; ++year)
    {
        const double value = band.Annual(year);
        if (!std::isnan(value))
        {
            sum += value;
            ++count;
        }
    }
    band.normal = count >= kNormalYearsNeeded ? sum / count : kMissing;

    // The record only has to span the century; gaps inside it are allowed, since SampleDeviation
    // skips NaN. An empty band has LastYear() below firstYear, so the loop below takes nothing and
    // the deviation is NaN.
    const bool century = !band.annual.empty() && band.firstYear <= kCenturyFirst && band.LastYear() >= kCenturyLast;
    band.deviationFirst = century ? kCenturyFirst : band.firstYear;
    band.deviationLast = century ? kCenturyLast : band.LastYear();
    std::vector<double> taken;
    for (int year = band.deviationFirst; year <= band.deviationLast; ++year)
        taken.push_back(band.Annual(year));
    band.deviation = SampleDeviation(taken);
    return band;
}

namespace
{

/// Means of the years whose 12 months all have a value; `months` runs from month number
/// `first` (year * 12 + month index) on. Only the values: stripes need no day numbers.
ClimateSteps AnnualOfMonths(int first, const std::vector<double>& months)
{
    ClimateSteps annual;
    annual.unit = ClimateSteps::Years;
    if (months.empty())
        return annual;
    // Integer division truncates towards zero, so negative months are shifted to round down: month
    // -1 gives -12 / 12 = year -1, not 0.
    auto yearOf = [](int month) { return month >= 0 ? month / 12 : (month - 11) / 12; };
    annual.first = yearOf(first);
    const int last = yearOf(first + static_cast<int>(months.size()) - 1);
    for (int year = annual.first; year <= last; ++year)
    {
        double sum = 0.0;
        for (int month = year * 12; month < year * 12 + 12; ++month)
        {
            const int index = month - first;
            // One missing month, or one beyond either end of the run, makes the whole sum NaN and
            // leaves the year without a mean.
            sum += index >= 0 && index < static_cast<int>(months.size()) ? months[index] : kMissing;
        }
        annual.values.push_back(sum / 12);
    }
    // Keeps x as long as values; the zeros are placeholders, not day numbers.
    annual.x.assign(annual.values.size(), 0.0);
    return annual;
}

} // namespace

ClimateSteps AnnualMeansOf(const obTimeSeries& series, bool daily)
{
    if (daily)
    {
        const ClimateSteps monthly = MonthlyMeans(series);
        return AnnualOfMonths(monthly.first, monthly.values);
    }
    // A monthly series in date order, as the store reads it; the first value of a month counts.
    StoredDayCalendar calendar;
    int first = 0;
    std::vector<double> months;
    for (const obPoint& point : series)
    {
        const LocalDate date = calendar.date(point.x);
        const int month = date.year * 12 + date.monthIndex;
        if (months.empty())
            first = month;
        // Months are stored by their distance from `first`, so an earlier month needs missing
        // entries put in front. Going from 24000 back to 23998 inserts two, and the values already
        // stored keep their months.
        if (month < first)
        {
            // Out of order: start the run earlier.
            months.insert(months.begin(), first - month, kMissing);
            first = month;
        }
        const std::size_t index = static_cast<std::size_t>(month - first);
        if (index >= months.size())
            months.resize(index + 1, kMissing);
        // Only a missing slot is filled, so a later duplicate of a month is ignored unless the
        // earlier value was NaN.
        if (std::isnan(months[index]))
            months[index] = point.y;
    }
    return AnnualOfMonths(first, months);
}

void StripesModel::Add(StripeBand band)
{
    if (!band.annual.empty())
    {
        // YearCount() is 0 until a band with annual means has been added, so the initial 0 and -1
        // never enter the minimum and maximum. A band without means is still stored, but leaves
        // the range alone.
        if (YearCount() == 0)
        {
            firstYear = band.firstYear;
            lastYear = band.LastYear();
        }
        else
        {
            firstYear = std::min(firstYear, band.firstYear);
            lastYear = std::max(lastYear, band.LastYear());
        }
    }
    bands.push_back(std::move(band));
}

std::string StripesTable(const StripesModel& model)
{
    std::string table = "name,year,annual mean,anomaly,colour\r\n";
    // Rows cover each band's own years rather than the model's common range, so a band without
    // annual means adds none.
    for (const StripeBand& band : model.bands)
        for (int year = band.firstYear; year <= band.LastYear(); ++year)
        {
            char colour[16];
            // The six-digit padding keeps leading zeros: 0x08306b is written as #08306b.
            std::snprintf(colour, sizeof colour, "#%06x", StripeColour(band.Anomaly(year), band.deviation));
            table += Quoted(band.name) + "," + std::to_string(year) + "," + Number(band.Annual(year)) + "," +
                     Number(band.Anomaly(year)) + "," + colour + "\r\n";
        }
    return table;
}
