// Chart lines on images: laid straight onto the pixels, they cover what the strokes that
// vector files keep cover; and which drawing contexts have pixels to lay them on.

#include "NumberAxis.h"
#include "PixelTarget.h"
#include "XYLineRenderer.h"
#include "XYSimpleDataset.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <wx/graphics.h>

namespace
{

// Each scene is rendered twice at one pixel size, once straight onto a cairo image and once into a
// recording that is then played onto an image. Both results become arrays of ink per pixel, which
// the first test compares by total and by pixel. Draw serves both routes and fills the dataset
// anew each time, so the comparison rests on the scene's data being repeatable. The second test
// draws no lines: it sets up cairo contexts of several kinds and checks for which of them
// plot::PixelTarget::Of gives a target.
constexpr int kWidth = 800;
constexpr int kHeight = 400;

/// `count` values a `step` of days apart: a seasonal swing with noise that lingers.
void AddWeather(XYSimpleDataset& data, unsigned seed, int count, int step)
{
    // The fixed seed makes the series repeatable. A scene is filled once for the image and once
    // for the recording, and both must hold the same points.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.8);
    std::vector<double> points;
    double anomaly = 0;
    for (int day = 0; day < count * step; ++day)
    {
        // Each day keeps 0.8 of the previous anomaly, so deviations fade over days instead of
        // jumping; their spread settles near 1.8 / sqrt(1 - 0.64) = 3.
        anomaly = 0.8 * anomaly + noise(random);
        // The noise advances on skipped days too. With count 360 and step 30 the loop covers 10800
        // days and keeps days 0, 30, ... 10770.
        if (day % step == 0)
            points.insert(points.end(),
                          {static_cast<double>(day), 10 * std::sin(day * 2 * M_PI / 365.25) + anomaly});
    }
    // The vector holds x and y alternately, so the number of points is half its size.
    data.AddSerie(std::make_unique<XYSerie>(points.data(), points.size() / 2));
}

/// Two dense series, one with a few breaks and points alone between them, one broken into
/// pieces of three days for a while.
void BrokenWeather(XYSimpleDataset& data)
{
    // Both series must be added before the breaks, which address them by index 0 and 1.
    AddWeather(data, 10, 11000, 1);
    AddWeather(data, 11, 11000, 1);
    // Neighbouring breaks isolate a point: those after 900, 901 and 902 leave 901 and 902 alone,
    // and likewise 4001 and 7101. The break after 7000 only splits the line.
    for (std::size_t at : {900, 901, 902, 4000, 4001, 7000, 7100, 7101})
        data.BreakAfter(0, at);
    // Breaks fall after 5000, 5003, ... 5897, so the pieces between them are 5001 to 5003, 5004 to
    // 5006 and so on.
    for (std::size_t at = 0; at < 300; ++at)
        data.BreakAfter(1, 5000 + at * 3);
}

struct Scene
{
    // The scenes are initialised by position, so the order of these fields matters; trailing ones
    // left out take their defaults.
    const char* what;
    std::function<void(XYSimpleDataset&)> fill;
    int penWidth = 1;
    wxPenStyle style = wxPENSTYLE_SOLID;
    double scale = 1; // pixels per unit of the drawing, as PNG files of a higher resolution have
};

/// Draws `scene` onto `cr` as the plot does: a white ground, the lines clipped to the data area.
void Draw(cairo_t* cr, const Scene& scene)
{
    cairo_scale(cr, scene.scale, scene.scale);
    std::unique_ptr<wxGraphicsContext> gc(
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
    // A failed assertion leaves only this function, which must return void for it; the calling
    // helper carries on.
    ASSERT_NE(gc, nullptr);
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    ChartDC dc{*gc};
    // Dividing by the scale keeps the picture at 800 by 400 pixels: at scale 2 the drawing is 400
    // by 200 units.
    const double width = kWidth / scene.scale, height = kHeight / scene.scale;
    // The ground is filled without an outline. It has to be white because InkOf measures darkness
    // as distance from white, while a new image starts out black.
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->DrawRectangle(0, 0, width, height);
    XYSimpleDataset data;
    scene.fill(data);
    NumberAxis horizontal(AXIS_BOTTOM), vertical(AXIS_LEFT);
    horizontal.SetFixedBounds(data.GetMinX(), data.GetMaxX());
    // The margin of 1 keeps the extremes off the edge of the area and gives a single point at y =
    // 5 a range of 4 to 6.
    vertical.SetFixedBounds(data.GetMinY() - 1, data.GetMaxY() + 1);
    XYLineRenderer renderer(false, true, scene.penWidth, scene.style);
    // Each colour has at least one channel at 0, so a fully covered pixel counts as 255 ink
    // whichever series drew it.
    const wxColour colours[] = {wxColour(0, 0, 255), wxColour(255, 0, 0), wxColour(0, 0, 0)};
    for (std::size_t serie = 0; serie < data.GetSerieCount(); ++serie)
        renderer.SetSerieColour(serie, colours[serie % 3]);
    // The fractional origin puts the edges of the area between pixels: at scale 1 it spans 20.3 to
    // 780.3 across and 10.6 to 380.6 down.
    const wxRect2DDouble area(20.3, 10.6, width - 40, height - 30);
    gc->Clip(area.m_x, area.m_y, area.m_width, area.m_height);
    renderer.Draw(dc, area, horizontal, vertical, data);
}

struct Surface
{
    // Owned: the destructor releases it, so a Surface must not be copied, or the same reference
    // would be dropped twice.
    cairo_surface_t* surface;
    explicit Surface(cairo_surface_t* made) : surface(made) {}
    ~Surface() { cairo_surface_destroy(surface); }
};

/// How dark each pixel of `image` is: 0 white, 255 full colour.
std::vector<int> InkOf(cairo_surface_t* image)
{
    // Cairo requires a flush before the pixels are read directly, so that pending drawing has
    // reached memory.
    cairo_surface_flush(image);
    std::vector<int> ink;
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < kHeight; ++y)
    {
        // Rows are found by the stride, which cairo may make longer than the width needs.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(image));
        // The lowest channel decides, so colour does not matter: blue at half cover is about (127,
        // 127, 255) and gives 128. The top byte is unused in RGB24 and is left out.
        for (int x = 0; x < kWidth; ++x)
            ink.push_back(
                255 - static_cast<int>(std::min({row[x] & 0xff, row[x] >> 8 & 0xff, row[x] >> 16 & 0xff})));
    }
    return ink;
}

/// `scene` drawn onto an image, as the window and PNG files have it.
std::vector<int> OnImage(const Scene& scene)
{
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    cairo_t* cr = cairo_create(image.surface);
    Draw(cr, scene);
    cairo_destroy(cr);
    return InkOf(image.surface);
}

/// `scene` drawn as a vector file keeps it (as strokes), then played onto an image.
std::vector<int> AsStrokes(const Scene& scene)
{
    cairo_rectangle_t extent{0, 0, kWidth, kHeight};
    Surface recording(cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extent));
    cairo_t* cr = cairo_create(recording.surface);
    Draw(cr, scene);
    cairo_destroy(cr);
    Surface image(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight));
    cr = cairo_create(image.surface);
    // Painting replays the recorded operations onto the image, so the recording must still exist
    // here.
    cairo_set_source_surface(cr, recording.surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return InkOf(image.surface);
}

