#pragma once

#include "NumberAxis.h"

#include <wx/string.h>

/// The chart's time axis: its values are Julian day numbers, its labels local dates.
class JulianDateAxis : public NumberAxis
{
public:
    explicit JulianDateAxis(AxisLocation location);
    ~JulianDateAxis() override;

    /// The strftime format of the labels, "%Y-%m-%d" until set.
    void SetDateFormat(const wxString& format);
    const wxString& GetDateFormat() const { return dateFormat_; }

    void GetLabel(std::size_t step, wxString& label) const override;

protected:
    /// Starts of whole years, months or days (as the span needs) inside the bounds.
    std::vector<double> RoundValues() const override;

private:
    wxString dateFormat_;
};
