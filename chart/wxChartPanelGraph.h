#pragma once

#include "wxChartPanel.h"

#include <cstdint>

class obTimeSeries;
class XYClimateDataSet;

/// The options of the chart, set by the options panel before it asks for a rebuild.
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

/// The chart view: draws the registry's series over calendar time and copies the chart to
/// the clipboard as a bitmap or as a table.
class wxChartPanelGraph : public wxChartPanel
{
public:
    wxChartPanelGraph(wxWindow* parent, wxWindowID id);
    ~wxChartPanelGraph() override;

    /// Replaces the chart by one made from the registry's current series and the options.
    void RebuildChart();
    /// Puts the back buffer on the clipboard as a bitmap.
    void CopyBitmapToClipboard();
    /// Puts every point of every registry series on the clipboard as a tab-separated table.
    void CopyTableToClipboard();
    /// Adds the points of `series` inside the date limits as a new serie, breaking its line
    /// across gaps wider than the series' own largest joined gap. A series without such
    /// points adds nothing.
    void AddSeriesToDataset(const obTimeSeries& series, XYClimateDataSet& dataset);

    std::int32_t serieCount = 0;
    double valueMin = 1e32;
    double valueMax = -1e32;
    ChartSettings chartSettings;
};
