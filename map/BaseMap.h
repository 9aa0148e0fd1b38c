#pragma once

// The base map under the stations: land outlines of Norway and its neighbours, read from the
// small text file that tools/make-basemap.sh cuts from Natural Earth.

#include "MapProjection.h"

#include <istream>
#include <string>
#include <vector>

/// Whose land a ring outlines: Norway's is drawn full, the neighbours' in a lighter tone.
enum class BaseLayer
{
    Norway,
    Neighbour,
};

/// One closed outline (the last point joins the first).
struct BaseRing
{
    BaseLayer layer = BaseLayer::Norway;
    std::string country;            ///< ISO 3166 two-letter code, such as "NO"
    std::vector<double> longitudes; ///< degrees east
    std::vector<double> latitudes;  ///< degrees north
};

struct BaseMap
{
    std::vector<BaseRing> rings;
};

/// The first line of every base map file.
extern const char* const kBaseMapSignature;

/// True when `head`, the first bytes of a file, starts like a base map file.
bool LooksLikeBaseMap(const std::string& head);

/// Reads a base map; false, with a reason naming the line in `error`, for a file that is not
/// one or is cut short. `map` is left empty then.
bool ReadBaseMap(std::istream& in, BaseMap& map, std::string& error);
bool LoadBaseMap(const std::string& path, BaseMap& map, std::string& error);

/// Where the program finds its base map: $TUNDRAVIK_BASEMAP when set, else the installed
/// copy beside the program (../share/tundravik/basemap.txt), else the one of the source tree.
std::string BaseMapPath();

/// True when the point lies inside the ring (even-odd rule), in degrees.
bool RingContains(const BaseRing& ring, double latitude, double longitude);
