#pragma once

#include <cstdint>

/// The options of the chart, set by the options panel before it asks for a rebuild. The date
/// limits are also the visible time window: zooming and panning set them.
struct ChartSettings
{
    ChartSettings();

    std::int32_t xLabelCount = 9;
    std::int32_t yLabelCount = 11;
    std::int32_t lineWidth = 1;
    double dateLow; // Julian day; the limit is on when above 0
    double dateHigh = -1.0;
    bool showDays = false; // date labels "%Y-%m-%d" instead of "%Y-%m"
    bool showSymbols = false;
    double valueLow = -1000000.0; // fixed lower bound of the value axis when above -1000000
    double valueHigh = -1000000.0;
};

/// A value window the user zoomed the value axis to; it overrides the value limits while
/// set, and Home clears it.
struct ValueWindow
{
    double low = 0;
    double high = 0;

    bool IsSet() const { return high > low; }
};