// Reporting success lets cairo finish its SVG or PDF output although the bytes go nowhere.
cairo_status_t Discard(void*, const unsigned char*, unsigned int)
{
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

TEST(LineDrawingTest, LinesOnPixelsCoverWhatTheirStrokesCover)
{
    const Scene scenes[] = {
        {"three dense daily series of 30 years",
         [](XYSimpleDataset& data)
         {
             for (unsigned seed : {1u, 2u, 3u})
                 AddWeather(data, seed, 11000, 1);
         }},
        {"a dense series with a thick pen", [](XYSimpleDataset& data) { AddWeather(data, 4, 11000, 1); }, 3},
        {"a dense series at twice the resolution",
         [](XYSimpleDataset& data) { AddWeather(data, 5, 11000, 1); }, 1, wxPENSTYLE_SOLID, 2},
        {"a dense series with a dashed pen", [](XYSimpleDataset& data) { AddWeather(data, 6, 11000, 1); }, 1,
         wxPENSTYLE_LONG_DASH},
        {"monthly series of 30 years",
         [](XYSimpleDataset& data)
         {
             AddWeather(data, 7, 360, 30);
             AddWeather(data, 8, 360, 30);
         }},
        {"a year of daily values", [](XYSimpleDataset& data) { AddWeather(data, 9, 365, 1); }},
        {"dense series broken into pieces, with points alone between breaks", BrokenWeather},
        {"dense series broken into pieces, with a thick pen", BrokenWeather, 4},
        {"a single point",
         [](XYSimpleDataset& data)
         {
             const double point[] = {5, 5};
             data.AddSerie(std::make_unique<XYSerie>(point, 1));
         }},
    };
    for (const Scene& scene : scenes)
    {
        SCOPED_TRACE(scene.what);
        const std::vector<int> fast = OnImage(scene), strokes = AsStrokes(scene);
        long inked = 0, apart = 0, onlyOne = 0;
        double inkFast = 0, inkStrokes = 0;
        for (std::size_t i = 0; i < fast.size(); ++i)
        {
            inkFast += fast[i];
            inkStrokes += strokes[i];
            // Pixels almost white in both pictures are left out of the counts, though their ink is
            // already in the sums.
            if (std::max(fast[i], strokes[i]) <= 16)
                continue;
            ++inked;
            // The two counts overlap without one containing the other: 100 against 200 is only
            // apart, 10 against 70 is only onlyOne, and 0 against 255 is both.
            apart += std::abs(fast[i] - strokes[i]) > 64;
            onlyOne += std::min(fast[i], strokes[i]) < 16 && std::max(fast[i], strokes[i]) > 64;
        }
        // Stops before the division below when both pictures are blank, which would give 0 / 0.
        ASSERT_GT(inked, 0) << "something is drawn";
        // Anti-aliasing may shade a pixel at a line's edge a little differently; shapes and
        // coverage stay.
        EXPECT_NEAR(inkFast / inkStrokes, 1.0, 0.02) << "as much ink";
        // The limits use integer division: 10000 inked pixels allow 50 apart and 5 in only one
        // picture, while fewer than 200 allow none of either.
        EXPECT_LE(apart, inked / 200) << "pixels shaded far apart, of " << inked << " inked";
        EXPECT_LE(onlyOne, inked / 2000) << "pixels inked in one and blank in the other, of " << inked;
    }
}

TEST(LineDrawingTest, OnlyImagesDrawnStraightHaveTheirPixelsWritten)
{
    struct Target
    {
        const char* what;
        // Hands over a new surface, which the Surface in the loop then owns.
        std::function<cairo_surface_t*()> make;
        std::function<void(cairo_t*)> set; // how the context is set up, if at all
        bool pixels;
    };
    const Target targets[] = {
        {"an image with alpha",
         [] { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100); },
         {},
         true},
        {"an image without alpha, scaled as a PNG file of 300 dpi",
         [] { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100); },
         [](cairo_t* cr) { cairo_scale(cr, 300.0 / 96, 300.0 / 96); }, true},
        {"an image of other pixels",
         [] { return cairo_image_surface_create(CAIRO_FORMAT_RGB16_565, 100, 100); },
         {},
         false},
        {"an image drawn turned", [] { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100); },
         [](cairo_t* cr) { cairo_rotate(cr, 0.1); }, false},
        {"an image stretched one way",
         [] { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100); },
         [](cairo_t* cr) { cairo_scale(cr, 2, 1); }, false},
        {"an image drawn without smoothing",
         [] { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100); },
         [](cairo_t* cr) { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }, false},
        {"a group drawn before it is laid on the image",
         [] { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100); },
         [](cairo_t* cr) { cairo_push_group(cr); }, false},
        {"an SVG file",
         [] { return cairo_svg_surface_create_for_stream(Discard, nullptr, 100, 100); },
         {},
         false},
        {"a PDF file",
         [] { return cairo_pdf_surface_create_for_stream(Discard, nullptr, 100, 100); },
         {},
         false},
        {"a recording",
         [] { return cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr); },
         {},
         false},
    };
    // The setup runs before the graphics context is made, so PixelTarget::Of meets the scale,
    // rotation, smoothing or group already in place.
    for (const Target& target : targets)
    {
        SCOPED_TRACE(target.what);
        Surface surface(target.make());
        cairo_t* cr = cairo_create(surface.surface);
        if (target.set)
            target.set(cr);
        std::unique_ptr<wxGraphicsContext> gc(
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ(plot::PixelTarget::Of(*gc) != nullptr, target.pixels);
        // The graphics context works on cr, so it goes first, before the group is popped and cr is
        // destroyed.
        gc.reset();
        // The two targets differ only while a group is open. Popping it returns a pattern that
        // belongs to the caller and has to be destroyed.
        if (cairo_get_group_target(cr) != cairo_get_target(cr))
            cairo_pattern_destroy(cairo_pop_group(cr));
        cairo_destroy(cr);
    }
}
