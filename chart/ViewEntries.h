#pragma once

// The registry's entries as the stripes and years views take them: plain daily or monthly
// values of a station, each with the readable name the processing page shows.

#include <string>
#include <vector>

class DataSources;
class obTimeSeries;

struct ViewEntry
{
    const obTimeSeries* series = nullptr;
    bool daily = false;
    std::string key;
    std::string name; ///< readable name, UTF-8
};

/// The plain entries (no summary, no running average) whose series were computed, in key order.
std::vector<ViewEntry> PlainEntries(const DataSources& registry);

/// The name the legend, the statistics and the readout show for `series`: the readable name of
/// its registry entry (as on the processing page), or its own name when it has no entry key.
/// Stored bytes, as the names are.
std::string ShownName(const obTimeSeries& series);
