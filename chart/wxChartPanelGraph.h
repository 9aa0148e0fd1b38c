#pragma once

#include "ChartBuilder.h"
#include "ChartSettings.h"
#include "ZoomWindow.h"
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

    /// Exploring the chart. The time window is the date limits (whole local days); the
    /// value window is the view's own. Each step rebuilds the chart and calls onViewChanged.
    /// Wheel: zoom time around the pointer (with Ctrl the values); left drag: zoom to the
    /// box; middle drag or Shift and left drag: pan; double click or Home: everything;
    /// + and -: zoom around the middle; arrows: pan; a click on a legend entry hides or
    /// shows its serie.
    void ZoomTimeTo(const zoom::Span& window);
    void ZoomValuesTo(const zoom::Span& window);
    /// Zooms by `factor` (below 1 in) around the point `at` of the view, along the time
    /// axis or the value axis.
    void ZoomAt(const wxPoint& at, double factor, bool values);
    /// Pans by a share of the shown windows (0.1: a tenth to the later or higher side).
    void PanBy(double timeShare, double valueShare);
    /// Back to everything: both date limits off, no value window.
    void ShowEverything();
    /// The view of a database just opened or made: the whole data, with no date or value
    /// limits, no value window and nothing hidden; the other options stay. Rebuilds the chart
    /// without calling onViewChanged.
    void ResetView();
    /// The time and value windows the chart shows; false without a chart or when it draws no
    /// line (its plot says why in words instead of showing axes).
    bool ShownWindows(zoom::Span& time, zoom::Span& values) const;

    /// What the readout says for the pointer at `at`: the nearest point of the nearest shown
    /// serie (name, date, value with one decimal in its unit, and for a highest or lowest index
    /// value the day it happened), or the date and value under the pointer when no serie is
    /// near; empty outside the plot.
    wxString ReadoutAt(const wxPoint& at) const;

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

protected:
    void DrawOverlay(wxDC& dc) override;

private:
    enum class Drag
    {
        None,
        Box,
        Pan,
    };

    bool InDataArea(const wxPoint& at) const;
    void ViewChanged();
    void StartDrag(Drag drag, const wxPoint& at);
    void EndDrag(const wxPoint& at);
    void ShowReadout(const wxPoint& at);

    void OnMouseWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMiddleDown(wxMouseEvent& event);
    void OnMiddleUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnDoubleClick(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    Drag drag_ = Drag::None;
    wxPoint dragStart_, pointer_;
    zoom::Span dragTime_, dragValues_;
    bool pointerInside_ = false;
    wxString readout_;

    HiddenKeys hiddenKeys_;
    ValueWindow valueWindow_;
    EntryColours colours_;
    std::vector<std::string> serieKeys_;
};
