// A database of a thousand stations made with the report generator (monthly values of 100
// years for every station, daily values of 30 years for the first hundred) and what a user does
// with it, each beside the lean way of doing the same job without our layers (expat and
// SQLite's C API), side by side in one run: importing the monthly and the daily report,
// starting the program on it, filling the selection panel, adding 50 entries and a 51st, annual
// means of 50 and the CSV table of 50. The start is the program's own process from its start to
// its titled window's first paint, beside a program that shows an empty frame, run alike.
// Needs a display, as the program does; run it as users run the program, with TZ unset.

#include "BenchFile.h"
#include "LeanRead.h"
#include "BenchGui.h"
#include "LeanCsv.h"
#include "CsvExport.h"
#include "DataSources.h"
#include "LeanImport.h"
#include "OutputFile.h"
#include "ReportGenerator.h"
#include "StartProcess.h"
#include "TundravikFrame.h"
#include "obFactory.h"
#include "wxImportXml.h"
#include "wxPanelSelect.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/init.h>

namespace
{

using bench::Pump;

constexpr int kStations = 1000;
constexpr int kDailyStations = 100;
constexpr int kEntries = 50;
constexpr int kRuns = 3;
constexpr int kStartRuns = 5;

std::string Generate(const std::filesystem::path& folder, bool monthly, int stations, int years)
{
    const std::string path = (folder / (monthly ? "monthly.xml" : "daily.xml")).string();
    ReportOptions options;
    options.monthly = monthly;
    options.stations = stations;
    options.years = years;
    options.firstYear = monthly ? 1921 : 1991;
    std::ofstream out(path, std::ios::binary);
    WriteReport(out, options);
    return path;
}

void ImportInto(const std::string& database, const std::string& report)
{
    obFactory::instance().open(database);
    wxImportXml importer;
    if (!importer.Import(obFactory::instance().database(), report))
        std::fprintf(stderr, "import failed: %s\n", importer.GetError().c_str());
    obFactory::instance().close();
}

// The names of the first `count` generated stations, as stored.
std::vector<std::string> Names(sqlite3* lean, int count)
{
    std::vector<std::string> names;
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(lean, "SELECT Name FROM obStation WHERE Stno = ?", -1, &query, nullptr);
    for (int i = 0; i < count; ++i)
    {
        sqlite3_bind_int(query, 1, GeneratedStationNumber(i));
        if (sqlite3_step(query) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
        sqlite3_reset(query);
    }
    sqlite3_finalize(query);
    return names;
}

// How many stations the selection panel lists at start, near enough: those of the first county.
int FirstCountyRows(const std::string& database)
{
    sqlite3* lean = bench::open_direct(database);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(lean, "SELECT COUNT(*) FROM obStation WHERE County = (SELECT MIN(County) FROM obStation)", -1,
                       &query, nullptr);
    const int rows = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
    sqlite3_finalize(query);
    sqlite3_close(lean);
    return rows;
}

using Points = std::vector<std::pair<double, double>>;

// Local calendar year and month of a day number.
std::pair<int, int> YearMonth(double jd)
{
    const std::time_t seconds = static_cast<std::time_t>(std::floor((jd + 0.001 - 2440587.5) * 86400.0));
    std::tm local;
    localtime_r(&seconds, &local);
    return {local.tm_year + 1900, local.tm_mon};
}

// Annual means of the years with all twelve months, written plainly.
Points LeanAnnualMeans(const Points& monthly)
{
    std::map<int, std::pair<int, double>> years;
    for (const auto& [jd, value] : monthly)
    {
        auto& year = years[YearMonth(jd).first];
        ++year.first;
        year.second += value;
    }
    Points annual;
    for (const auto& [year, months] : years)
        if (months.first == 12)
            annual.emplace_back(year, months.second / 12);
    return annual;
}

// The CSV table of the daily TAM of the stations named, written plainly.
std::size_t LeanCsv(sqlite3* lean, const std::vector<std::string>& names, const std::string& path)
{
    std::map<std::string, std::vector<double>> rows;
    for (int s = 0; s < static_cast<int>(names.size()); ++s)
    {
        for (const auto& [jd, value] : bench::LeanRead(lean, "obTempDay", GeneratedStationNumber(s)))
        {
            auto& cells = rows[bench::LocalDate(jd)];
            cells.resize(names.size(), NAN);
            cells[s] = value;
        }
    }
    std::vector<std::string> columns;
    for (const std::string& name : names)
        columns.push_back(name + ": DAILY_TEMPERATURE--TAM");
    return bench::WriteLeanCsv(path, columns, rows);
}

DataSources::SourceMap Entries(const std::vector<std::string>& names, const std::string& kind, bool annual)
{
    DataSources::SourceMap entries;
    for (const std::string& name : names)
    {
        const DataSource plain(kind, "TAM", name);
        const DataSource entry = annual ? *plain.WithSummary(Summary::Annual) : plain;
        entries.emplace(entry.Key(), entry);
    }
    return entries;
}

template <class Work> double Median(Work&& work)
{
    return bench::median_ms(kRuns, work);
}

} // namespace

int main(int argc, char** argv)
{
    if (!bench::StartGui(argc, argv, "bench_thousand"))
        return 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tundravik-bench-thousand-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string database = (folder / "thousand.clo").string();
    const std::string empty = (folder / "empty.clo").string();
    const std::string out = (folder / "table.csv").string();
    std::printf("%d stations: monthly 100 years each, daily 30 years for %d; median of %d runs; every ratio "
                "against the lean reference of the same run\n",
                kStations, kDailyStations, kRuns);

    // Import: the monthly report, then the daily one into the same database, through the
    // importer and through the lean importer.
    const std::string dailyReport = Generate(folder, false, kDailyStations, 30);
    const std::string monthlyReport = Generate(folder, true, kStations, 100);
    const std::string leanDatabase = (folder / "lean.clo").string();
    // The reports just written (some 240 MB) are written back to the disk in their own time,
    // some 30 seconds on, into whichever import runs then: both start from a disk with nothing
    // of the generator's left to write.
    sync();
    const double monthlyOurs = bench::time_ms([&] { ImportInto(database, monthlyReport); });
    const double monthlyLean = bench::time_ms([&] { bench::LeanImporter(leanDatabase, true).Run(monthlyReport); });
    bench::report("import monthly, 1000 x 100 years", monthlyOurs, monthlyLean, 1.3);
    std::filesystem::remove(leanDatabase);
    const double importOurs = bench::time_ms([&] { ImportInto(database, dailyReport); });
    const double importLean = bench::time_ms([&] { bench::LeanImporter(leanDatabase, true).Run(dailyReport); });
    bench::report("import daily, 100 x 30 years", importOurs, importLean, 1.3);
    obFactory::instance().open(empty); // an empty climate database
    obFactory::instance().close();
    std::filesystem::remove(leanDatabase);

    // Start: the main window with a database opened, next to an empty frame.
    const std::string configPath = (folder / "config").string();
    double parts[3] = {0, 0, 0}; // built, shown, database opened
    const auto mainWindow = [&](const std::string& path)
    {
        TundravikFrame* frame = nullptr;
        parts[0] += bench::time_ms(
            [&]
            {
                frame = new TundravikFrame(nullptr, -1,
                                           std::make_unique<wxFileConfig>("Tundravik", "Varnholt", configPath,
                                                                          wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
            });
        parts[1] += bench::time_ms(
            [&]
            {
                frame->Show();
                Pump();
            });
        parts[2] += bench::time_ms(
            [&]
            {
                frame->OpenDatabase(path);
                Pump();
            });
        return frame;
    };
    // The program started on each database as a user starts it, and the empty frame titled alike,
    // in turns; the first start of each is not counted (files not yet in the page cache).
    const std::string home = (folder / "home").string();
    std::filesystem::create_directories(home);
    // Beside the empty frame, the plainest frame with the controls the window shows at start (the
    // station list as long as the program's), which tells the toolkit's share from the program's.
    std::vector<double> frameTimes, emptyTimes, fullTimes, emptyControls, fullControls;
    for (int run = -1; run < kStartRuns; ++run)
    {
        for (const auto& [path, times, controls, rows] :
             {std::make_tuple(empty, &emptyTimes, &emptyControls, 0), std::make_tuple(database, &fullTimes, &fullControls, FirstCountyRows(database))})
        {
            const double frame =
                bench::MsToFirstPaint(FIRST_PAINT_HOOK, home, EMPTY_FRAME, {"Tundravik - " + path}, path);
            const double plain = bench::MsToFirstPaint(FIRST_PAINT_HOOK, home, CONTROLS_FRAME,
                                                       {"Tundravik - " + path, std::to_string(rows)}, path);
            const double ours = bench::MsToFirstPaint(FIRST_PAINT_HOOK, home, TUNDRAVIK_PROGRAM, {path}, path);
            if (frame < 0 || plain < 0 || ours < 0)
                std::fprintf(stderr, "a start showed no titled window\n");
            if (run >= 0)
            {
                frameTimes.push_back(frame);
                controls->push_back(plain);
                times->push_back(ours);
            }
        }
    }
    for (auto* times : {&frameTimes, &emptyTimes, &fullTimes, &emptyControls, &fullControls})
        std::sort(times->begin(), times->end());
    const double frameMedian = frameTimes[frameTimes.size() / 2];
    bench::report("start, empty database", emptyTimes[kStartRuns / 2], frameMedian, 1.3);
    bench::report("start, 1000 stations", fullTimes[kStartRuns / 2], frameMedian, 1.3);
    std::printf("  the same controls alone: %.1f ms and %.1f ms (%.2f and %.2f times the empty frame); the "
                "program %.2f and %.2f times that\n",
                emptyControls[kStartRuns / 2], fullControls[kStartRuns / 2],
                emptyControls[kStartRuns / 2] / frameMedian, fullControls[kStartRuns / 2] / frameMedian,
                emptyTimes[kStartRuns / 2] / emptyControls[kStartRuns / 2],
                fullTimes[kStartRuns / 2] / fullControls[kStartRuns / 2]);
    // Where the time goes, inside this process, where the toolkit has started already.
    for (const std::string& path : {empty, database})
    {
        mainWindow(path)->Destroy();
        Pump();
        obFactory::instance().close();
    }
    std::printf("  inside one process: window built %.1f ms, shown %.1f ms, database opened %.1f ms (mean of "
                "the two)\n",
                parts[0] / 2, parts[1] / 2, parts[2] / 2);

    sqlite3* lean = bench::open_direct(database);
    // The selection panel's lists, next to the two queries they need.
    {
        TundravikFrame* window = mainWindow(database);
        const double fill = Median([&] { window->GetSelectPanel()->Reload(); });
        const double direct = Median(
            [&]
            {
                std::vector<std::string> counties, stations;
                sqlite3_stmt* query = nullptr;
                sqlite3_prepare_v2(lean, "SELECT DISTINCT County FROM obStation", -1, &query, nullptr);
                while (sqlite3_step(query) == SQLITE_ROW)
                    counties.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
                sqlite3_finalize(query);
                std::sort(counties.begin(), counties.end());
                sqlite3_prepare_v2(lean, "SELECT Name FROM obStation WHERE County = ?", -1, &query, nullptr);
                sqlite3_bind_text(query, 1, counties.front().c_str(), -1, SQLITE_TRANSIENT);
                while (sqlite3_step(query) == SQLITE_ROW)
                    stations.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
                sqlite3_finalize(query);
                std::sort(stations.begin(), stations.end());
            });
        bench::report("selection panel fill", fill, direct, 100.0 / direct);
        std::printf("  (the panel's target is 100 ms: %s)\n", fill < 100 ? "met" : "MISSED");
        window->Destroy();
        Pump();
    }

    obFactory::instance().open(database);
    DataSources& registry = DataSources::Get();
    const std::vector<std::string> names = Names(lean, kEntries + 1);
    const std::vector<std::string> fifty(names.begin(), names.begin() + kEntries);

    // Add of 50 daily entries from nothing, and the 51st to them.
    const DataSources::SourceMap dailyEntries = Entries(fifty, kDailyTemperature, false);
    const double addOurs = Median(
        [&]
        {
            registry.Clear();
            registry.Add(kDailyTemperature, "TAM", std::set<std::string>(fifty.begin(), fifty.end()));
        });
    const double addLean = Median(
        [&]
        {
            for (int s = 0; s < kEntries; ++s)
                bench::LeanRead(lean, "obTempDay", GeneratedStationNumber(s));
        });
    bench::report("Add of 50 daily entries", addOurs, addLean, 1.5);
    std::vector<double> oneTimes;
    for (int run = 0; run < kRuns; ++run)
    {
        registry.Replace(dailyEntries);
        oneTimes.push_back(bench::time_ms([&] { registry.Add(kDailyTemperature, "TAM", {names[kEntries]}); }));
    }
    std::sort(oneTimes.begin(), oneTimes.end());
    const double oneLean = Median([&] { bench::LeanRead(lean, "obTempDay", GeneratedStationNumber(kEntries)); });
    bench::report("Add of the 51st to 50", oneTimes[kRuns / 2], oneLean, 1.5);

    // The same Add in the window, its notices handled and the chart drawn: once where the other
    // views were never opened, once after the Stripes and Years pages were looked at and the
    // Chart page chosen again. Pages not shown leave the Add's work for when they are shown.
    {
        TundravikFrame* window = mainWindow(database);
        double inWindow[2] = {0, 0};
        for (const bool seen : {false, true})
        {
            if (seen)
                for (const auto view : {TundravikFrame::ShownView::Stripes, TundravikFrame::ShownView::Years,
                                        TundravikFrame::ShownView::Chart})
                {
                    registry.Replace(dailyEntries);
                    window->ShowView(view);
                    Pump();
                }
            std::vector<double> times;
            for (int run = 0; run < kRuns; ++run)
            {
                registry.Replace(dailyEntries);
                Pump();
                times.push_back(bench::time_ms(
                    [&]
                    {
                        registry.Add(kDailyTemperature, "TAM", {names[kEntries]});
                        Pump();
                    }));
            }
            std::sort(times.begin(), times.end());
            inWindow[seen ? 1 : 0] = times[kRuns / 2];
        }
        std::printf("  the 51st Add in the window, chart drawn: %.2f ms; after the Stripes and Years pages were "
                    "seen once: %.2f ms\n",
                    inWindow[0], inWindow[1]);
        window->Destroy();
        Pump();
        obFactory::instance().open(database);
    }

    // Annual means of 50 monthly entries, from nothing.
    const DataSources::SourceMap annual = Entries(fifty, kMonthlyTemperature, true);
    const double summaryOurs = Median(
        [&]
        {
            registry.Clear();
            registry.Replace(annual);
        });
    const double summaryLean = Median(
        [&]
        {
            for (int s = 0; s < kEntries; ++s)
                LeanAnnualMeans(bench::LeanRead(lean, "obTempMon", GeneratedStationNumber(s)));
        });
    bench::report("annual means of 50, 100 years", summaryOurs, summaryLean, 2.0);

    // The CSV table of 50 daily entries, as the exporter makes it: series from nothing.
    std::string error;
    const double csvOurs = Median(
        [&]
        {
            registry.Clear();
            registry.Replace(dailyEntries);
            std::vector<const obTimeSeries*> series;
            for (const auto& one : registry.Series())
                series.push_back(one.get());
            WriteWholeFile(out, CsvTable(series, DateWindow{}), error);
        });
    const double csvLean = Median([&] { LeanCsv(lean, fifty, out); });
    bench::report("CSV table of 50 daily entries", csvOurs, csvLean, 1.5);

    registry.Clear();
    obFactory::instance().close();
    sqlite3_close(lean);
    std::filesystem::remove_all(folder);
    wxEntryCleanup();
    return error.empty() ? 0 : 1;
}
