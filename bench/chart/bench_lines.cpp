// The line renderer alone on the chart's densest case: 51 series of 30 years of daily values
// drawn into an image as wide as a window (1024 and 1600 pixels), the way the window and a
// PNG file get them, next to the same series drawn as plain strokes (as vector files get them:
// recorded, then played onto an image of the same size) in the same run.
// With a folder as argument it also writes both pictures of every case there, for looking at.
// Needs no display.

#include "BenchFile.h"
#include "NumberAxis.h"
#include "XYLineRenderer.h"
#include "XYSimpleDataset.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <wx/graphics.h>
#include <wx/init.h>

namespace
{

constexpr int kHeight = 700;
constexpr int kDailySeries = 51;
constexpr int kDays = 11000;

struct Case
{
    std::string name;
    std::unique_ptr<XYSimpleDataset> data = std::make_unique<XYSimpleDataset>();
    int penWidth = 1;
    wxPenStyle style = wxPENSTYLE_SOLID;
};

/// Daily weather as the report generator makes it: a seasonal swing and lingering noise.
std::vector<double> Weather(int station, int count, int step)
{
    std::mt19937 random(static_cast<unsigned>(station) + 1);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> points;
    double anomaly = 0;
    for (int day = 0; day < count * step; ++day)
    {
        anomaly = 0.8 * anomaly + noise(random) * 1.8;
        if (day % step == 0)
        {
            points.push_back(day);
            points.push_back(6.0 + station * 0.1 - 8.0 * std::cos(2 * M_PI * (day - 20) / 365.25) +
                             (step == 1 ? anomaly : anomaly / 4));
        }
    }
    return points;
}

void AddSeries(Case& c, int series, int count, int step)
{
    for (int s = 0; s < series; ++s)
    {
        std::vector<double> points = Weather(s, count, step);
        c.data->AddSerie(std::make_unique<XYSerie>(points.data(), points.size() / 2));
    }
}

std::vector<Case> Cases(bool all)
{
    std::vector<Case> cases;
    cases.push_back(Case{"dense"});
    AddSeries(cases.back(), kDailySeries, kDays, 1);
    if (!all)
        return cases;
    cases.push_back(Case{"dense-thick"});
    AddSeries(cases.back(), 3, kDays, 1);
    cases.back().penWidth = 3;
    cases.push_back(Case{"monthly"});
    AddSeries(cases.back(), 5, 12 * 30, 30);
    cases.push_back(Case{"year"});
    AddSeries(cases.back(), 3, 365, 1);
    cases.push_back(Case{"gaps"});
    AddSeries(cases.back(), 3, kDays, 1);
    for (std::size_t at : {900, 901, 902, 4000, 4001, 7000, 7100, 7101})
        cases.back().data->BreakAfter(1, at);
    for (std::size_t at = 0; at < 200; ++at)
        cases.back().data->BreakAfter(2, 5000 + at * 3);
    cases.push_back(Case{"dashed"});
    AddSeries(cases.back(), 3, kDays, 1);
    cases.back().style = wxPENSTYLE_LONG_DASH;
    return cases;
}

const wxColour kColours[] = {wxColour(0, 0, 255), wxColour(255, 0, 0),   wxColour(0, 0, 0),
                             wxColour(0, 160, 0), wxColour(0, 180, 180), wxColour(200, 120, 0)};

/// Draws `c` onto `cr` as the plot does: white data area, lines clipped to it.
void Draw(cairo_t* cr, const Case& c, int width)
{
    std::unique_ptr<wxGraphicsContext> gc(
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    ChartDC dc{*gc};
    const wxRect2DDouble area(40, 10, width - 60, kHeight - 40);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->DrawRectangle(0, 0, width, kHeight);
    NumberAxis horizontal(AXIS_BOTTOM), vertical(AXIS_LEFT);
    horizontal.SetFixedBounds(c.data->GetMinX(), c.data->GetMaxX());
    vertical.SetFixedBounds(c.data->GetMinY() - 1, c.data->GetMaxY() + 1);
    XYLineRenderer renderer(false, true, c.penWidth, c.style);
    for (std::size_t s = 0; s < c.data->GetSerieCount(); ++s)
        renderer.SetSerieColour(s, kColours[s % 6]);
    gc->PushState();
    gc->Clip(area.m_x, area.m_y, area.m_width, area.m_height);
    renderer.Draw(dc, area, horizontal, vertical, *c.data);
    gc->PopState();
}

struct Image
{
    cairo_surface_t* surface;
    explicit Image(int width) : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, kHeight)) {}
    ~Image() { cairo_surface_destroy(surface); }
};

/// The renderer's own way onto an image.
void DrawOnImage(const Image& image, const Case& c, int width)
{
    cairo_t* cr = cairo_create(image.surface);
    Draw(cr, c, width);
    cairo_destroy(cr);
    cairo_surface_flush(image.surface);
}

/// The strokes a vector file keeps, played onto an image.
void DrawAsStrokes(const Image& image, const Case& c, int width)
{
    cairo_rectangle_t extent{0, 0, static_cast<double>(width), kHeight};
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, &extent);
    cairo_t* cr = cairo_create(recording);
    Draw(cr, c, width);
    cairo_destroy(cr);
    cr = cairo_create(image.surface);
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(recording);
    cairo_surface_flush(image.surface);
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 1;
    const std::string folder = argc > 1 ? argv[1] : "";
    const std::vector<Case> cases = Cases(!folder.empty());
    for (int width : {1024, 1600})
    {
        Image fast(width), strokes(width);
        const double fastTime = bench::median_ms(5, [&] { DrawOnImage(fast, cases.front(), width); });
        const double strokeTime = bench::median_ms(5, [&] { DrawAsStrokes(strokes, cases.front(), width); });
        std::printf("%d series x %d days, %4d x %d: renderer %7.1f ms, as strokes %7.1f ms, ratio %.2f\n",
                    kDailySeries, kDays, width, kHeight, fastTime, strokeTime, strokeTime / fastTime);
        for (const Case& c : cases)
        {
            if (folder.empty())
                break;
            DrawOnImage(fast, c, width);
            DrawAsStrokes(strokes, c, width);
            const std::string stem = folder + "/" + c.name + "-" + std::to_string(width);
            cairo_surface_write_to_png(fast.surface, (stem + "-renderer.png").c_str());
            cairo_surface_write_to_png(strokes.surface, (stem + "-strokes.png").c_str());
        }
    }
    return 0;
}
