#pragma once

#include <string>
#include <vector>

class obTimeSeries;

/// The tab-separated table of `series` as stored bytes: per series the columns name-JD,
/// name-YYYY-MM-DD and name-Value, rows joined by point index, single spaces where a
/// series has no point left. Empty for no series.
std::string SeriesTableText(const std::vector<const obTimeSeries*>& series);
