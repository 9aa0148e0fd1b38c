#pragma once

// The whole chart made from plain inputs, without a window: the view shows what it makes, and
// anything else that draws a chart (a file export at another size) calls BuildChart with the
// same inputs and draws the result into its own wxGraphicsContext with Chart::Draw.

#include "Chart.h"
#include "ChartSettings.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class XYClimateDataSet;
class obTimeSeries;
class wxColour;

/// Keys (obTimeSeries::key) of the series left out of the chart and the table.
using HiddenKeys = std::set<std::string>;

/// The colour of serie `index`: twelve well-separated colours, the first five blue, red, black,
/// green and cyan, then round again.
const wxColour& SerieColour(std::size_t index);

/// The time window a chart of `series` shows: the date limits where they cut into the data,
/// the data's own extent elsewhere. False when no shown series has a point.
bool VisibleTimeWindow(const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                       const HiddenKeys& hidden, double& low, double& high);

/// Fills a dataset serie by serie and keeps the extremes of what went in.
class ChartBuilder
{
public:
    explicit ChartBuilder(const ChartSettings& settings) : settings_(settings) {}

    /// Adds the points of `series` inside the date limits as a new serie, breaking its line
    /// across gaps wider than the series' largest joined gap and where the series itself
    /// marks a break. A series without such points adds nothing. A hidden series adds a serie
    /// without points, so that it keeps its legend entry and colour.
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
/// `serieKeys`, when given, receives the key of every serie of the chart's dataset.
std::unique_ptr<Chart> BuildChart(const std::vector<const obTimeSeries*>& series, const ChartSettings& settings,
                                  const HiddenKeys& hidden, const ValueWindow& valueWindow,
                                  std::vector<std::string>* serieKeys = nullptr);
