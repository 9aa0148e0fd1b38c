#pragma once

#include <cstdint>
#include <string>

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
    /// The chart's title (UTF-8); empty for the program's own title.
    std::string title;
    /// The size of a chart exported "For print", in centimetres at 300 dpi.
    double printWidthCm = 16.0;
    double printHeightCm = 10.0;

    /// The longest title the options take.
    static constexpr unsigned kMaxTitleLength = 200;
    /// The range a print size is kept in (centimetres, both sides).
    static constexpr double kPrintMinCm = 2.0;
    static constexpr double kPrintMaxCm = 100.0;
    static bool IsPrintSize(double centimetres) { return centimetres >= kPrintMinCm && centimetres <= kPrintMaxCm; }
};

/// A value window the user zoomed the value axis to; it overrides the value limits while
/// set, and Home clears it.
struct ValueWindow
{
    double low = 0;
    double high = 0;

    bool IsSet() const { return high > low; }
};
