#pragma once

// Draws the map (land, graticule, inset, stations, scale bar and legend) with cairo, the same
// for the window and for files.

#include "BaseMap.h"
#include "ColourScale.h"
#include "MapLayout.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

/// What the dots are coloured by.
enum class Colouring
{
    None,         ///< one colour
    RecordLength, ///< years from the first to the last value
    Value,        ///< a value of an entry of each station; hollow where it has none
};

/// One outline of the base map, placed on the layout's plane once.
struct PlacedRing
{
    BaseLayer layer = BaseLayer::Norway;
    bool inset = false; ///< drawn in the Svalbard inset
    std::vector<MapPoint> places;
    MapBox bounds;
};

/// Everything the map shows besides the window onto it.
struct MapScene
{
    std::vector<PlacedRing> land;
    std::vector<MapStation> stations;
    Colouring colouring = Colouring::None;
    ColourScale scale;
    std::string legendTitle; ///< UTF-8
    std::vector<int> selected; ///< station indices
    int hover = -1;            ///< station index under the pointer, -1 for none

    /// Places the rings of `base` on the layout's plane (Svalbard's into the inset).
    void SetBaseMap(const BaseMap& base);
    /// Sets the scale for the colouring from the stations' values.
    void UpdateScale();
    /// The value a station is coloured by under the current colouring, if it has one.
    bool ColourValue(const MapStation& station, double& value) const;
};

/// Radius of a station's dot in pixels.
constexpr double kDotRadius = 4.5;

/// A text of the map as a vector file keeps it, in the units of the target (after `cr`'s own
/// scale): where its baseline starts, its font size and the width it took.
struct MapText
{
    std::string text; ///< UTF-8
    double x = 0;
    double y = 0;
    double size = 0;
    double width = 0;
    Rgb colour;
    double alpha = 1.0;
};

/// From now on, the map's texts drawn onto `cr` are gathered into `texts` instead of drawn,
/// so that a vector file can keep them as text rather than as the outlines of their letters.
void GatherTexts(cairo_t* cr, std::vector<MapText>* texts);

/// Draws `scene` as `viewport` shows it onto `cr`, whose unit is the viewport's pixel:
/// DrawBase and then DrawStations.
void DrawMap(cairo_t* cr, const MapScene& scene, const MapViewport& viewport);
/// What changes only with zoom and pan: sea, land, graticule and inset.
void DrawBase(cairo_t* cr, const MapScene& scene, const MapViewport& viewport);
/// What a hover or a pick changes: the dots, and the scale bar and legend over them.
void DrawStations(cairo_t* cr, const MapScene& scene, const MapViewport& viewport);

/// Draws a selection box spanned by two corners (in pixels).
void DrawSelectionBox(cairo_t* cr, double x0, double y0, double x1, double y1);

/// The length of the scale bar in kilometres for `metresPerPixel`: a round number that takes
/// about a sixth of `width` pixels.
double ScaleBarKilometres(double metresPerPixel, double width);
