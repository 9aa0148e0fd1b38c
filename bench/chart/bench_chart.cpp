// A chart rebuild from the registry and its paint into the back buffer, at 1200 x 700 for
// ten stations with 30 years of daily values each, next to drawing the same points as plain
// polylines with one graphics context in the same run. Needs a display, as the program does.

#include "BenchFile.h"
#include "DailyStations.h"
#include "DataSources.h"
#include "obFactory.h"
#include "obTimeSeries.h"
#include "wxChartPanelGraph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/init.h>

namespace
{

constexpr int kStations = 10;
constexpr int kDays = 11000; // 30 years
constexpr int kWidth = 1200;
constexpr int kHeight = 700;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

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

/// The registry's series as polylines over the whole bitmap, one stroke per series.
void DrawPlainPolylines(wxBitmap& bitmap, std::size_t& points)
{
    wxMemoryDC memory(bitmap);
    memory.SetBackground(*wxWHITE_BRUSH);
    memory.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(memory));
    const auto& all = DataSources::Get().Series();
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const auto& series : all)
        for (const obPoint& point : *series)
        {
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
    const wxColour colours[] = {*wxBLUE, *wxRED, *wxBLACK, *wxGREEN, *wxCYAN};
    std::vector<wxPoint2DDouble> line;
    points = 0;
    for (std::size_t s = 0; s < all.size(); ++s)
    {
        line.clear();
        for (const obPoint& point : *all[s])
            line.emplace_back((point.x - minX) * kWidth / (maxX - minX),
                              kHeight - (point.y - minY) * kHeight / (maxY - minY));
        gc->SetPen(wxPen(colours[s % 5], 1));
        gc->StrokeLines(line.size(), line.data());
        points += line.size();
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "bench_chart needs a display (run it through tools/bench.sh)\n");
        return 1;
    }
    wxTheApp->CallOnInit();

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

    const double rebuildTime = bench::median_ms(7, [&] { view->RebuildChart(); });
    std::size_t charted = 0;
    for (std::size_t s = 0; s < view->GetChart()->GetPlot().GetDataset()->GetSerieCount(); ++s)
        charted += view->GetChart()->GetPlot().GetDataset()->GetCount(s);

    wxBitmap plain(kWidth, kHeight);
    std::size_t drawn = 0;
    const double plainTime = bench::median_ms(7, [&] { DrawPlainPolylines(plain, drawn); });

    std::printf("Chart rebuild + paint, %d series x %d days, back buffer %dx%d: %8.1f ms (%zu points)\n",
                kStations, kDays, buffer.x, buffer.y, rebuildTime, charted);
    std::printf("Same points as plain polylines, one graphics context:          %8.1f ms (%zu points)\n",
                plainTime, drawn);
    std::printf("Chart / plain: %.2f (target <= 2.0) %s\n", rebuildTime / plainTime,
                rebuildTime / plainTime <= 2.0 ? "ok" : "MISSED");

    frame->Destroy();
    registry.Clear();
    obFactory::instance().close();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return charted == drawn && buffer == wxSize(kWidth, kHeight) ? 0 : 1;
}
