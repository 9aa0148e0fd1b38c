/*
 * Draws the map with cairo in two layers: DrawBase lays down sea, land, graticule and inset, and
 * DrawStations puts dots, scale bar and legend on top. Places are kept in plane coordinates in
 * MapScene, and the viewport turns them into pixels at drawing time, so moving the map needs no
 * new projection of the land. SetBaseMap must have filled the land, and UpdateScale must have run
 * after the stations or the colouring changed, since dots and legend both read the stored scale.
 * Labels go through Text, which draws them or, after GatherTexts, collects them for the caller.
 */
#include "MapDrawing.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace
{

/// A rectangle in pixels.
struct ScreenRect
{
    double x, y, width, height;
};

constexpr Rgb kSea{0.851, 0.914, 0.953};
constexpr Rgb kNorway{0.984, 0.973, 0.933};
constexpr Rgb kNorwayCoast{0.420, 0.455, 0.490};
constexpr Rgb kNeighbour{0.918, 0.918, 0.902};
constexpr Rgb kNeighbourCoast{0.741, 0.757, 0.773};
constexpr Rgb kGraticule{0.557, 0.667, 0.757};
constexpr Rgb kInk{0.149, 0.176, 0.200};

void SetColour(cairo_t* cr, const Rgb& colour, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, alpha);
}

MapBox Visible(const MapViewport& viewport)
{
    const MapPoint topLeft = viewport.ToPlane(0.0, 0.0);
    const MapPoint bottomRight = viewport.ToPlane(viewport.Width(), viewport.Height());
    // Screen y grows downwards and plane y northwards, so the bottom right corner supplies the
    // south edge and the top left one the north.
    return MapBox{topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
}

// Boxes that merely touch count as overlapping, so a ring along the edge of the view is still
// drawn.
bool Overlap(const MapBox& a, const MapBox& b)
{
    return a.west <= b.east && b.west <= a.east && a.south <= b.north && b.south <= a.north;
}

void DrawLand(cairo_t* cr, const MapScene& scene, const MapViewport& viewport, BaseLayer layer, bool inset)
{
    const MapBox visible = Visible(viewport);
    // The current path is not part of what cairo_save keeps, so leftovers of earlier drawing are
    // dropped before the rings are added.
    cairo_new_path(cr);
    for (const PlacedRing& ring : scene.land)
    {
        // The bounds are compared on the plane, which spares a ring out of view the conversion of
        // all its points.
        if (ring.layer != layer || ring.inset != inset || !Overlap(ring.bounds, visible))
            continue;
        bool first = true;
        for (const MapPoint& place : ring.places)
        {
            const MapPoint at = viewport.ToScreen(place);
            if (first)
                cairo_move_to(cr, at.x, at.y);
            else
                cairo_line_to(cr, at.x, at.y);
            first = false;
        }
        cairo_close_path(cr);
    }
    const bool norway = layer == BaseLayer::Norway;
    SetColour(cr, norway ? kNorway : kNeighbour);
    // All rings of the layer form one path, filled once; the path is kept because the coastline
    // stroke follows it.
    cairo_fill_preserve(cr);
    SetColour(cr, norway ? kNorwayCoast : kNeighbourCoast);
    cairo_set_line_width(cr, norway ? 0.8 : 0.6);
    cairo_stroke(cr);
}

// cairo tells user data apart by the address of the key, so the content of this object does not
// matter.
const cairo_user_data_key_t kGatheredTexts{};

void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX = 0.0)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // alignX is the share of the text's advance that lies left of x: 0 starts the text at x, 0.5
    // centres it and 1 ends it there.
    x -= alignX * extents.x_advance;
    auto* gathered = static_cast<std::vector<MapText>*>(cairo_get_user_data(cr, &kGatheredTexts));
    if (gathered == nullptr)
    {
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, text.c_str());
        return;
    }
    // A text the clip leaves out entirely would not be drawn.
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    // The clip comes back in user coordinates, the same as x and y, so this test has to precede
    // the conversion to device coordinates below.
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    if (x + extents.x_bearing > right || x + extents.x_bearing + extents.width < left ||
        y + extents.y_bearing > bottom || y + extents.y_bearing + extents.height < top)
        return;
    // The map is drawn unturned: the target's scale is the same along both axes.
    double unit = 1.0, across = 0.0;
    // Turns the distance (1, 0) into device units, which leaves the scale in unit: on a context
    // scaled by 2, a font size of 11 is stored as 22.
    cairo_user_to_device_distance(cr, &unit, &across);
    cairo_matrix_t font;
    cairo_get_font_matrix(cr, &font);
    MapText placed{text, x, y, font.xx * unit, extents.x_advance * unit, Rgb{0.0, 0.0, 0.0}, 1.0};
    cairo_user_to_device(cr, &placed.x, &placed.y);
    // SetColour leaves a solid source, from which the colour can be read. For another kind of
    // pattern cairo would leave the black set above untouched.
    cairo_pattern_get_rgba(cairo_get_source(cr), &placed.colour.red, &placed.colour.green, &placed.colour.blue,
                           &placed.alpha);
    gathered->push_back(std::move(placed));
}

