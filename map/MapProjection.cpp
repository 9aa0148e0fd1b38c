/*
 * Turns latitude and longitude into metres on a flat map. Project derives the series coefficients
 * from the ellipsoid, has Unscaled map the point relative to the equator and the central meridian,
 * and then applies scale and offsets. Nothing is kept between calls except the constant zone 33
 * parameters, and IsKnownPosition is a separate test that callers make beforehand.
 */
#include "MapProjection.h"

#include <cmath>

namespace
{

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

/// Northing of `latitude` on the central meridian, before scale and offsets, for `projection`.
struct Series
{
    double rectifyingRadius = 0.0; ///< A, the radius of the rectifying sphere
    double alpha[5] = {};          ///< Krüger's coefficients alpha_1..alpha_4 (index 0 unused)
    double eccentricity = 0.0;
};

Series SeriesOf(const TransverseMercator& projection)
{
    // f is the flattening and n the third flattening in which the series is written. For the
    // default ellipsoid f is about 0.0033528 and n about 0.0016792, so alpha_1 comes to about
    // 0.000838 and each further coefficient is far smaller.
    const double f = 1.0 / projection.inverseFlattening;
    const double n = f / (2.0 - f);
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n3 * n;
    Series series;
    series.rectifyingRadius = projection.semiMajorAxis / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0);
    series.alpha[1] = n / 2.0 - 2.0 * n2 / 3.0 + 5.0 * n3 / 16.0 + 41.0 * n4 / 180.0;
    series.alpha[2] = 13.0 * n2 / 48.0 - 3.0 * n3 / 5.0 + 557.0 * n4 / 1440.0;
    series.alpha[3] = 61.0 * n3 / 240.0 - 103.0 * n4 / 140.0;
    series.alpha[4] = 49561.0 * n4 / 161280.0;
    series.eccentricity = std::sqrt(f * (2.0 - f));
    return series;
}

/// x (east) and y (north) on the unit-scaled plane, relative to the equator and the meridian.
MapPoint Unscaled(const Series& series, double latitude, double longitude)
{
    const double phi = Radians(latitude);
    const double lambda = Radians(longitude);
    const double e = series.eccentricity;
    // Conformal latitude, through its tangent.
    const double sinPhi = std::sin(phi);
    // On a sphere e is 0 and t is simply tan(phi). At a pole t becomes infinite, yet atan2 and the
    // division below still give finite results.
    const double t = std::sinh(std::atanh(sinPhi) - e * std::atanh(e * sinPhi));
    const double xiPrime = std::atan2(t, std::cos(lambda));
    const double etaPrime = std::atanh(std::sin(lambda) / std::sqrt(1.0 + t * t));
    double xi = xiPrime;
    double eta = etaPrime;
    for (int j = 1; j <= 4; ++j)
    {
        // Both sums use the primed angles, not the running xi and eta, so every term corrects the
        // same starting point.
        xi += series.alpha[j] * std::sin(2.0 * j * xiPrime) * std::cosh(2.0 * j * etaPrime);
        eta += series.alpha[j] * std::cos(2.0 * j * xiPrime) * std::sinh(2.0 * j * etaPrime);
    }
    return MapPoint{series.rectifyingRadius * eta, series.rectifyingRadius * xi};
}

} // namespace

MapPoint Project(const TransverseMercator& projection, double latitude, double longitude)
{
    const Series series = SeriesOf(projection);
    // The difference needs no wrapping, because only its sine and cosine are used: -190 degrees
    // acts as 170.
    const MapPoint plane = Unscaled(series, latitude, longitude - projection.centralMeridian);
    const double originNorthing =
        projection.originLatitude != 0.0 ? Unscaled(series, projection.originLatitude, 0.0).y : 0.0;
    return MapPoint{projection.falseEasting + projection.scale * plane.x,
                    projection.falseNorthing + projection.scale * (plane.y - originNorthing)};
}

MapPoint ProjectUtm33(double latitude, double longitude)
{
    static const TransverseMercator utm33 = TransverseMercator::Utm33();
    return Project(utm33, latitude, longitude);
}

bool IsKnownPosition(double latitude, double longitude)
{
    // This must come first: NaN compares false with everything and would slip through the range
    // test below.
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
    if (std::fabs(latitude) > 90.0 || std::fabs(longitude) > 180.0)
        return false;
    return !(latitude == 0.0 && longitude == 0.0);
}
