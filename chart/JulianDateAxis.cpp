/*
 * Labels day numbers as dates and puts round ticks on calendar starts. The span and label count
 * choose a step of years, months or days; candidates are then walked upwards from the lower
 * bound's date, rounded down for years and months, and filtered against the bounds.
 */
#include "JulianDateAxis.h"

#include "JulianDay.h"

#include "AxisScale.h"

#include <algorithm>

JulianDateAxis::JulianDateAxis(AxisLocation location) : NumberAxis(location), dateFormat_("%Y-%m-%d") {}

JulianDateAxis::~JulianDateAxis() = default;

void JulianDateAxis::SetDateFormat(const wxString& format)
{
    dateFormat_ = format;
    FireAxisChanged();
}

void JulianDateAxis::GetLabel(std::size_t step, wxString& label) const
{
    label = wxString::FromUTF8(FormatStoredDay(GetValue(step), dateFormat_.utf8_string()));
}

std::vector<double> JulianDateAxis::RoundValues() const
{
    std::vector<double> values;
    const double min = GetMinValue(), max = GetMaxValue();
    if (!(max > min))
        return values;
    const plot::CalendarStep step = plot::NiceCalendarStep(max - min, GetLabelCount());
    const std::tm start = LocalTimeOfStoredDay(min);
    int year = start.tm_year + 1900, month = start.tm_mon + 1, day = start.tm_mday;
    const std::size_t most = std::max<std::size_t>(2, GetLabelCount()) + 2;
    // A start below min is skipped but still returns true, so the walk goes on; passing max or
    // collecting too many ends it.
    auto add = [&](int y, int m, int d)
    {
        const double at = JulianDayOfLocalDate(y, m, d);
        if (at >= min && at <= max)
            values.push_back(at);
        return at <= max && values.size() <= most;
    };
    switch (step.unit)
    {
    case plot::CalendarStep::Years:
        // The double remainder rounds down for negative years too: with step 5, 2007 gives 2005
        // and -3 gives -5.
        for (int y = year - ((year % step.count) + step.count) % step.count;; y += step.count)
            if (!add(y, 1, 1))
                break;
        break;
    case plot::CalendarStep::Months:
        // Months are counted from year 0: May 2007 with step 3 is 24088, rounded down to 24087,
        // April 2007.
        for (int m = (year * 12 + month - 1) / step.count * step.count;; m += step.count)
            if (!add(m / 12, m % 12 + 1, 1))
                break;
        break;
    case plot::CalendarStep::Days:
        // Whole days from the first one inside the bounds, every step.count of them.
        for (double at = JulianDayOfLocalDate(year, month, day);; at += step.count)
        {
            const std::tm local = LocalTimeOfStoredDay(at + 0.5);
            if (!add(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday))
                break;
        }
        break;
    }
    // With 9 labels the walk can gather 12 values; the latest are dropped until 9 remain.
    while (values.size() > std::max<std::size_t>(2, GetLabelCount()))
        values.pop_back();
    return values;
}
