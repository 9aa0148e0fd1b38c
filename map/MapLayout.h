#pragma once

// Where things go on the map: the plane of the projection, with Svalbard moved into an inset
// in the sea west of northern Norway, and the window onto that plane that zoom and pan move.

#include "MapProjection.h"

#include <cstdint>
#include <string>
#include <vector>

/// Positions north of this latitude (Bjørnøya, Svalbard) are drawn in the inset.
constexpr double kInsetLatitude = 73.5;

/// A rectangle of the plane of the layout, in metres.
struct MapBox
{
    double west = 0.0;
    double south = 0.0;
    double east = 0.0;
    double north = 0.0;

    bool Contains(const MapPoint& point) const
    {
        return point.x >= west && point.x <= east && point.y >= south && point.y <= north;
    }
};

/// The inset's frame on the plane of the layout.
MapBox InsetFrame();
/// Everything the map shows by default: mainland Norway and the inset.
MapBox WholeMap();

/// The place on the layout's plane of the position, in the inset north of kInsetLatitude.
MapPoint PlaceOf(double latitude, double longitude);

/// The window onto the layout's plane: which point is at the centre and how many metres a
/// pixel stands for. Screen y grows downwards.
class MapViewport
{
public:
    MapViewport() = default;
    MapViewport(double width, double height) { ShowAll(width, height); }

    /// Fits WholeMap() into `width` x `height` pixels.
    void ShowAll(double width, double height);
    /// Keeps the centre and the scale for a new size of the window.
    void Resize(double width, double height);
    /// Zooms by `factor` (above 1 nearer) keeping the point under (px, py) in place.
    void ZoomAround(double factor, double px, double py);
    /// Moves the map by (dx, dy) pixels with the pointer.
    void PanBy(double dx, double dy);

    MapPoint ToScreen(const MapPoint& place) const;
    MapPoint ToPlane(double px, double py) const;

    double Width() const { return width_; }
    double Height() const { return height_; }
    double MetresPerPixel() const { return metresPerPixel_; }

private:
    double width_ = 1.0;
    double height_ = 1.0;
    MapPoint centre_;
    double metresPerPixel_ = 1000.0;
};

/// One station as the map shows it.
struct MapStation
{
    std::int32_t stno = 0;
    std::string name;   ///< stored bytes
    std::string county; ///< stored bytes
    double latitude = 0.0;
    double longitude = 0.0;
    MapPoint place;     ///< PlaceOf(latitude, longitude)
    int firstYear = 0;  ///< 0 when the station has no values
    int lastYear = 0;
    bool daily = false;   ///< has a daily table
    bool monthly = false; ///< has a monthly table
    double value = 0.0;   ///< what the dots are coloured by
    bool hasValue = false;
};

/// The index of the station whose dot is nearest to (px, py) and within `radius` pixels of
/// it, or -1. Among dots equally near, the one drawn last (on top) wins.
int StationAt(const std::vector<MapStation>& stations, const MapViewport& viewport, double px, double py,
              double radius);

/// The indices of the stations whose dots' centres lie in the box spanned by two corners
/// (in pixels, in any order), in station order.
std::vector<int> StationsInBox(const std::vector<MapStation>& stations, const MapViewport& viewport, double x0,
                               double y0, double x1, double y1);
