#pragma once

// The whole chart made from plain inputs, without a window: the view shows what it makes, and
// anything else that draws a chart (a file export at another size) calls BuildChart with the
// same inputs and draws the result into its own wxGraphicsContext with Chart::Draw.

#include "Chart.h"
#include "ChartSettings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class XYClimateDataSet;
class obTimeSeries;
class wxColour;
class wxPen;
class wxString;

/// Keys (obTimeSeries::key) of the series left out of the chart and the table.
using HiddenKeys = std::set<std::string>;

/// The colour of serie `index`: twelve well-separated colours, the first five blue, red, black,
/// green and cyan, then round again.
const wxColour& SerieColour(std::size_t index);

/// The part of an entry's key that names its station's values (kind-|-component-|-station):
/// what a running average, summary or trend was derived from. The whole key when it has no
/// more; a series without a key goes by its name.
std::string EntryBaseKey(const obTimeSeries& series);

/// Colours that belong to entries, not to their places in the list: an entry keeps its colour
/// while others come and go, and an entry derived from another (a running average, summary or
/// trend) takes a shade of its source's colour, a trend a dashed line too.
class EntryColours
{
public:
    /// Gives each new source among `series` the first palette colour that no current source
    /// has, and forgets the sources no longer there.
    void Follow(const std::vector<const obTimeSeries*>& series);
    /// The pen of `series`, `width` wide; grey for a source not followed.
    wxPen PenOf(const obTimeSeries& series, int width) const;

private:
    std::map<std::string, std::size_t> palette_; ///< source key to palette index
};

/// The time window a chart of `series` shows: the date limits where they cut into the data,
/// the data's own extent elsewhere. False when no shown series has a point.
bool VisibleTimeWindow(const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                       const HiddenKeys& hidden, double& low, double& high);

/// Why a chart of `series` draws no line, in words: no series, every one hidden, no values,
/// or none between the date limits.
wxString EmptyChartNote(const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                        const HiddenKeys& hidden);

/// Fills a dataset serie by serie and keeps the extremes of what went in.
class ChartBuilder
{
public:
    explicit ChartBuilder(const ChartSettings& settings) : settings_(settings) {}

    /// Adds the points of `series` inside the date limits, and the nearest one outside on
    /// either side (the line runs on to the window's edge and is clipped there), as a new
    /// serie, breaking its line across gaps wider than the series' largest joined gap and
    /// where the series itself marks a break. valueMin and valueMax take in the values inside
    /// the limits, also where a line crosses one. Every series adds a serie, so that it keeps
    /// its legend entry and colour; a hidden one adds one without points.
    void AddSeries(const obTimeSeries& series, XYClimateDataSet& dataset, bool hidden = false);

    std::int32_t serieCount = 0;
    /// Legend entries carry their series' unit (the series shown have more than one).
    bool unitsInLegend = false;
    double valueMin = 1e32;
    double valueMax = -1e32;

private:
    const ChartSettings& settings_;
};

/// The chart of `series` (in their order) with the options, leaving out the hidden ones'
/// lines, with the value axis spanning `valueWindow` when it is set. Null without series.
/// `serieKeys`, when given, receives the key of every serie of the chart's dataset. `colours`,
/// when given, follows the series and gives their colours; without it they take the palette
/// in their order.
std::unique_ptr<Chart> BuildChart(const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                                  const HiddenKeys& hidden, const ValueWindow& valueWindow,
                                  std::vector<std::string>* serieKeys = nullptr,
                                  EntryColours* colours = nullptr);
