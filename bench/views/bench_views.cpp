// The stripes of 10 monthly entries of 160 years, and the years view of one daily entry of 160
// years, each made from its series and painted into a 1200 x 700 image, next to the same
// shapes drawn with cairo alone (rectangles; polylines and a filled band) in the same run.

#include "BenchFile.h"
#include "ChartDC.h"
#include "LocalDays.h"
#include "StripesDrawing.h"
#include "StripesSources.h"
#include "YearsDrawing.h"
#include "obTimeSeries.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include <wx/graphics.h>
#include <wx/init.h>

namespace
{

constexpr int kEntries = 10;
constexpr int kFirstYear = 1863;
constexpr int kYears = 160;
constexpr int kWidth = 1200;
constexpr int kHeight = 700;
constexpr int kRuns = 5;

double Weather(int seed, int step)
{
    const unsigned noise = static_cast<unsigned>(step * 2654435761u + seed * 40503u) >> 20;
    return (noise % 100) / 10.0 - 5.0;
}

/// A seasonal swing with weather on top and a slow warming.
double Temperature(int seed, int dayOfYear, int year)
{
    return 6.0 + 10.0 * std::sin((dayOfYear - 110) * 2 * M_PI / 365.25) + 0.01 * (year - kFirstYear) +
           Weather(seed, year * 400 + dayOfYear);
}

void DrawOurs(cairo_surface_t* surface, const std::function<void(ChartDC&, const wxRect2DDouble&)>& draw)
{
    cairo_t* cr = cairo_create(surface);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    ChartDC dc{*gc, 1.0, ChartDC::FixedLabelFont()};
    draw(dc, wxRect2DDouble(0, 0, kWidth, kHeight));
    gc.reset();
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

/// A white image drawn on by `draw` with a cairo context of its own.
template <class Draw> void OnWhite(cairo_surface_t* surface, Draw&& draw)
{
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

/// The stripes as someone who knows cairo fills them: a rectangle per year and entry.
void StripesWithCairo(cairo_surface_t* surface, const std::vector<std::vector<double>>& annual)
{
    OnWhite(surface, [&](cairo_t* cr) {
    const double width = static_cast<double>(kWidth) / kYears, height = static_cast<double>(kHeight) / kEntries;
    for (std::size_t e = 0; e < annual.size(); ++e)
        for (int y = 0; y < kYears; ++y)
        {
            const double shade = std::fmod(std::fabs(annual[e][y]), 1.0);
            cairo_set_source_rgb(cr, shade, 0.3, 1 - shade);
            cairo_rectangle(cr, std::floor(y * width), e * height, std::ceil(width), height);
            cairo_fill(cr);
        }
    });
}

/// The years view's shapes with cairo: every year a thin polyline, the band a filled shape, the
/// normal and two years thick lines.
void YearsWithCairo(cairo_surface_t* surface, const std::vector<std::vector<double>>& years)
{
    OnWhite(surface, [&](cairo_t* cr) {
    auto x = [](int day) { return 40 + day * (kWidth - 50) / 366.0; };
    auto y = [](double value) { return kHeight - 30 - (value + 20) * (kHeight - 60) / 60.0; };
    cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 0.3);
    cairo_set_line_width(cr, 1);
    for (const std::vector<double>& year : years)
    {
        cairo_move_to(cr, x(0), y(year[0]));
        for (std::size_t d = 1; d < year.size(); ++d)
            cairo_line_to(cr, x(d), y(year[d]));
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0.78, 0.86, 0.94);
    cairo_move_to(cr, x(0), y(8));
    for (int d = 1; d < 366; ++d)
        cairo_line_to(cr, x(d), y(8 + 10 * std::sin(d / 58.0)));
    for (int d = 365; d >= 0; --d)
        cairo_line_to(cr, x(d), y(-2 + 10 * std::sin(d / 58.0)));
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.5);
    for (std::size_t k : {years.size() - 1, years.size() / 2, std::size_t(0)})
    {
        cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
        cairo_move_to(cr, x(0), y(years[k][0]));
        for (std::size_t d = 1; d < years[k].size(); ++d)
            cairo_line_to(cr, x(d), y(years[k][d]));
        cairo_stroke(cr);
    }
    });
}

} // namespace

