#pragma once

// The stations of the open database as the map shows them, and the values their dots are
// coloured by.

#include "MapLayout.h"

#include <string>
#include <vector>

class sqlDatabase;
struct MapScene;

/// The stations of `db` with a position, in station number order, with their first and last
/// year of values and which tables they have; `withoutPosition` counts the others.
std::vector<MapStation> LoadMapStations(sqlDatabase* db, int& withoutPosition);

/// What `--colour-by` and the window's "Colour by" name: nothing, the length of record, or
/// an entry of each station given by its key without the station, such as
/// "MONTHLY_TEMPERATURE-|-TAM-|-ANNUAL-|-TREND" (the trend of annual means, in °C/decade).
struct ColourChoice
{
    enum class Kind
    {
        None,
        RecordLength,
        Entry,
    };
    Kind kind = Kind::None;
    std::string entryKind;  ///< of the entry: "MONTHLY_TEMPERATURE" or "DAILY_TEMPERATURE"
    std::string component;  ///< of the entry, such as "TAM"
    std::string ending;     ///< what follows the station in the entry's key, such as "-|-TREND"

    /// "none", "length" or "KIND-|-COMPONENT[-|-...]"; false for anything else.
    static bool Parse(const std::string& text, ColourChoice& choice);
    /// The key of this entry for `station` (stored bytes).
    std::string KeyFor(const std::string& station) const;
};

/// Sets the scene's colouring, the stations' values and the legend's title for `choice`.
/// A station's value of an entry is its trend in °C per decade for a trend, else the mean of
/// the entry's values; stations without the entry's values get none.
void ApplyColouring(sqlDatabase* db, const ColourChoice& choice, MapScene& scene);
