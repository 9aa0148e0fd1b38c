#pragma once

// Geographic positions onto the plane of the map: a transverse Mercator projection after
// Krüger's series (as refined by Karney, 2011), accurate to well under a millimetre within a
// few degrees of the central meridian and to centimetres 20 degrees off it.

/// A point of the map's plane in metres: x grows east, y north.
struct MapPoint
{
    double x = 0.0;
    double y = 0.0;
};

/// The parameters of one transverse Mercator projection.
struct TransverseMercator
{
    double semiMajorAxis = 6378137.0;          ///< metres
    double inverseFlattening = 298.257222101;  ///< GRS80 (ETRS89); WGS84 differs by 0.1 mm here
    double centralMeridian = 15.0;             ///< degrees east
    double originLatitude = 0.0;               ///< degrees north
    double scale = 0.9996;                     ///< on the central meridian
    double falseEasting = 500000.0;            ///< metres
    double falseNorthing = 0.0;                ///< metres

    /// UTM zone 33 north on ETRS89 / WGS84: the plane of Norway's maps.
    static TransverseMercator Utm33() { return TransverseMercator(); }
};

/// Easting (x) and northing (y) of the point at `latitude`, `longitude` in degrees.
MapPoint Project(const TransverseMercator& projection, double latitude, double longitude);

/// The same in UTM zone 33.
MapPoint ProjectUtm33(double latitude, double longitude);

/// True for a stored position that can be a place on the map: finite, latitude within
/// [-90, 90], longitude within [-180, 180], and not the 0/0 an unknown position is stored as.
bool IsKnownPosition(double latitude, double longitude);