/// One line of the graticule from (lat0, lon0) to (lat1, lon1), in steps of a tenth of a degree.
void GraticuleLine(cairo_t* cr, const MapViewport& viewport, double lat0, double lon0, double lat1, double lon1)
{
    // Four steps to a degree of the longer side: a parallel from 0 to 35 degrees becomes 140
    // pieces. Each point is projected by itself, so the line bends as the projection does. The
    // function only adds to the path, and the caller strokes it.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(lat1 - lat0), std::fabs(lon1 - lon0)) * 4.0));
    for (int i = 0; i <= steps; ++i)
    {
        // A line whose two ends coincide has no steps, and dividing by them would give no number.
        const double t = steps > 0 ? static_cast<double>(i) / steps : 0.0;
        const MapPoint at = viewport.ToScreen(PlaceOf(lat0 + (lat1 - lat0) * t, lon0 + (lon1 - lon0) * t));
        if (i == 0)
            cairo_move_to(cr, at.x, at.y);
        else
            cairo_line_to(cr, at.x, at.y);
    }
}

/// The frame of the inset on the screen, with its edges on whole pixels.
ScreenRect InsetOnScreen(const MapViewport& viewport)
{
    const MapBox frame = InsetFrame();
    const MapPoint a = viewport.ToScreen(MapPoint{frame.west, frame.north});
    const MapPoint b = viewport.ToScreen(MapPoint{frame.east, frame.south});
    // The size is rounded from the difference of the exact corners. Corners at 10.4 and 20.6 give
    // a width of 10, where rounding each first would give 11.
    return ScreenRect{std::round(a.x), std::round(a.y), std::round(b.x - a.x), std::round(b.y - a.y)};
}

/// Mainland lines every 2 degrees of latitude and 5 of longitude, labelled at the edges. The
/// inset, drawn later, covers them where it lies.
void DrawGraticule(cairo_t* cr, const MapViewport& viewport)
{
    cairo_save(cr);
    SetColour(cr, kGraticule, 0.7);
    cairo_set_line_width(cr, 0.5);
    for (int lat = 58; lat <= 72; lat += 2)
        GraticuleLine(cr, viewport, lat, 0.0, lat, 35.0);
    // These meridians stop just short of kInsetLatitude, where those of the inset begin, so that
    // no line runs from the mainland into the inset.
    for (int lon = 0; lon <= 35; lon += 5)
        GraticuleLine(cr, viewport, 57.0, lon, kInsetLatitude - 0.01, lon);
    cairo_stroke(cr);

    SetColour(cr, kGraticule);
    cairo_set_font_size(cr, 10.0);
    char label[16];
    // Only every second parallel gets a label, 58, 62 and 66, placed at longitude 2 and lifted 3
    // pixels off its line.
    for (int lat = 58; lat <= 66; lat += 4)
    {
        const MapPoint at = viewport.ToScreen(PlaceOf(lat, 2.0));
        std::snprintf(label, sizeof label, "%d\u00b0N", lat);
        Text(cr, at.x, at.y - 3.0, label);
    }
    for (int lon = 5; lon <= 30; lon += 5)
    {
        const MapPoint at = viewport.ToScreen(PlaceOf(57.6, lon));
        std::snprintf(label, sizeof label, "%d\u00b0E", lon);
        Text(cr, at.x + 3.0, at.y, label);
    }
    cairo_restore(cr);
}

