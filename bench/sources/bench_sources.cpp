// Series reads with a 365.25-day running average for 10 and 50 stations of 30 daily years,
// through the registry and through the store, next to a lean reader (one SELECT per table
// straight on SQLite's C API plus the same averaging) in the same run; adding a 51st entry to
// 50 next to reading that one table alone; each climate summary over 50 stations next to the
// reads that feed it; and the selection panel filling its lists from hundreds of stations,
// next to the store queries it makes. Needs a display, as the program does.

#include "BenchFile.h"
#include "LeanRead.h"
#include "BenchGui.h"
#include "DailyStations.h"
#include "DataSources.h"
#include "DerivedSeries.h"
#include "obFactory.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTimeSeries.h"
#include "sqlDatabase.h"
#include "sqlTransaction.h"
#include "wxPanelSelect.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wx/app.h>
#include <wx/busyinfo.h>
#include <wx/utils.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listbox.h>

namespace
{

constexpr int kStations = 51; // 50 on the chart and one more to add
constexpr int kDays = 10958;   // 30 years
constexpr int kRuns = 5;
constexpr double kWindow = 365.25;
constexpr int kManyStations = 600;
constexpr int kCounties = 20;

void Fill(sqlDatabase* db)
{
    bench::StoreDailyStations(db, kStations, kDays,
                              [](int station, int day, obTempDayValues& values)
                              {
                                  // A season, a station's own offset, and a missing day now and then.
                                  values.tam = 5.0 + station * 0.1 + 10.0 * std::sin(day * 0.0172);
                                  if ((day * 7 + station) % 97 == 0)
                                      values.tam = -9999.0;
                                  values.tan = values.tam - 5.0;
                                  values.tax = values.tam + 5.0;
                              });
}

using Points = std::vector<std::pair<double, double>>;

/// The same averaging written plainly: the points of the last `window` days, averaged once they
/// cover more than 90 % of it, placed at the middle of what they cover.
Points LeanAverage(const Points& points, double window)
{
    Points averaged;
    std::deque<std::pair<double, double>> inside;
    double sum = 0.0;
    for (const auto& point : points)
    {
        inside.push_back(point);
        sum += point.second;
        while (point.first - inside.front().first > window)
        {
            sum -= inside.front().second;
            inside.pop_front();
        }
        const double span = inside.back().first - inside.front().first;
        if (span / window > 0.9)
            averaged.emplace_back(inside.front().first + static_cast<int>(span) / 2, sum / inside.size());
    }
    return averaged;
}

DataSources::SourceMap Entries(int stations, bool average)
{
    DataSources::SourceMap entries;
    for (int s = 0; s < stations; ++s)
    {
        const DataSource plain(kDailyTemperature, "TAM", bench::StationName(s));
        const DataSource entry = average ? *plain.WithRunningAverage(kWindow) : plain;
        entries.emplace(entry.Key(), entry);
    }
    return entries;
}

size_t PointsShown()
{
    size_t points = 0;
    for (const auto& series : DataSources::Get().Series())
        points += series->size();
    return points;
}

/// Series read and running average for `stations` stations: through the registry from nothing
/// (as after opening a database), through the store's read, and lean.
bool CompareReads(sqlDatabase* db, sqlite3* lean, int stations)
{
    DataSources& registry = DataSources::Get();
    size_t registryPoints = 0;
    const DataSources::SourceMap entries = Entries(stations, true);
    std::vector<double> registryTimes;
    for (int run = 0; run < kRuns; ++run)
    {
        registry.Clear(); // as opening a database leaves it: nothing kept
        registryTimes.push_back(bench::time_ms([&] { registry.Replace(entries); }));
        registryPoints = PointsShown();
    }
    std::sort(registryTimes.begin(), registryTimes.end());
    const double registryTime = registryTimes[kRuns / 2];
    size_t storePoints = 0;
    const double storeTime = bench::median_ms(kRuns,
                                              [&]
                                              {
                                                  storePoints = 0;
                                                  for (int s = 0; s < stations; ++s)
                                                  {
                                                      obTimeSeries series(bench::StationName(s));
                                                      obTempDay::read_series(db, 1000 + s, -1, -1, 0, series);
                                                      storePoints += series.running_average(kWindow)->size();
                                                  }
                                              });
    size_t leanPoints = 0;
    const double leanTime = bench::median_ms(kRuns,
                                             [&]
                                             {
                                                 leanPoints = 0;
                                                 for (int s = 0; s < stations; ++s)
                                                     leanPoints += LeanAverage(bench::LeanRead(lean, "obTempDay", 1000 + s), kWindow).size();
                                             });
    std::printf("%d stations x 30 daily years, TAM with a %.2f-day running average (%zu points):\n", stations,
                kWindow, leanPoints);
    char what[80];
    std::snprintf(what, sizeof what, "  registry from nothing, %d", stations);
    bench::report(what, registryTime, leanTime, 2.0);
    std::snprintf(what, sizeof what, "  store read + average, %d", stations);
    bench::report(what, storeTime, leanTime, 2.0);
    return registryPoints == leanPoints && storePoints == leanPoints;
}

/// Adding one entry to 50 on the chart, next to reading that one table alone.
void CompareAdd(sqlite3* lean)
{
    DataSources& registry = DataSources::Get();
    registry.Clear();
    registry.Replace(Entries(kStations - 1, false));
    const std::string added = bench::StationName(kStations - 1);
    const DataSources::SourceMap fifty = registry.Sources();
    std::vector<double> addTimes;
    for (int run = 0; run < kRuns; ++run)
    {
        addTimes.push_back(bench::time_ms([&] { registry.Add(kDailyTemperature, "TAM", {added}); }));
        registry.Replace(fifty); // the 51st and its read go again
    }
    std::sort(addTimes.begin(), addTimes.end());
    size_t leanPoints = 0;
    const double leanTime = bench::median_ms(kRuns, [&] { leanPoints = bench::LeanRead(lean, "obTempDay", 1000 + kStations - 1).size(); });
    bench::report("Add of the 51st entry to 50", addTimes[kRuns / 2], leanTime, 1.5);
    // What every recomputation shows while it works, whatever it has to do.
    const double noticeTime = bench::median_ms(kRuns,
                                               []
                                               {
                                                   wxBusyCursor hourglass;
                                                   wxBusyInfo notice("Please wait, computing ... ");
                                               });
    std::printf("  of which the hourglass and busy window alone: %.2f ms; the rest is %.2f times the lean read\n",
                noticeTime, (addTimes[kRuns / 2] - noticeTime) / leanTime);
    registry.Add(kDailyTemperature, "TAM", {added});
    const double keptTime = bench::median_ms(kRuns, [&] { registry.Recompute(); });
    std::printf("  a recomputation of the 51 with nothing to read: %.2f ms\n", keptTime);
}

/// Each summary over 50 stations from their series, next to the store's reads of those series.
void CompareSummaries(sqlDatabase* db)
{
    std::vector<std::unique_ptr<obTimeSeries>> raws;
    const double readTime = bench::median_ms(kRuns,
                                             [&]
                                             {
                                                 raws.clear();
                                                 for (int s = 0; s < kStations - 1; ++s)
                                                 {
                                                     raws.push_back(std::make_unique<obTimeSeries>("R"));
                                                     obTempDay::read_series(db, 1000 + s, -1, -1, 0, *raws.back());
                                                 }
                                             });
    std::printf("Summaries of 50 stations x 30 daily years; the store's reads of them take %.1f ms:\n", readTime);
    const DataSource plain(kDailyTemperature, "TAM", "S");
    const std::pair<const char*, std::optional<DataSource>> summaries[] = {
        {"monthly means", plain.WithSummary(Summary::Monthly)},
        {"annual means", plain.WithSummary(Summary::Annual)},
        {"winter (DJF) means", plain.WithSummary(Summary::Winter)},
        {"monthly anomalies 1971-2000", plain.WithAnomaly(1971)},
        {"annual anomalies 1971-2000", plain.WithSummary(Summary::Annual)->WithAnomaly(1971)},
        {"5-year running mean of annual", plain.WithSummary(Summary::Annual)->WithRunningMean(5)},
        {"trend of annual means", plain.WithTrend()},
    };
    for (const auto& [what, source] : summaries)
    {
        size_t points = 0;
        const double time = bench::median_ms(kRuns,
                                             [&]
                                             {
                                                 points = 0;
                                                 for (const auto& raw : raws)
                                                     if (auto series = DerivedSeries(*source, *raw))
                                                         points += series->size();
                                             });
        std::printf("  %-32s %8.2f ms = %5.1f %% of the reads (target < 10 %%) %s  (%zu points)\n", what, time,
                    100.0 * time / readTime, time < 0.1 * readTime ? "ok" : "MISSED", points);
    }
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
    if (!bench::StartGui(argc, argv, "bench_sources"))
        return 1;

    char folder[] = "/tmp/bench_sources.XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string path = std::string(folder) + "/bench.clo";
    sqlDatabase* db = obFactory::instance().open(path);
    if (!db)
        return 1;
    Fill(db);

    sqlite3* lean = bench::open_direct(path);
    bool same = true;
    for (int stations : {10, 50})
        same = CompareReads(db, lean, stations) && same;
    CompareAdd(lean);
    CompareSummaries(db);
    sqlite3_close(lean);
    DataSources& registry = DataSources::Get();
    registry.Clear();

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
    if (!same)
        std::printf("the registry, the store and the lean reader differ\n");
    return same && listed == found ? 0 : 1;
}
