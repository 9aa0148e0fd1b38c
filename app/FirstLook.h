#pragma once

#include <string>

/// What the chart area says while it has nothing to draw: the next step for someone who has
/// just started. Empty once a series is on the chart.
std::string FirstLookHint(bool databaseOpen, bool hasStations, bool hasSeries);