/// The inset: its sea, Svalbard's land and lines every 2 degrees of latitude and 10 of
/// longitude, inside its frame.
void DrawInset(cairo_t* cr, const MapScene& scene, const MapViewport& viewport)
{
    const ScreenRect frame = InsetOnScreen(viewport);
    cairo_save(cr);
    cairo_rectangle(cr, frame.x, frame.y, frame.width, frame.height);
    SetColour(cr, kSea);
    // The rectangle is kept after the fill because it becomes the clip, which holds land and lines
    // inside the frame. The fill itself hides what DrawBase drew there before.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    DrawLand(cr, scene, viewport, BaseLayer::Norway, true);
    SetColour(cr, kGraticule, 0.7);
    cairo_set_line_width(cr, 0.5);
    for (int lat = 74; lat <= 80; lat += 2)
        GraticuleLine(cr, viewport, lat, 0.0, lat, 40.0);
    for (int lon = 10; lon <= 30; lon += 10)
        GraticuleLine(cr, viewport, kInsetLatitude, lon, 81.5, lon);
    cairo_stroke(cr);
    // Ends the clip before the frame is stroked, since the clip would cut away the part of the
    // line outside the rectangle.
    cairo_restore(cr);
    // A line one pixel wide is centred on its path, so the half pixel makes it cover one row or
    // column and not half of two.
    cairo_rectangle(cr, frame.x + 0.5, frame.y + 0.5, frame.width, frame.height);
    SetColour(cr, kNorwayCoast);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    SetColour(cr, kInk);
    cairo_set_font_size(cr, 11.0);
    // Bottom left: open sea west of Bjørnøya, where the label covers no land.
    Text(cr, frame.x + 6.0, frame.y + frame.height - 6.0, "Svalbard");
}

void DrawDots(cairo_t* cr, const MapScene& scene, const MapViewport& viewport)
{
    cairo_set_line_width(cr, 1.0);
    // A dot whose centre is just out of view can still show its edge. Its outline reaches half a
    // pixel beyond kDotRadius, well within the margin.
    const double margin = kDotRadius + 4.0;
    for (std::size_t i = 0; i < scene.stations.size(); ++i)
    {
        const MapStation& station = scene.stations[i];
        const MapPoint at = viewport.ToScreen(station.place);
        if (at.x < -margin || at.y < -margin || at.x > viewport.Width() + margin || at.y > viewport.Height() + margin)
            continue;
        // Without a new sub-path, cairo_arc would join the circle to a current point left over
        // from before with a straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, at.x, at.y, kDotRadius, 0.0, 2.0 * M_PI);
        double value = 0.0;
        if (scene.colouring == Colouring::None)
            SetColour(cr, PlainDotColour());
        else if (scene.ColourValue(station, value))
            SetColour(cr, scene.scale.At(value));
        else
        {
            // Hollow: the ring alone, so that a missing value never passes for a colour.
            SetColour(cr, kInk, 0.8);
            cairo_stroke(cr);
            continue;
        }
        cairo_fill_preserve(cr);
        SetColour(cr, kInk, 0.8);
        cairo_stroke(cr);
    }
    auto ring = [&](int index, double radius, double width, const Rgb& colour)
    {
        // Lets an index that names no station, such as a negative hover, pass without drawing.
        if (index < 0 || index >= static_cast<int>(scene.stations.size()))
            return;
        const MapPoint at = viewport.ToScreen(scene.stations[static_cast<std::size_t>(index)].place);
        cairo_new_sub_path(cr);
        cairo_arc(cr, at.x, at.y, radius, 0.0, 2.0 * M_PI);
        SetColour(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    // The rings come after all dots, so that no neighbouring dot covers them.
    for (int index : scene.selected)
        ring(index, kDotRadius + 2.5, 2.0, Rgb{0.0, 0.0, 0.0});
    // Drawn last and slightly smaller: it covers 1.25 to 2.75 pixels beyond the dot, while a
    // selection ring covers 1.5 to 3.5. On a station that is both, the black still shows around
    // the orange.
    ring(scene.hover, kDotRadius + 2.0, 1.5, Rgb{1.0, 0.55, 0.0});
}

void DrawScaleBar(cairo_t* cr, const MapViewport& viewport)
{
    const double kilometres = ScaleBarKilometres(viewport.MetresPerPixel(), viewport.Width());
    // At 500 metres per pixel a bar of 50 kilometres is 100 pixels long.
    const double length = kilometres * 1000.0 / viewport.MetresPerPixel();
    const double x = 16.0;
    const double y = viewport.Height() - 18.0;
    SetColour(cr, Rgb{1.0, 1.0, 1.0}, 0.75);
    cairo_rectangle(cr, x - 6.0, y - 20.0, length + 12.0, 28.0);
    cairo_fill(cr);
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, x, y - 5.0);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + length, y);
    cairo_line_to(cr, x + length, y - 5.0);
    cairo_stroke(cr);
    char label[32];
    std::snprintf(label, sizeof label, kilometres >= 1.0 ? "%.0f km" : "%.1f km", kilometres);
    cairo_set_font_size(cr, 11.0);
    Text(cr, x + length / 2.0, y - 7.0, label, 0.5);
}