int main()
{
    wxInitializer wx;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);

    // Stripes: ten monthly series of 160 years, made into bands and painted.
    std::vector<std::unique_ptr<obTimeSeries>> monthly;
    std::vector<ViewEntry> entries;
    std::vector<std::vector<double>> annual(kEntries, std::vector<double>(kYears));
    for (int e = 0; e < kEntries; ++e)
    {
        monthly.push_back(std::make_unique<obTimeSeries>("M" + std::to_string(e)));
        for (int y = 0; y < kYears; ++y)
        {
            for (int m = 0; m < 12; ++m)
                monthly.back()->append(obPoint{MonthMiddleDayNumber(m, kFirstYear + y),
                                               Temperature(e, m * 30 + 15, kFirstYear + y)});
            annual[e][y] = Temperature(e, 180, kFirstYear + y);
        }
        entries.push_back(ViewEntry{monthly.back().get(), false, "K" + std::to_string(e), "Station " + std::to_string(e)});
    }
    // One run first, so that neither side pays for making the renderer or warming caches.
    StripesWithCairo(surface, annual);
    DrawOurs(surface, [&](ChartDC& dc, const wxRect2DDouble& rect) { DrawStripes(dc, rect, MakeStripes(entries, 1971), true); });
    const double stripesOurs = bench::median_ms(kRuns, [&] {
        const StripesModel model = MakeStripes(entries, 1971);
        DrawOurs(surface, [&](ChartDC& dc, const wxRect2DDouble& rect) { DrawStripes(dc, rect, model, true); });
    });
    const StripesModel once = MakeStripes(entries, 1971);
    std::printf("  of which making the bands %.2f ms, painting %.2f ms\n",
                bench::median_ms(kRuns, [&] { MakeStripes(entries, 1971); }),
                bench::median_ms(kRuns, [&] {
                    DrawOurs(surface, [&](ChartDC& dc, const wxRect2DDouble& rect) { DrawStripes(dc, rect, once, true); });
                }));
    const double stripesCairo = bench::median_ms(kRuns, [&] { StripesWithCairo(surface, annual); });
    bench::report("stripes 10 x 160 years (plain)", stripesOurs, stripesCairo, 2.0);

    // Years: one daily series of 160 years.
    obTimeSeries daily("D");
    std::vector<std::vector<double>> years;
    for (int y = 0; y < kYears; ++y)
    {
        const int year = kFirstYear + y;
        years.emplace_back();
        int dayOfYear = 0;
        for (int m = 0; m < 12; ++m)
            for (int d = 1; d <= DaysOfMonth(m, year); ++d, ++dayOfYear)
            {
                const double value = Temperature(0, dayOfYear, year);
                daily.append(obPoint{LocalMomentDayNumber(d, m, year, 0), value});
                years.back().push_back(value);
            }
    }
    YearsLook look;
    look.highlighted = {kFirstYear + kYears - 1, kFirstYear + kYears / 2};
    const double yearsOurs = bench::median_ms(kRuns, [&] {
        const YearsModel model = MakeYears("D", daily, true, YearsOptions());
        DrawOurs(surface, [&](ChartDC& dc, const wxRect2DDouble& rect) { DrawYears(dc, rect, model, look); });
    });
    const YearsModel yearsOnce = MakeYears("D", daily, true, YearsOptions());
    std::printf("  of which making the model %.2f ms, painting %.2f ms\n",
                bench::median_ms(kRuns, [&] { MakeYears("D", daily, true, YearsOptions()); }),
                bench::median_ms(kRuns, [&] {
                    DrawOurs(surface, [&](ChartDC& dc, const wxRect2DDouble& rect) { DrawYears(dc, rect, yearsOnce, look); });
                }));
    const double yearsCairo = bench::median_ms(kRuns, [&] { YearsWithCairo(surface, years); });
    bench::report("years view, 160 daily years", yearsOurs, yearsCairo, 2.0);
    cairo_surface_destroy(surface);
    return 0;
}
