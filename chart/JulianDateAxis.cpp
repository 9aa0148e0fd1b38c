#include "JulianDateAxis.h"

#include "JulianDay.h"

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
