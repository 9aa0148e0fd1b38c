// The map's arithmetic without a window: projection, base map file, layout, hit testing and colours.

#include "BaseMap.h"
#include "ColourScale.h"
#include "MapDrawing.h"
#include "MapLayout.h"
#include "MapProjection.h"

#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sstream>

namespace
{

// Pairs a position in degrees with the easting and northing in metres that it must project to. The
// place name is there to label a failed check.
struct KnownPoint
{
    const char* place;
    double latitude;
    double longitude;
    double easting;
    double northing;
};

// ETRS89 / UTM zone 33N of three Norwegian weather stations' positions, as converted by
// GeographicLib's GeoConvert 2.1 (Karney's transverse Mercator, accurate to nanometres):
//   printf '59.9423 10.7200\n69.6537 18.9373\n78.2453 15.5015\n' | GeoConvert -u -z 33 -p 3
TEST(Projection, Utm33MatchesPublishedConversions)
{
    // The points lie on both sides of the zone's central meridian, 15° E, where the easting is
    // 500000. Oslo at 10.72° E comes out below that (260966.817), the two others above it, so a
    // wrong sign in the longitude difference cannot pass.
    const KnownPoint points[] = {
        {"Oslo - Blindern", 59.9423, 10.7200, 260966.817, 6652718.000},
        {"Tromsø", 69.6537, 18.9373, 652691.501, 7732176.888},
        {"Longyearbyen, Svalbard lufthavn", 78.2453, 15.5015, 511405.103, 8685794.302},
    };
    for (const KnownPoint& point : points)
    {
        const MapPoint projected = ProjectUtm33(point.latitude, point.longitude);
        EXPECT_NEAR(projected.x, point.easting, 1.0) << point.place;
        EXPECT_NEAR(projected.y, point.northing, 1.0) << point.place;
    }
}

// The worked example of the transverse Mercator projection in IOGP's EPSG Guidance Note 7-2
// (British National Grid on Airy 1830): 50°30'N, 0°30'E gives E 577274.99 m, N 69740.50 m.
// It checks the parameters UTM leaves at zero: latitude of origin and false northing.
TEST(Projection, GuidanceNoteExampleWithAnOriginOffTheEquator)
{
    // These values replace the UTM ones, so Project must take every constant from the struct it is
    // given and hold none of its own.
    TransverseMercator grid;
    grid.semiMajorAxis = 6377563.396;
    grid.inverseFlattening = 299.3249646;
    // West is negative, so the point at 0.5 lies 2.5 degrees east of this meridian and its easting
    // exceeds the false easting: 577274.99 - 400000 = 177274.99 m.
    grid.centralMeridian = -2.0;
    grid.originLatitude = 49.0;
    grid.scale = 0.9996012717;
    grid.falseEasting = 400000.0;
    // A negative false northing is added like any other: the expected 69740.50 is 169740.50 m
    // north of the origin, less 100000.
    grid.falseNorthing = -100000.0;
    const MapPoint projected = Project(grid, 50.5, 0.5);
    EXPECT_NEAR(projected.x, 577274.99, 0.01);
    EXPECT_NEAR(projected.y, 69740.50, 0.01);
}

TEST(Projection, KnownPositions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zero on one axis is a real position, as on the equator at 10° E; the pair 0, 0 counts as
    // unknown. NaN is tried on each axis in turn, because comparisons with it are false and a
    // check for values outside the range would let it through.
    const struct
    {
        double latitude, longitude;
        bool known;
    } cases[] = {
        {59.9, 10.7, true}, {0.0, 10.0, true},  {-33.9, 18.4, true}, {0.0, 0.0, false},
        {nan, 10.0, false}, {60.0, nan, false}, {90.5, 10.0, false}, {60.0, -180.5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsKnownPosition(c.latitude, c.longitude), c.known) << c.latitude << " " << c.longitude;
}

TEST(BaseMapFile, ShippedFileReadsBackWithNorwayAndItsIslands)
{
    BaseMap base;
    std::string error;
    // An assertion that ends the test, since counting the rings of a file that did not load would
    // tell nothing.
    ASSERT_TRUE(LoadBaseMap(TUNDRAVIK_BASEMAP_FILE, base, error)) << error;
    std::size_t norway = 0;
    for (const BaseRing& ring : base.rings)
        norway += ring.layer == BaseLayer::Norway;
    // The counts are exact, so a base map file with other outlines needs new numbers here: 118
    // rings of Norway and 174 of other layers.
    EXPECT_EQ(base.rings.size(), 292u);
    EXPECT_EQ(norway, 118u);

    // Answers with the country of the first ring that holds the point, in file order, and "sea"
    // when no ring does.
    auto landOf = [&](double latitude, double longitude) -> std::string
    {
        for (const BaseRing& ring : base.rings)
            if (RingContains(ring, latitude, longitude))
                return ring.country;
        return "sea";
    };
    EXPECT_EQ(landOf(74.45, 19.05), "NO"); // Bjørnøya, an island of its own
    EXPECT_EQ(landOf(78.5, 16.5), "NO");   // inland Spitsbergen
    EXPECT_EQ(landOf(61.0, 9.0), "NO");    // Jotunheimen, inland
    EXPECT_EQ(landOf(59.33, 18.06), "SE"); // Stockholm
    EXPECT_EQ(landOf(66.0, 5.0), "sea");   // the Norwegian Sea
}

TEST(BaseMapFile, BrokenFilesAreRefusedWithTheLine)
{
    const std::string head = std::string(kBaseMapSignature) + "\n";
    const struct
    {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        {"another file", "ring norway NO 3\n", "line 1: not a Tundravik base map"},
        {"ring cut short", head + "ring norway NO 3\n10 60\n11 60\n", "line 5: the file ends inside a ring"},
        {"unknown layer", head + "ring lakes NO 3\n10 60\n11 60\n11 61\n", "line 2: unknown layer lakes"},
        {"too few points", head + "ring norway NO 2\n10 60\n11 60\n", "line 2: a ring needs at least 3 points"},
        {"point not a number", head + "ring norway NO 3\n10 60\nten 60\n11 61\n",
         "line 4: expected \"LONGITUDE LATITUDE\" in degrees"},
        {"point without its latitude", head + "ring norway NO 3\n10 60\n11 \n11 61\n",
         "line 4: expected \"LONGITUDE LATITUDE\" in degrees"},
        {"numbers run together", head + "ring norway NO 3\n10 60\n11,60\n11 61\n",
         "line 4: expected \"LONGITUDE LATITUDE\" in degrees"},
        {"latitude out of range", head + "ring norway NO 3\n10 60\n11 95\n11 61\n",
         "line 4: expected \"LONGITUDE LATITUDE\" in degrees"},
        {"no ring line", head + "10 60\n", "line 2: expected \"ring LAYER COUNTRY POINTS\""},
    };
    for (const auto& c : cases)
    {
        std::istringstream in(c.text);
        BaseMap base;
        // One ring is left in the map beforehand. The last check below then proves that a failed
        // read empties the result, and does not just leave an untouched one empty.
        base.rings.resize(1);
        std::string error;
        EXPECT_FALSE(ReadBaseMap(in, base, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_TRUE(base.rings.empty()) << c.what;
    }
    // What the reader must put up with: a comment and a blank line before the ring, a leading tab,
    // a plus sign, several spaces, a trailing space and an exponent, 1.1e1 being 11.
    std::istringstream good(head + "# a comment\n\nring neighbour SE 3\n10 60\n\t+11.5   -60.25 \n1.1e1 61\n");
    BaseMap base;
    std::string error;
    ASSERT_TRUE(ReadBaseMap(good, base, error)) << error;
    ASSERT_EQ(base.rings.size(), 1u);
    EXPECT_EQ(base.rings[0].layer, BaseLayer::Neighbour);
    EXPECT_EQ(base.rings[0].country, "SE");
    // The file gives longitude before latitude, and the ring keeps them in two lists with matching
    // indices: the line "10 60" becomes latitudes[0] = 60 and longitudes[0] = 10.
    EXPECT_EQ(base.rings[0].latitudes, (std::vector<double>{60, -60.25, 61}));
    EXPECT_EQ(base.rings[0].longitudes, (std::vector<double>{10, 11.5, 11}));
}

TEST(Layout, SvalbardGoesIntoTheInsetAndEverythingFitsTheWindow)
{
    // The frame and the results of PlaceOf share one plane, so whether a station was moved into
    // the inset shows by a plain containment check.
    const MapBox inset = InsetFrame();
    EXPECT_TRUE(inset.Contains(PlaceOf(78.2453, 15.5015)));  // Longyearbyen
    EXPECT_TRUE(inset.Contains(PlaceOf(74.45, 19.05)));      // Bjørnøya
    EXPECT_TRUE(inset.Contains(PlaceOf(80.1, 33.0)));        // Kvitøya, far north-east
    EXPECT_FALSE(inset.Contains(PlaceOf(69.6537, 18.9373))); // Tromsø stays where it is
    EXPECT_FALSE(inset.Contains(PlaceOf(68.2, 13.6)));       // Lofoten is not under the inset
    // A mainland position keeps its plain UTM easting; the number is the one from the projection
    // test above.
    EXPECT_NEAR(PlaceOf(69.6537, 18.9373).x, 652691.501, 1.0);

    // A wide and a tall window, so that width and height each get a turn as the side that limits
    // the scale.
    for (const auto& [width, height] : {std::pair{1024.0, 700.0}, std::pair{300.0, 900.0}})
    {
        const MapViewport viewport(width, height);
        const MapBox all = WholeMap();
        // North-west and south-east corners together carry all four edges of the box.
        for (const MapPoint& corner : {MapPoint{all.west, all.north}, MapPoint{all.east, all.south}})
        {
            const MapPoint at = viewport.ToScreen(corner);
            // Half a pixel of slack keeps rounding from failing a corner that lies right on the
            // window's edge.
            EXPECT_GE(at.x, -0.5);
            EXPECT_LE(at.x, width + 0.5);
            EXPECT_GE(at.y, -0.5);
            EXPECT_LE(at.y, height + 0.5);
        }
    }
}

TEST(Layout, ZoomKeepsThePointUnderThePointerAndPanFollowsIt)
{
    MapViewport viewport(800.0, 600.0);
    // The plane position under pixel (200, 150) is taken before and after the zoom. Doubling the
    // zoom changes the scale, so the two agree only if the viewport also shifts its origin to hold
    // that pixel still.
    const MapPoint before = viewport.ToPlane(200.0, 150.0);
    viewport.ZoomAround(2.0, 200.0, 150.0);
    const MapPoint after = viewport.ToPlane(200.0, 150.0);
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
    const MapPoint oslo = PlaceOf(59.9423, 10.72);
    const MapPoint at = viewport.ToScreen(oslo);
    // Screen y grows downwards, so -20 moves the map up and the dot's y falls by 20.
    viewport.PanBy(30.0, -20.0);
    const MapPoint moved = viewport.ToScreen(oslo);
    EXPECT_NEAR(moved.x, at.x + 30.0, 1e-6);
    EXPECT_NEAR(moved.y, at.y - 20.0, 1e-6);
    const double scale = viewport.MetresPerPixel();
    // A factor of NaN or zero must leave the viewport as it was, or later conversions would give
    // no usable coordinates. The scale is compared exactly, without a tolerance.
    viewport.ZoomAround(std::numeric_limits<double>::quiet_NaN(), 10.0, 10.0);
    viewport.ZoomAround(0.0, 10.0, 10.0);
    EXPECT_EQ(viewport.MetresPerPixel(), scale);
}

/// Three stations 20 pixels apart on a line, at one metre a pixel.
std::vector<MapStation> ThreeInARow(const MapViewport& viewport)
{
    std::vector<MapStation> stations(3);
    for (int i = 0; i < 3; ++i)
    {
        // Numbers 100 to 102 differ from the indices 0 to 2, so the hit tests can tell an index
        // from a station number.
        stations[i].stno = 100 + i;
        // Going through ToPlane puts the dots at x = 100, 120 and 140 on y = 100, whatever scale
        // the viewport has.
        stations[i].place = viewport.ToPlane(100.0 + 20.0 * i, 100.0);
    }
    return stations;
}

TEST(HitTest, NearestDotWithinTheRadius)
{
    const MapViewport viewport(400.0, 300.0);
    const std::vector<MapStation> stations = ThreeInARow(viewport);
    // The result is an index into the stations, or -1. At x = 114 the first dot is 14 pixels off
    // and the second 6, so the second is hit. With radius 12 both are in reach at 109.5 (9.5
    // against 10.5) and at 110.5 (10.5 against 9.5), and the nearer wins. The point (140, 92) is
    // exactly 8 pixels away and still counts.
    const struct
    {
        double x, y, radius;
        int expected;
    } cases[] = {
        {100.0, 100.0, 8.0, 0},   // on the dot
        {107.9, 100.0, 8.0, 0},   // inside the radius
        {100.0, 108.1, 8.0, -1},  // just outside
        {114.0, 100.0, 8.0, 1},   // nearer the second
        {109.5, 100.0, 12.0, 0},  // either side of halfway
        {110.5, 100.0, 12.0, 1},
        {140.0, 92.0, 8.0, 2},
        {300.0, 250.0, 8.0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StationAt(stations, viewport, c.x, c.y, c.radius), c.expected) << c.x << "," << c.y;
    EXPECT_EQ(StationAt({}, viewport, 100.0, 100.0, 8.0), -1);
}

TEST(HitTest, BoxTakesTheDotsWhoseCentresItHolds)
{
    const MapViewport viewport(400.0, 300.0);
    const std::vector<MapStation> stations = ThreeInARow(viewport);
    // The corners may come in either order, as a drag can go any way. A dot counts by its centre:
    // the box ending at y = 99 misses the centres at y = 100 by one pixel. The indices are
    // compared in order, so they must come out ascending.
    const struct
    {
        double x0, y0, x1, y1;
        std::vector<int> expected;
    } cases[] = {
        {90.0, 90.0, 125.0, 110.0, {0, 1}},
        {125.0, 110.0, 90.0, 90.0, {0, 1}}, // dragged up and left
        {90.0, 90.0, 150.0, 99.0, {}},      // stops short of the centres
        {119.9, 99.9, 140.1, 100.1, {1, 2}}, // a thin box
        {0.0, 0.0, 400.0, 300.0, {0, 1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StationsInBox(stations, viewport, c.x0, c.y0, c.x1, c.y1), c.expected) << c.x0 << "," << c.y0;
}

// The components are computed doubles, so they are compared with a small tolerance. A NaN
// component makes the result false, even against itself.
bool SameColour(const Rgb& a, const Rgb& b)
{
    return std::fabs(a.red - b.red) < 1e-9 && std::fabs(a.green - b.green) < 1e-9 && std::fabs(a.blue - b.blue) < 1e-9;
}

TEST(Colours, DivergingScaleIsSymmetricWithRoundEnds)
{
    // The largest size among the values is 0.31, which is rounded up to 0.5 and mirrored to -0.5.
    // The NaN must be passed over when the largest is sought.
    const ColourScale scale = ColourScale::Diverging({-0.12, 0.31, 0.05, std::nan("")});
    EXPECT_DOUBLE_EQ(scale.High(), 0.5);
    EXPECT_DOUBLE_EQ(scale.Low(), -0.5);
    EXPECT_TRUE(SameColour(scale.At(-0.5), scale.At(-3.0))); // beyond the end: the end colour
    EXPECT_TRUE(SameColour(scale.At(0.5), scale.At(7.0)));
    const Rgb cold = scale.At(-0.5), middle = scale.At(0.0), warm = scale.At(0.5);
    EXPECT_GT(cold.blue, cold.red);
    EXPECT_GT(warm.red, warm.blue);
    EXPECT_GT(middle.red, 0.95);
    EXPECT_GT(middle.blue, 0.95);
    // An end that is already round stays, 0.2 here, while 2.6 goes up to 5. The sign of the value
    // does not matter.
    EXPECT_DOUBLE_EQ(ColourScale::Diverging({0.2}).High(), 0.2);
    EXPECT_DOUBLE_EQ(ColourScale::Diverging({-2.6}).High(), 5.0);
    EXPECT_DOUBLE_EQ(ColourScale::Diverging({}).High(), 1.0); // no values: a scale all the same
}

TEST(Colours, SequentialScaleRunsFromShortestToLongest)
{
    // Unlike the diverging scale, this one keeps the smallest and largest value as its ends
    // without rounding them.
    const ColourScale scale = ColourScale::Sequential({12.0, 140.0, 30.0});
    EXPECT_DOUBLE_EQ(scale.Low(), 12.0);
    EXPECT_DOUBLE_EQ(scale.High(), 140.0);
    EXPECT_TRUE(SameColour(scale.At(12.0), scale.At(0.0)));
    EXPECT_FALSE(SameColour(scale.At(12.0), scale.At(140.0)));
    const ColourScale single = ColourScale::Sequential({30.0});
    EXPECT_GT(single.High(), single.Low()); // one value makes no division by zero
    EXPECT_FALSE(std::isnan(single.At(30.0).red));
}

/// The colour of the pixel at (x, y) of an image surface, as 0xRRGGBB.
unsigned Pixel(cairo_surface_t* surface, int x, int y)
{
    // Cairo may still hold back drawing; the flush brings the bytes up to date before they are
    // read directly.
    cairo_surface_flush(surface);
    // Rows are stepped by the stride, counted in bytes, because cairo may pad a row beyond its
    // pixels.
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    // Each RGB24 pixel is a 32-bit word in the machine's byte order whose upper eight bits are
    // unused, so they are masked off.
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

TEST(Colours, StationsWithoutAValueAreHollow)
{
    MapScene scene;
    // As large as the surface made below, so the viewport's screen coordinates are also pixel
    // positions in the image.
    MapViewport viewport(200.0, 200.0);
    scene.stations.resize(2);
    scene.stations[0].place = viewport.ToPlane(60.0, 100.0);
    scene.stations[0].value = 0.4;
    scene.stations[0].hasValue = true;
    scene.stations[1].place = viewport.ToPlane(140.0, 100.0);
    scene.colouring = Colouring::Value;
    // Comes after the values and the colouring are set, so that the scale is worked out from them
    // before anything is drawn.
    scene.UpdateScale();
    double value = 0.0;
    EXPECT_TRUE(scene.ColourValue(scene.stations[0], value));
    EXPECT_FALSE(scene.ColourValue(scene.stations[1], value));

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 200, 200);
    cairo_t* cr = cairo_create(surface);
    DrawMap(cr, scene, viewport);
    // Sixty pixels above the line of the two dots, well clear of both, for the background colour.
    const unsigned sea = Pixel(surface, 100, 40);
    const unsigned filled = Pixel(surface, 60, 100);
    EXPECT_EQ(Pixel(surface, 140, 100), sea) << "a station without value shows the sea through its dot";
    EXPECT_NE(filled, sea);
    // Red is the third byte from the right and blue the last, so this compares red with blue.
    EXPECT_GT((filled >> 16) & 0xFF, filled & 0xFF) << "the highest value is red";
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(ScaleBar, RoundLengthsAboutASixthOfTheWidth)
{
    // At 1000 m a pixel, 600 pixels span 600 km and a sixth is 100 km. At 1500 the sixth is 150
    // km, cut to 100; at 2500 it is 250, cut to 200. The last row gives half a kilometre, so the
    // result may be a fraction.
    const struct
    {
        double metresPerPixel, width, kilometres;
    } cases[] = {{1000.0, 600.0, 100.0}, {1500.0, 600.0, 100.0}, {2500.0, 600.0, 200.0}, {50.0, 600.0, 5.0},
                 {5.0, 600.0, 0.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ScaleBarKilometres(c.metresPerPixel, c.width), c.kilometres) << c.metresPerPixel;
}

} // namespace
