// Recompute of the registry for ten stations with 30 years of daily values each, every entry
// a 365.25-day running average, next to the same reads and averages made directly through
// the store in the same run. Needs a display (the busy window), as the program does.

#include "DataSources.h"
#include "obFactory.h"
#include "obStation.h"
#include "obTempDay.h"
#include "obTimeSeries.h"
#include "sqlTransaction.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/init.h>

namespace
{

constexpr int kStations = 10;
constexpr int kDays = 10958; // 30 years
constexpr double kWindow = 365.25;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

std::string StationName(int index)
{
    return "STATION " + std::to_string(index);
}

void Fill(sqlDatabase* db)
{
    for (int s = 0; s < kStations; ++s)
    {
        const int stno = 1000 + s;
        obStationValues station;
        station.stno = stno;
        station.name = StationName(s);
        station.county = "COUNTY";
        obStation(db).save_values(station, false);
        sqlTransaction transaction(db);
        for (int d = 0; d < kDays; ++d)
        {
            obTempDayValues day;
            day.jd = 2440000.0 + d;
            day.tam = 5.0 + 10.0 * ((d % 365) / 365.0);
            day.tan = day.tam - 5.0;
            day.tax = day.tam + 5.0;
            obTempDay(db, stno).save_values(day, false);
        }
    }
}

template <class Work> double MedianMilliseconds(int runs, Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
        registry.Insert(DataSource(kDailyTemperature, "TAN", StationName(s), true, kWindow));

    size_t points = 0;
    const double recompute = MedianMilliseconds(5,
                                                [&]
                                                {
                                                    registry.Recompute();
                                                    points = 0;
                                                    for (const auto& series : registry.Series())
                                                        points += series->size();
                                                });

    size_t directPoints = 0;
    const double direct =
        MedianMilliseconds(5,
                           [&]
                           {
                               directPoints = 0;
                               for (int s = 0; s < kStations; ++s)
                               {
                                   obTimeSeries series(StationName(s));
                                   obTempDay::read_series(db, 1000 + s, -1.0, -1.0, 2, series);
                                   const auto averaged =
                                       std::unique_ptr<obTimeSeries>(series.running_average(kWindow));
                                   directPoints += averaged->size();
                               }
                           });

    std::printf("Recompute, %d entries x %d days, running average %.2f days: %.1f ms (%zu points)\n",
                kStations, kDays, kWindow, recompute, points);
    std::printf("Same reads and averages straight through the store:          %.1f ms (%zu points)\n", direct,
                directPoints);
    std::printf("Registry / direct: %.2f\n", recompute / direct);

    registry.Clear();
    obFactory::instance().close();
    std::filesystem::remove_all(folder);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return points == directPoints ? 0 : 1;
}
