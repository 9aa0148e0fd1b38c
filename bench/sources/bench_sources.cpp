// Recompute of the registry for ten stations with 30 years of daily values each, every entry
// a 365.25-day running average, next to the same reads and averages made directly through
// the store in the same run; and the selection panel filling its lists from hundreds of
// stations, next to the store queries it makes. Needs a display, as the program does.

#include "BenchFile.h"
#include "DailyStations.h"
#include "DataSources.h"
#include "obFactory.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTimeSeries.h"
#include "sqlTransaction.h"
#include "wxPanelSelect.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listbox.h>

namespace
{

constexpr int kStations = 10;
constexpr int kDays = 10958; // 30 years
constexpr double kWindow = 365.25;
constexpr int kManyStations = 600;
constexpr int kCounties = 20;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void Fill(sqlDatabase* db)
{
    bench::StoreDailyStations(db, kStations, kDays,
                              [](int, int day, obTempDayValues& values)
                              {
                                  values.tam = 5.0 + 10.0 * ((day % 365) / 365.0);
                                  values.tan = values.tam - 5.0;
                                  values.tax = values.tam + 5.0;
                              });
}

/// Stations spread over the counties; every second one has a daily table of one day.
void FillMany(sqlDatabase* db)
{
    sqlTransaction transaction(db);
    for (int s = 0; s < kManyStations; ++s)
    {
        obStationValues station;
        station.stno = 5000 + s;
        station.name = "MANY " + std::to_string(s);
        station.county = "COUNTY " + std::to_string(s % kCounties);
        obStation(db).save_values(station, false);
        if (s % 2 == 0)
            obTempDay(db, station.stno).save_values(obTempDayValues{2440000.0, 1.0, 0.0, 2.0}, false);
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "bench_sources needs a display (run it through tools/bench.sh)\n");
        return 1;
    }
    wxTheApp->CallOnInit();

    char folder[] = "/tmp/bench_sources.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string path = std::string(folder) + "/bench.clo";
    sqlDatabase* db = obFactory::instance().open(path);
    if (!db)
        return 1;
    Fill(db);

    DataSources& registry = DataSources::Get();
    for (int s = 0; s < kStations; ++s)
        registry.Insert(DataSource(kDailyTemperature, "TAN", bench::StationName(s), true, kWindow));

    size_t points = 0;
    const auto recompute = [&]
    {
        registry.Recompute();
        points = 0;
        for (const auto& series : registry.Series())
            points += series->size();
    };
    size_t directPoints = 0;
    const auto direct = [&]
    {
        directPoints = 0;
        for (int s = 0; s < kStations; ++s)
        {
            obTimeSeries series(bench::StationName(s));
            obTempDay::read_series(db, 1000 + s, -1.0, -1.0, 2, series);
            directPoints += series.running_average(kWindow)->size();
        }
    };
    const double recomputeTime = bench::median_ms(5, recompute);
    const double directTime = bench::median_ms(5, direct);

    std::printf("Recompute, %d entries x %d days, running average %.2f days: %.1f ms (%zu points)\n",
                kStations, kDays, kWindow, recomputeTime, points);
    std::printf("Same reads and averages straight through the store:          %.1f ms (%zu points)\n",
                directTime, directPoints);
    std::printf("Registry / direct: %.2f\n", recomputeTime / directTime);

    // The selection panel over many stations: construction fills the first county, then
    // every county is chosen once.
    db = obFactory::instance().open(std::string(folder) + "/many.clo");
    if (!db)
        return 1;
    FillMany(db);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    size_t listed = 0;
    const auto panelFill = [&]
    {
        auto* panel = new wxPanelSelect(frame, wxID_ANY);
        panel->dataSourceChoice->SetSelection(1);
        listed = 0;
        for (unsigned county = 0; county < panel->countyChoice->GetCount(); ++county)
        {
            panel->countyChoice->SetSelection(county);
            panel->FillStations();
            listed += panel->stationList->GetCount();
        }
        panel->Destroy();
    };
    size_t found = 0;
    const auto storeQueries = [&]
    {
        std::set<std::string> counties;
        obStation::counties(db, counties);
        found = 0;
        for (const std::string& county : counties)
        {
            std::vector<sqlRef> refs;
            obStation::select_by_county(db, county, refs);
            for (const sqlRef& ref : refs)
                found += obTempDay(db, obStation(ref).values().stno).exists() ? 1 : 0;
        }
    };
    const double panelTime = bench::median_ms(5, panelFill);
    const double queryTime = bench::median_ms(5, storeQueries);
    frame->Destroy();
    std::printf("Selection panel, %d stations in %d counties, every county listed: %.1f ms (%zu listed)\n",
                kManyStations, kCounties, panelTime, listed);
    std::printf("Same station queries straight through the store:               %.1f ms (%zu found)\n",
                queryTime, found);
    std::printf("Panel / store: %.2f\n", panelTime / queryTime);

    registry.Clear();
    obFactory::instance().close();
    std::filesystem::remove_all(folder);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return points == directPoints && listed == found ? 0 : 1;
}
