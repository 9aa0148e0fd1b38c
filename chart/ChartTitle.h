#pragma once

#include <wx/string.h>

/// The maker's web address, shown in every chart's title.
inline constexpr const char* kMakerWebAddress = "https://tundravik.example";

/// The title of every chart: the program's name and where it comes from.
inline wxString ChartTitle()
{
    return wxString("Tundravik - ") + kMakerWebAddress;
}
