/*
 * Converts between positions on earth, the layout's plane in metres and the pixels of a viewport.
 * PlaceOf projects a position and moves the far north into the inset; MapViewport then maps the
 * plane to the screen through its centre and its metres per pixel. StationAt and StationsInBox
 * compare in screen pixels, so that picking stays the same at every zoom.
 */
#include "MapLayout.h"

#include <algorithm>
#include <cmath>

namespace
{

// Svalbard (Bjørnøya to Kvitøya) is drawn at half scale with its south-west corner here, in
// the Norwegian Sea, where no land of the mainland map lies.
constexpr double kInsetScale = 0.5;
const MapBox kSvalbard{330000.0, 8220000.0, 880000.0, 8990000.0};
const MapPoint kInsetCorner{-60000.0, 7530000.0};
const MapBox kMainland{-90000.0, 6430000.0, 1130000.0, 7970000.0};

} // namespace

// Svalbard's box is 550 by 770 km, so at half scale the frame reaches from -60000 to 215000 east
// and from 7530000 to 7915000 north.
MapBox InsetFrame()
{
    return MapBox{kInsetCorner.x, kInsetCorner.y,
                  kInsetCorner.x + (kSvalbard.east - kSvalbard.west) * kInsetScale,
                  kInsetCorner.y + (kSvalbard.north - kSvalbard.south) * kInsetScale};
}

MapBox WholeMap()
{
    const MapBox inset = InsetFrame();
    return MapBox{std::min(kMainland.west, inset.west), std::min(kMainland.south, inset.south),
                  std::max(kMainland.east, inset.east), std::max(kMainland.north, inset.north)};
}

// A latitude of exactly 73.5 already goes to the inset. There an easting of 880000 lands at -60000
// + 550000 * 0.5 = 215000, the frame's east edge.
MapPoint PlaceOf(double latitude, double longitude)
{
    const MapPoint projected = ProjectUtm33(latitude, longitude);
    if (latitude < kInsetLatitude)
        return projected;
    return MapPoint{kInsetCorner.x + (projected.x - kSvalbard.west) * kInsetScale,
                    kInsetCorner.y + (projected.y - kSvalbard.south) * kInsetScale};
}

void MapViewport::ShowAll(double width, double height)
{
    width_ = std::max(1.0, width);
    height_ = std::max(1.0, height);
    const MapBox all = WholeMap();
    centre_ = MapPoint{(all.west + all.east) / 2.0, (all.south + all.north) / 2.0};
    // The larger ratio wins, so that both directions fit: 1220 by 1540 km in 800x900 pixels gives
    // 1525 and 1711 metres a pixel, and 1711 is used.
    metresPerPixel_ = std::max((all.east - all.west) / width_, (all.north - all.south) / height_);
}

void MapViewport::Resize(double width, double height)
{
    width_ = std::max(1.0, width);
    height_ = std::max(1.0, height);
}

void MapViewport::ZoomAround(double factor, double px, double py)
{
    // Written as a negation so that NaN is refused as well as zero and negative factors.
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    // Between a whole continent and a few metres a pixel.
    const double target = std::clamp(metresPerPixel_ / factor, 5.0, 50000.0);
    // The same pixel is looked up before and after the change of scale, and the centre moves by
    // the difference. For a pixel 100 right of the centre, going from 1000 to 500 metres a pixel
    // moves the centre 50 km east.
    const MapPoint fixed = ToPlane(px, py);
    metresPerPixel_ = target;
    const MapPoint moved = ToPlane(px, py);
    centre_.x += fixed.x - moved.x;
    centre_.y += fixed.y - moved.y;
}

// The centre moves against the pointer: dragging right moves it west, and dragging down moves it
// north, since screen y grows downwards.
void MapViewport::PanBy(double dx, double dy)
{
    centre_.x -= dx * metresPerPixel_;
    centre_.y += dy * metresPerPixel_;
}

MapPoint MapViewport::ToScreen(const MapPoint& place) const
{
    return MapPoint{width_ / 2.0 + (place.x - centre_.x) / metresPerPixel_,
                    height_ / 2.0 - (place.y - centre_.y) / metresPerPixel_};
}

MapPoint MapViewport::ToPlane(double px, double py) const
{
    return MapPoint{centre_.x + (px - width_ / 2.0) * metresPerPixel_,
                    centre_.y - (py - height_ / 2.0) * metresPerPixel_};
}

int StationAt(const std::vector<MapStation>& stations, const MapViewport& viewport, double px, double py,
              double radius)
{
    int best = -1;
    // Distances are compared squared, which spares the root. The test below lets equality through,
    // so a dot exactly at `radius` counts and a later dot at the same distance replaces an earlier
    // one.
    double bestDistance = radius * radius;
    for (std::size_t i = 0; i < stations.size(); ++i)
    {
        const MapPoint at = viewport.ToScreen(stations[i].place);
        const double dx = at.x - px;
        const double dy = at.y - py;
        const double distance = dx * dx + dy * dy;
        if (distance <= bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

std::vector<int> StationsInBox(const std::vector<MapStation>& stations, const MapViewport& viewport, double x0,
                               double y0, double x1, double y1)
{
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    std::vector<int> inside;
    for (std::size_t i = 0; i < stations.size(); ++i)
    {
        const MapPoint at = viewport.ToScreen(stations[i].place);
        if (at.x >= left && at.x <= right && at.y >= top && at.y <= bottom)
            inside.push_back(static_cast<int>(i));
    }
    return inside;
}
