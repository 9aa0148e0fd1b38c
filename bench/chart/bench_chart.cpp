// The chart at 1200 x 700 with ten stations of 30 years of daily values each: a full rebuild
// and paint into the back buffer, one zoom step and one pan step of the time axis, and a
// readout lookup (the nearest of 110,000 points), next to the lean way of drawing the same
// points with cairo alone in the same run. Needs a display, as the program does.

#include "BenchFile.h"
#include "BenchGui.h"
#include "DailyStations.h"
#include "DataSources.h"
#include "NearestPoint.h"
#include "obFactory.h"
#include "obTimeSeries.h"
#include "wxChartPanelGraph.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

namespace
{

constexpr int kStations = 10;
constexpr int kDays = 11000; // 30 years
constexpr int kWidth = 1200;
constexpr int kHeight = 700;

/// A seasonal swing with day-to-day weather on top, so that lines zigzag like real data.
double Temperature(int station, int day)
{
    unsigned noise = static_cast<unsigned>(day * 2654435761u + station * 40503u) >> 20;
    return 4.0 + station + 12.0 * std::sin(day * 2 * M_PI / 365.25) + (noise % 100) / 10.0 - 5.0;
}

void Fill(sqlDatabase* db)
{
    bench::StoreDailyStations(db, kStations, kDays,
                              [](int station, int day, obTempDayValues& values)
                              { values.tam = values.tan = values.tax = Temperature(station, day); });
}

/// How someone who knows cairo draws ten long series into an image: points mapped to pixels,
/// thinned to the first, lowest, highest and last point of every pixel column, and stroked
/// in short pieces, since cairo fills one long self-crossing stroke far more slowly.
std::size_t DrawWithCairo(cairo_surface_t* surface, const std::vector<const obTimeSeries*>& series)
{
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const obTimeSeries* one : series)
        for (const obPoint& point : *one)
        {
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
    const double colours[][3] = {{0, 0, 1}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 1}};
    cairo_set_line_width(cr, 1);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    std::size_t points = 0;
    struct Pixel
    {
        double x, y;
    };
    std::vector<Pixel> kept;
    for (std::size_t s = 0; s < series.size(); ++s)
    {
        kept.clear();
        int column = -1;
        Pixel first{}, low{}, high{}, last{};
        auto flush = [&] {
            if (column < 0)
                return;
            kept.push_back(first);
            if (low.y < high.y)
                kept.insert(kept.end(), {low, high});
            else
                kept.insert(kept.end(), {high, low});
            kept.push_back(last);
        };
        for (const obPoint& point : *series[s])
        {
            Pixel pixel{(point.x - minX) * kWidth / (maxX - minX), kHeight - (point.y - minY) * kHeight / (maxY - minY)};
            int at = static_cast<int>(pixel.x);
            if (at != column)
            {
                flush();
                column = at;
                first = low = high = pixel;
            }
            low = pixel.y < low.y ? pixel : low;
            high = pixel.y > high.y ? pixel : high;
            last = pixel;
            ++points;
        }
        flush();
        const double* rgb = colours[s % 5];
        cairo_set_source_rgb(cr, rgb[0], rgb[1], rgb[2]);
        for (std::size_t start = 0; start + 1 < kept.size(); start += 8)
        {
            cairo_move_to(cr, kept[start].x, kept[start].y);
            for (std::size_t i = start + 1; i < std::min(kept.size(), start + 9); ++i)
                cairo_line_to(cr, kept[i].x, kept[i].y);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return points;
}

/// The nearest point by looking at every one, as a reference for the readout's search.
NearestHit NearestByFullScan(const std::vector<const obTimeSeries*>& series, double x, double y, double xScale,
                             double yScale)
{
    NearestHit best;
    double bestSquared = 1e300;
    for (std::size_t s = 0; s < series.size(); ++s)
    {
        std::size_t index = 0;
        for (const obPoint& point : *series[s])
        {
            double dx = (point.x - x) * xScale, dy = (point.y - y) * yScale;
            if (dx * dx + dy * dy < bestSquared)
            {
                bestSquared = dx * dx + dy * dy;
                best = NearestHit{true, s, index, 0};
            }
            ++index;
        }
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::StartGui(argc, argv, "bench_chart"))
        return 1;

    bench::ScratchFile file("bench_chart");
    sqlDatabase* db = obFactory::instance().open(file.path());
    if (!db)
        return 1;
    Fill(db);

    DataSources& registry = DataSources::Get();
    std::set<std::string> stations;
    for (int s = 0; s < kStations; ++s)
        stations.insert(bench::StationName(s));
    registry.Add(kDailyTemperature, "TAM", stations);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* view = new wxChartPanelGraph(frame, wxID_ANY);
    frame->SetClientSize(kWidth, kHeight);
    frame->Show();
    for (int round = 0; round < 5; ++round)
    {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    const wxSize buffer = view->GetBackBuffer().GetSize();
    view->chartSettings.dateLow = -1; // every point, as the reference draws them

    // Each run times every kind of work once, so that a busy machine weighs on all alike.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    std::vector<const obTimeSeries*> series = wxChartPanelGraph::RegistrySeries();
    std::size_t drawn = 0;
    view->RebuildChart();
    // Steps from the whole extent: zoom in one wheel notch around the middle; pan a tenth of
    // a window zoomed to the middle third, so that there is room either way.
    const wxRect2DDouble area = view->GetChart()->GetPlot().GetDataArea();
    const wxPoint middle(static_cast<int>(area.m_x + area.m_width / 2), static_cast<int>(area.m_y + area.m_height / 2));
    std::vector<double> rebuildTimes, cairoTimes, zoomTimes, panTimes;
    for (int run = 0; run < 9; ++run)
    {
        // Each chart step right after an untimed rebuild, so that all start from warm caches.
        cairoTimes.push_back(bench::time_ms([&] { drawn = DrawWithCairo(surface, series); }));
        view->ShowEverything();
        rebuildTimes.push_back(bench::time_ms([&] { view->RebuildChart(); }));
        view->ShowEverything();
        zoomTimes.push_back(bench::time_ms([&] { view->ZoomAt(middle, 0.8, false); }));
        view->ShowEverything();
        view->ZoomAt(middle, 1.0 / 3, false);
        panTimes.push_back(bench::time_ms([&] { view->PanBy(run % 2 ? -0.1 : 0.1, 0); }));
    }
    cairo_surface_destroy(surface);
    auto median = [](std::vector<double>& times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double rebuildTime = median(rebuildTimes), cairoTime = median(cairoTimes);
    const double zoomStep = median(zoomTimes), panStep = median(panTimes);
    view->ShowEverything();
    std::size_t charted = 0;
    for (std::size_t s = 0; s < view->GetChart()->GetPlot().GetDataset()->GetSerieCount(); ++s)
        charted += view->GetChart()->GetPlot().GetDataset()->GetCount(s);

    // Readout: the nearest point to random pointer positions over the whole extent.
    const zoom::Span time{series.front()->begin()->x, (series.front()->end() - 1)->x};
    const double xScale = area.m_width / time.Width(), yScale = area.m_height / 40.0;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> day(time.low, time.high), value(-15, 30);
    std::vector<std::pair<double, double>> probes(2000);
    for (auto& probe : probes)
        probe = {day(random), value(random)};
    std::size_t agree = 0;
    const double lookupTime = bench::median_ms(5, [&] {
        for (const auto& probe : probes)
            agree += FindNearestPoint(series, probe.first, probe.second, xScale, yScale, time.low, time.high, 1e9).found;
    }) / static_cast<double>(probes.size());
    const double scanTime = bench::median_ms(3, [&] {
        for (std::size_t i = 0; i < 50; ++i)
            agree += NearestByFullScan(series, probes[i].first, probes[i].second, xScale, yScale).found;
    }) / 50.0;
    std::size_t points = 0;
    for (const obTimeSeries* one : series)
        points += one->size();

    std::printf("Chart rebuild + paint, %d series x %d days, back buffer %dx%d: %8.1f ms (%zu points)\n",
                kStations, kDays, buffer.x, buffer.y, rebuildTime, charted);
    std::printf("Same points with cairo alone (column thinning, short strokes):  %8.1f ms (%zu points)\n",
                cairoTime, drawn);
    std::printf("Zoom step (wheel notch, time axis), rebuild included:           %8.1f ms\n", zoomStep);
    std::printf("Pan step (a tenth of the window), rebuild included:             %8.1f ms\n", panStep);
    std::printf("Readout lookup, nearest of %zu points:                      %8.4f ms (full scan %.4f ms)\n",
                points, lookupTime, scanTime);
    std::printf("Chart / cairo: %.2f (target <= 2.0) %s\n", rebuildTime / cairoTime,
                rebuildTime / cairoTime <= 2.0 ? "ok" : "MISSED");
    std::printf("Zoom step / rebuild: %.2f, pan step / rebuild: %.2f (target <= 1.0, with 10 %% for noise) %s\n",
                zoomStep / rebuildTime, panStep / rebuildTime,
                zoomStep <= 1.1 * rebuildTime && panStep <= 1.1 * rebuildTime ? "ok" : "MISSED");
    std::printf("Readout lookup: %.4f ms (target < 1 ms) %s\n", lookupTime, lookupTime < 1.0 ? "ok" : "MISSED");

    frame->Destroy();
    registry.Clear();
    obFactory::instance().close();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return charted == drawn && buffer == wxSize(kWidth, kHeight) && agree > 0 ? 0 : 1;
}
