#pragma once

#include "ChartBuilder.h"
#include "ChartSettings.h"
#include "wxChartPanel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class obTimeSeries;
class XYClimateDataSet;

/// The chart view: draws the registry's series over calendar time and copies the chart to
/// the clipboard as a bitmap or as a table.
class wxChartPanelGraph : public wxChartPanel
{
public:
    wxChartPanelGraph(wxWindow* parent, wxWindowID id);
    ~wxChartPanelGraph() override;

    /// Replaces the chart by one made from the registry's current series and the options
    /// (BuildChart), leaving out the hidden series' lines.
    void RebuildChart();

    /// Hidden series stay in the registry and in the legend, greyed, but out of the lines
    /// and the table export. Keyed by the registry entry's key (obTimeSeries::key); set
    /// with SetHidden, which rebuilds the chart.
    bool IsHidden(const std::string& key) const { return hiddenKeys_.count(key) > 0; }
    void SetHidden(const std::string& key, bool hidden);
    const HiddenKeys& GetHiddenKeys() const { return hiddenKeys_; }

    /// The value window zoomed to with Ctrl and the wheel; unset, the value limits and the
    /// data decide. Cleared by Home.
    const ValueWindow& GetValueWindow() const { return valueWindow_; }
    void SetValueWindow(const ValueWindow& window);

    /// The registry's series in order, as the chart and the exports take them.
    static std::vector<const obTimeSeries*> RegistrySeries();
    /// The registry's series that are not hidden, in order.
    std::vector<const obTimeSeries*> ShownSeries() const;
    /// The key of every serie of the current chart's dataset, by serie index.
    const std::vector<std::string>& GetSerieKeys() const { return serieKeys_; }

    /// Called after the visible time window (the date limits of chartSettings) or the
    /// hidden series changed from inside the view, so that the options follow.
    std::function<void()> onViewChanged;
    /// Puts the back buffer on the clipboard as a bitmap.
    void CopyBitmapToClipboard();
    /// Puts every point of every shown registry series on the clipboard as a tab-separated table.
    void CopyTableToClipboard();
    /// Adds the points of `series` inside the date limits as a new serie, breaking its line
    /// across gaps wider than the series' own largest joined gap. A series without such
    /// points adds nothing.
    void AddSeriesToDataset(const obTimeSeries& series, XYClimateDataSet& dataset);

    std::int32_t serieCount = 0;
    double valueMin = 1e32;
    double valueMax = -1e32;
    ChartSettings chartSettings;

private:
    HiddenKeys hiddenKeys_;
    ValueWindow valueWindow_;
    std::vector<std::string> serieKeys_;
};
