#pragma once

// The map written to a file (PNG, SVG, PDF) by the same drawing as the window, and the
// exporter's `--view map`.

#include <ostream>
#include <string>
#include <vector>

struct MapScene;
class MapViewport;

enum class MapFileFormat
{
    Png,
    Svg,
    Pdf,
};

/// Draws `scene` at the viewport's size into `path`, through a temporary file so that a
/// failure leaves nothing behind. False, with a line naming the file and reason, on failure.
bool WriteMapImage(const MapScene& scene, const MapViewport& viewport, MapFileFormat format, const std::string& path,
                   std::string& error);

/// True when the exporter's arguments ask for the map (`--view map`).
bool AsksForMap(const std::vector<std::string>& arguments);

/// tundravik-export DB.clo --view map [--colour-by WHAT] (--png|--svg|--pdf) FILE [--size WxH].
/// Returns the exit status: 0 done, 1 failed (a line on `err`), 2 wrong arguments.
int RunMapExport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