// The range of the scale sets the decimals, and whole numbers get none. An end of 2.5 on a scale
// from -2.5 to 2.5 has range 5 and reads "2.5"; 0.25 with range 0.5 reads "0.25".
std::string Number(double value, double range)
{
    char text[32];
    const bool whole = std::fabs(value - std::round(value)) < 1e-9;
    std::snprintf(text, sizeof text, range >= 20.0 || whole ? "%.0f" : range >= 2.0 ? "%.1f" : "%.2f", value);
    return text;
}

void DrawLegend(cairo_t* cr, const MapScene& scene, const MapViewport& viewport)
{
    if (scene.colouring == Colouring::None)
        return;
    const double barWidth = 180.0;
    cairo_set_font_size(cr, 11.0);
    cairo_text_extents_t title;
    // Measured after the font size is set, because the extents depend on it. A title longer than
    // the bar widens the box, with 12 pixels of room on either side.
    cairo_text_extents(cr, scene.legendTitle.c_str(), &title);
    const double width = std::max(barWidth, title.x_advance) + 24.0;
    const double height = 74.0;
    const double left = viewport.Width() - width - 12.0;
    const double top = viewport.Height() - height - 12.0;
    SetColour(cr, Rgb{1.0, 1.0, 1.0}, 0.85);
    cairo_rectangle(cr, left, top, width, height);
    cairo_fill(cr);
    SetColour(cr, kInk);
    cairo_set_font_size(cr, 11.0);
    Text(cr, left + 12.0, top + 16.0, scene.legendTitle);
    const double barLeft = left + 12.0;
    const double barTop = top + 22.0;
    const int steps = 60;
    for (int i = 0; i < steps; ++i)
    {
        // Each slice takes the colour at its middle, so the first of the 60 stands for 1/120 of
        // the range. Slices are 3 pixels wide and drawn half a pixel wider, which hides seams
        // between them.
        const double t = (i + 0.5) / steps;
        SetColour(cr, scene.scale.At(scene.scale.Low() + t * (scene.scale.High() - scene.scale.Low())));
        cairo_rectangle(cr, barLeft + barWidth * i / steps, barTop, barWidth / steps + 0.5, 12.0);
        cairo_fill(cr);
    }
    SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, barLeft + 0.5, barTop + 0.5, barWidth - 1.0, 11.0);
    cairo_stroke(cr);
    const double range = scene.scale.High() - scene.scale.Low();
    Text(cr, barLeft, barTop + 25.0, Number(scene.scale.Low(), range));
    // A diverging scale runs from -m to m, so zero belongs exactly at the middle of the bar.
    if (scene.scale.IsDiverging())
        Text(cr, barLeft + barWidth / 2.0, barTop + 25.0, "0", 0.5);
    Text(cr, barLeft + barWidth, barTop + 25.0, Number(scene.scale.High(), range), 1.0);
    // Explains the hollow circles that DrawDots leaves for stations without a value.
    if (scene.colouring == Colouring::Value)
    {
        cairo_new_sub_path(cr);
        cairo_arc(cr, barLeft + kDotRadius, barTop + 38.0, kDotRadius, 0.0, 2.0 * M_PI);
        cairo_stroke(cr);
        Text(cr, barLeft + 2.0 * kDotRadius + 6.0, barTop + 42.0, "no value");
    }
}

} // namespace

void MapScene::SetBaseMap(const BaseMap& base)
{
    // Replaces the land of an earlier call, so the scene can be given another base map.
    land.clear();
    land.reserve(base.rings.size());
    for (const BaseRing& ring : base.rings)
    {
        PlacedRing placed;
        placed.layer = ring.layer;
        placed.places.reserve(ring.latitudes.size());
        // A ring goes into the inset whole, by where most of it lies.
        double latitudes = 0.0;
        for (double latitude : ring.latitudes)
            latitudes += latitude;
        // The plain mean of the points' latitudes decides, so a ring with a few points across the
        // border still goes to the side of the others.
        const bool inset = latitudes / static_cast<double>(ring.latitudes.size()) >= kInsetLatitude;
        placed.inset = inset;
        for (std::size_t i = 0; i < ring.latitudes.size(); ++i)
        {
            // Points on the wrong side are pulled to the border, so PlaceOf gets the whole ring
            // from one side of kInsetLatitude. Otherwise an outline could have some points in the
            // inset and some on the mainland.
            const double latitude = inset ? std::max(ring.latitudes[i], kInsetLatitude)
                                          : std::min(ring.latitudes[i], kInsetLatitude - 1e-9);
            const MapPoint place = PlaceOf(latitude, ring.longitudes[i]);
            placed.places.push_back(place);
            MapBox& b = placed.bounds;
            // The first point starts the box; the default one might take in a spot the ring never
            // reaches.
            if (i == 0)
                b = MapBox{place.x, place.y, place.x, place.y};
            b.west = std::min(b.west, place.x);
            b.east = std::max(b.east, place.x);
            b.south = std::min(b.south, place.y);
            b.north = std::max(b.north, place.y);
        }
        land.push_back(std::move(placed));
    }
}

