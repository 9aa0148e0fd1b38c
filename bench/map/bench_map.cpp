// The map at 1200 x 900 with the base map and 2,000 stations coloured by a value: a whole
// draw next to the lean way of drawing the same polygons and dots with cairo alone in the
// same run, and the hover lookup of the station under the pointer among the 2,000.
// Draws into an image in memory; needs no display.

#include "BaseMap.h"
#include "MapDrawing.h"
#include "MapLayout.h"

#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace
{

constexpr int kStations = 2000;
constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kDraws = 20;
constexpr int kLookups = 20000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

/// How someone who knows cairo draws filled outlines and coloured dots: every ring a path,
/// a layer filled and stroked at once, each dot a filled and stroked circle.
void DrawWithCairo(cairo_t* cr, const MapScene& scene, const MapViewport& viewport)
{
    cairo_set_source_rgb(cr, 0.85, 0.91, 0.95);
    cairo_paint(cr);
    for (BaseLayer layer : {BaseLayer::Neighbour, BaseLayer::Norway})
    {
        for (const PlacedRing& ring : scene.land)
        {
            if (ring.layer != layer)
                continue;
            for (std::size_t i = 0; i < ring.places.size(); ++i)
            {
                const MapPoint at = viewport.ToScreen(ring.places[i]);
                if (i == 0)
                    cairo_move_to(cr, at.x, at.y);
                else
                    cairo_line_to(cr, at.x, at.y);
            }
            cairo_close_path(cr);
        }
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.93);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 1.0);
    for (const MapStation& station : scene.stations)
    {
        const MapPoint at = viewport.ToScreen(station.place);
        cairo_new_sub_path(cr);
        cairo_arc(cr, at.x, at.y, kDotRadius, 0.0, 2.0 * M_PI);
        const Rgb colour = scene.scale.At(station.value);
        cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.15, 0.18, 0.2);
        cairo_stroke(cr);
    }
}

template <class Draw> double Median(Draw draw)
{
    std::vector<double> times;
    for (int i = 0; i < kDraws; ++i)
    {
        const Clock::time_point start = Clock::now();
        draw();
        times.push_back(Seconds(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    BaseMap base;
    std::string error;
    if (!LoadBaseMap(BaseMapPath(), base, error))
    {
        std::fprintf(stderr, "bench_map: %s\n", error.c_str());
        return 1;
    }
    MapScene scene;
    scene.SetBaseMap(base);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> latitude(58.0, 71.0), longitude(5.0, 30.0), value(-0.5, 0.8);
    for (int i = 0; i < kStations; ++i)
    {
        MapStation station;
        station.stno = i;
        station.latitude = latitude(random);
        station.longitude = longitude(random);
        station.place = PlaceOf(station.latitude, station.longitude);
        station.value = value(random);
        station.hasValue = i % 10 != 0;
        scene.stations.push_back(station);
    }
    scene.colouring = Colouring::Value;
    scene.legendTitle = "TAM trend (\u00b0C/decade)";
    scene.UpdateScale();
    const MapViewport viewport(kWidth, kHeight);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    // One draw each first, so that fonts and caches are warm for both.
    DrawMap(cr, scene, viewport);
    DrawWithCairo(cr, scene, viewport);
    const double ours = Median([&] { DrawMap(cr, scene, viewport); cairo_surface_flush(surface); });
    const double lean = Median([&] { DrawWithCairo(cr, scene, viewport); cairo_surface_flush(surface); });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    std::size_t points = 0;
    for (const PlacedRing& ring : scene.land)
        points += ring.places.size();
    std::printf("map %dx%d, %zu rings of %zu points, %d stations (median of %d draws)\n", kWidth, kHeight,
                scene.land.size(), points, kStations, kDraws);
    std::printf("  whole map:        %8.2f ms\n", ours * 1000.0);
    std::printf("  cairo alone:      %8.2f ms\n", lean * 1000.0);
    std::printf("  ratio:            %8.2f (target 2.0 or less)\n", ours / lean);

    std::uniform_real_distribution<double> x(0.0, kWidth), y(0.0, kHeight);
    std::vector<std::pair<double, double>> pointers;
    for (int i = 0; i < kLookups; ++i)
        pointers.emplace_back(x(random), y(random));
    int found = 0;
    const Clock::time_point start = Clock::now();
    for (const auto& [px, py] : pointers)
        found += StationAt(scene.stations, viewport, px, py, 8.0) >= 0;
    const double lookup = Seconds(start) / kLookups;
    std::printf("  hover lookup:     %8.4f ms among %d stations (target under 1 ms; %d of %d hit a dot)\n",
                lookup * 1000.0, kStations, found, kLookups);
    return 0;
}
