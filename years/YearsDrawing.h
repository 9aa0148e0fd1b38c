#pragma once

// The years view as the window shows it and the exporter writes it: one drawing for both.

#include "ChartDC.h"
#include "YearsModel.h"

#include <optional>
#include <string>
#include <vector>
#include <wx/geometry.h>

/// What the picture shows besides every year in grey.
struct YearsLook
{
    std::vector<int> highlighted; ///< years drawn thick, each its own colour; empty: the latest
    bool records = false;         ///< each calendar day's highest and lowest value as dots
    std::size_t valueLabels = 11; ///< at most this many value labels
};

/// The highlighted years: those of `look` that have values, or the latest year.
std::vector<int> HighlightedYears(const YearsModel& model, const YearsLook& look);

/// Where the plot falls inside a picture and its value range.
struct YearsLayout
{
    wxRect2DDouble plot;
    double valueMin = 0;
    double valueMax = 1;
    std::vector<double> ticks;

    /// The x of the middle of a calendar slot.
    double SlotX(int slot) const { return plot.m_x + (slot + 0.5) * plot.m_width / kCalendarSlots; }
    /// The slot under `x`, clamped to the year.
    int SlotAt(double x) const;
    double ValueY(double value) const;
};

YearsLayout LayOutYears(ChartDC& dc, const wxRect2DDouble& rect, const YearsModel& model, const YearsLook& look);

void DrawYears(ChartDC& dc, const wxRect2DDouble& rect, const YearsModel& model, const YearsLook& look);

/// What the readout says at a point of the plot: the year whose value there is nearest,
/// the date and the value, and the normal's mean and band of that day. UTF-8; empty off the plot.
std::string YearsReadout(const YearsLayout& layout, const YearsModel& model, double x, double y);