bool MapScene::ColourValue(const MapStation& station, double& value) const
{
    switch (colouring)
    {
    case Colouring::RecordLength:
        if (station.firstYear == 0)
            return false;
        // Both end years count: 1950 to 1999 gives 50. A first year of 0 stands for a station
        // without a record.
        value = station.lastYear - station.firstYear + 1;
        return true;
    case Colouring::Value:
        // Written even when the answer is false, so callers may use the value only after a true.
        value = station.value;
        return station.hasValue && std::isfinite(station.value);
    case Colouring::None:
        break;
    }
    return false;
}

void MapScene::UpdateScale()
{
    std::vector<double> values;
    double value = 0.0;
    for (const MapStation& station : stations)
        if (ColourValue(station, value))
            values.push_back(value);
    // With no colouring the list is empty and the scale becomes 0 to 1, which neither dots nor
    // legend then use.
    scale = colouring == Colouring::Value ? ColourScale::Diverging(values) : ColourScale::Sequential(values);
}

double ScaleBarKilometres(double metresPerPixel, double width)
{
    // Aims at a sixth of the width and takes the largest 1, 2 or 5 times a power of ten within it.
    // At 500 metres per pixel and 900 pixels, 75 kilometres are wanted, the power is 10 and the
    // result 50. The lower limit of one pixel keeps a width of zero away from the logarithm.
    const double wanted = std::max(1.0, width / 6.0) * metresPerPixel / 1000.0;
    const double power = std::pow(10.0, std::floor(std::log10(wanted)));
    double best = power;
    for (double step : {1.0, 2.0, 5.0})
        if (step * power <= wanted)
            best = step * power;
    return best;
}

void DrawBase(cairo_t* cr, const MapScene& scene, const MapViewport& viewport)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0.0, 0.0, viewport.Width(), viewport.Height());
    cairo_clip(cr);
    SetColour(cr, kSea);
    cairo_paint(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Neighbours first, so that Norway's fill and coast lie on top along shared borders.
    DrawLand(cr, scene, viewport, BaseLayer::Neighbour, false);
    DrawLand(cr, scene, viewport, BaseLayer::Norway, false);
    DrawGraticule(cr, viewport);
    DrawInset(cr, scene, viewport);
    cairo_restore(cr);
}

void DrawStations(cairo_t* cr, const MapScene& scene, const MapViewport& viewport)
{
    cairo_save(cr);
    cairo_rectangle(cr, 0.0, 0.0, viewport.Width(), viewport.Height());
    cairo_clip(cr);
    // Chosen again because the cairo_restore in DrawBase undid its choice; this also lets the
    // stations be drawn on a context of their own.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    DrawDots(cr, scene, viewport);
    DrawScaleBar(cr, viewport);
    DrawLegend(cr, scene, viewport);
    cairo_restore(cr);
}

void GatherTexts(cairo_t* cr, std::vector<MapText>* texts)
{
    // The context keeps only the pointer and has no function to free it, so the vector stays the
    // caller's and must outlive the drawing. Set it before drawing starts; a null pointer makes
    // Text draw again.
    cairo_set_user_data(cr, &kGatheredTexts, texts, nullptr);
}

void DrawMap(cairo_t* cr, const MapScene& scene, const MapViewport& viewport)
{
    DrawBase(cr, scene, viewport);
    DrawStations(cr, scene, viewport);
}

void DrawSelectionBox(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_save(cr);
    // The corners may come in any order: a drag from (50, 80) to (20, 30) gives a box at (20, 30),
    // 30 wide and 50 high.
    cairo_rectangle(cr, std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0));
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 0.15);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 0.9);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}
