/*
 * Finds, reads and queries the text file of land outlines. BaseMapPath chooses a path, LoadBaseMap
 * opens it and puts the path in front of any error, and ReadBaseMap does the parsing: a signature
 * line, then "ring" headers, each followed by exactly as many point lines as it announces. Errors
 * inside the parser leave through Fail, so a caller gets either the whole map or no rings at all.
 * RingContains works on the finished rings and needs no projection.
 */
#include "BaseMap.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

const char* const kBaseMapSignature = "# Tundravik base map 1";

namespace
{

constexpr long kMostPoints = 10000000; // far above any real file; guards the reserve

// Answers false so that the parser can return its result directly, after dropping the rings read
// so far.
bool Fail(BaseMap& map, std::string& error, long line, const std::string& reason)
{
    map.rings.clear();
    error = "line " + std::to_string(line) + ": " + reason;
    return false;
}

bool Readable(const std::string& path)
{
    return !path.empty() && access(path.c_str(), R_OK) == 0;
}

std::string ProgramFolder()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::string();
    // readlink writes no terminating zero, so the length it returns sets the end of the string.
    std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.find_last_of('/'));
}

/// The next number of a line after blanks, as a stream reads it, but without making a stream for
/// each of the file's many thousand points.
bool NextNumber(const char*& at, const char* end, double& value)
{
    // from_chars, unlike a stream, skips no blanks and takes no plus sign, so both are stepped
    // over first.
    while (at < end && std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    if (at < end && *at == '+')
        ++at;
    const auto [next, problem] = std::from_chars(at, end, value);
    // Left where the number ended, so a second call on the same line reads the next one.
    at = next;
    return problem == std::errc();
}

} // namespace

bool LooksLikeBaseMap(const std::string& head)
{
    // A head shorter than the signature compares unequal, and whatever follows the signature is
    // not looked at.
    return head.compare(0, std::string(kBaseMapSignature).size(), kBaseMapSignature) == 0;
}

bool ReadBaseMap(std::istream& in, BaseMap& map, std::string& error)
{
    map.rings.clear();
    std::string text;
    long line = 0;
    if (!std::getline(in, text) || !LooksLikeBaseMap(text))
        return Fail(map, error, 1, "not a Tundravik base map");
    ++line;
    while (std::getline(in, text))
    {
        ++line;
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream words(text);
        std::string keyword, layer, country;
        long count = 0;
        if (!(words >> keyword >> layer >> country >> count) || keyword != "ring")
            return Fail(map, error, line, "expected \"ring LAYER COUNTRY POINTS\"");
        if (layer != "norway" && layer != "neighbour")
            return Fail(map, error, line, "unknown layer " + layer);
        // The count comes from the file, so it is checked before it sizes the two reserves.
        if (count < 3 || count > kMostPoints)
            return Fail(map, error, line, "a ring needs at least 3 points");
        BaseRing ring;
        ring.layer = layer == "norway" ? BaseLayer::Norway : BaseLayer::Neighbour;
        ring.country = country;
        ring.longitudes.reserve(static_cast<std::size_t>(count));
        ring.latitudes.reserve(static_cast<std::size_t>(count));
        // Blank lines and "#" lines are skipped only between rings; within one they fail as
        // points.
        for (long i = 0; i < count; ++i)
        {
            ++line;
            double longitude = 0.0, latitude = 0.0;
            if (!std::getline(in, text))
                return Fail(map, error, line, "the file ends inside a ring");
            const char* at = text.data();
            const char* end = at + text.size();
            // The file gives longitude first, while IsKnownPosition takes latitude first.
            if (!NextNumber(at, end, longitude) || !NextNumber(at, end, latitude) ||
                !IsKnownPosition(latitude, longitude))
                return Fail(map, error, line, "expected \"LONGITUDE LATITUDE\" in degrees");
            ring.longitudes.push_back(longitude);
            ring.latitudes.push_back(latitude);
        }
        map.rings.push_back(std::move(ring));
    }
    return true;
}

bool LoadBaseMap(const std::string& path, BaseMap& map, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        // ReadBaseMap is not reached here, so the rings of an earlier map must be cleared
        // separately.
        map.rings.clear();
        error = path + ": cannot be read";
        return false;
    }
    if (ReadBaseMap(in, map, error))
        return true;
    error = path + ": " + error;
    return false;
}

std::string BaseMapPath()
{
    // A path from the environment is returned without a test, so a wrong one shows up as an error
    // from LoadBaseMap and not as a different map. An empty value counts as unset.
    if (const char* given = std::getenv("TUNDRAVIK_BASEMAP"); given && *given)
        return given;
    const std::string installed = ProgramFolder() + "/../share/tundravik/basemap.txt";
    if (Readable(installed))
        return installed;
#ifdef TUNDRAVIK_SOURCE_BASEMAP
    if (Readable(TUNDRAVIK_SOURCE_BASEMAP))
        return TUNDRAVIK_SOURCE_BASEMAP;
#endif
    // Not readable either, but it gives the error message a path to name.
    return installed;
}

bool RingContains(const BaseRing& ring, double latitude, double longitude)
{
    bool inside = false;
    const std::size_t n = ring.latitudes.size();
    // j trails i by one and starts at the last point, which closes the ring. An empty ring never
    // enters the loop.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const double yi = ring.latitudes[i], yj = ring.latitudes[j];
        const double xi = ring.longitudes[i], xj = ring.longitudes[j];
        // Counts the edges crossed east of the point. In a square from 0 to 10 degrees, the point
        // (5, 5) has edges at longitudes 0 and 10; only the second lies east, so one flip means
        // inside. The unequal sides in the first test also rule out level edges, for which yj - yi
        // would be zero.
        if ((yi > latitude) != (yj > latitude) && longitude < (xj - xi) * (latitude - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}
