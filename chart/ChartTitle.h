#pragma once

#include <string>
#include <wx/string.h>

/// The maker's web address, shown in every chart's title and in the About box.
inline constexpr const char* kMakerWebAddress = "https://www.varnholt.example";

/// The title of every chart: the program's name and where it comes from.
inline wxString ChartTitle()
{
    return wxString("Tundravik - ") + kMakerWebAddress;
}

/// The title a chart is drawn with: the one set in the chart options (UTF-8), else the
/// program's own.
inline wxString ChartTitle(const std::string& chosen)
{
    return chosen.empty() ? ChartTitle() : wxString::FromUTF8(chosen);
}
