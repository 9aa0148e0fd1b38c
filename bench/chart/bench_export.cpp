// tundravik-export's work for ten stations with 30 years of daily values each: the table as
// CSV and the chart as SVG and PNG, each next to the lean way of doing the same job without
// our layers (SQLite's C API, a map of dates, cairo directly), side by side in one run. Needs
// no display, as the exporter does. Run it as users run the exporter: TZ unset.

#include "BenchFile.h"
#include "LeanCsv.h"
#include "ChartBuilder.h"
#include "ChartExport.h"
#include "CsvExport.h"
#include "DailyStations.h"
#include "DataSources.h"
#include "OutputFile.h"
#include "obFactory.h"

#include <cairo-svg.h>
#include <cairo.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <wx/init.h>

namespace
{

constexpr int kStations = 10;
constexpr int kDays = 11000; // 30 years
constexpr int kWidth = 960;
constexpr int kHeight = 600;

double Temperature(int station, int day)
{
    unsigned noise = static_cast<unsigned>(day * 2654435761u + station * 40503u) >> 20;
    return 4.0 + station + 12.0 * std::sin(day * 2 * M_PI / 365.25) + (noise % 100) / 10.0 - 5.0;
}

std::string databasePath;

/// The exporter's own path, as one run of it goes: the database opened, the registry computing
/// the series (nothing kept from an earlier round), then the table or the chart.
std::vector<const obTimeSeries*> Registry()
{
    obFactory::instance().open(databasePath);
    DataSources& registry = DataSources::Get();
    std::set<std::string> stations;
    for (int s = 0; s < kStations; ++s)
        stations.insert(bench::StationName(s));
    registry.Clear();
    for (const std::string& station : stations)
        registry.Insert(DataSource(kDailyTemperature, "TAM", station));
    registry.Recompute();
    std::vector<const obTimeSeries*> series;
    for (const auto& one : registry.Series())
        series.push_back(one.get());
    return series;
}

struct Column
{
    std::vector<double> x, y;
};

/// The lean read: a connection of its own and one prepared SELECT per station's table with
/// SQLite's C API.
std::vector<Column> ReadDirect()
{
    sqlite3* db = bench::open_direct(databasePath);
    std::vector<Column> columns(kStations);
    for (int s = 0; s < kStations; ++s)
    {
        const std::string sql = "SELECT JD, TAM FROM obTempDay_" + std::to_string(1000 + s) + " ORDER BY JD";
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
        {
            const double value = sqlite3_column_double(statement, 1);
            if (!(value > -273.15))
                continue;
            columns[s].x.push_back(sqlite3_column_double(statement, 0));
            columns[s].y.push_back(value);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return columns;
}

/// The lean table: rows by local date in a map, numbers with to_chars, one write.
std::size_t DirectCsv(const std::string& path)
{
    const std::vector<Column> columns = ReadDirect();
    std::map<std::string, std::vector<double>> rows;
    for (int s = 0; s < kStations; ++s)
    {
        for (std::size_t i = 0; i < columns[s].x.size(); ++i)
        {
            auto& cells = rows[bench::LocalDate(columns[s].x[i])];
            cells.resize(kStations, NAN);
            cells[s] = columns[s].y[i];
        }
    }
    std::vector<std::string> names;
    for (int s = 0; s < kStations; ++s)
        names.push_back(bench::StationName(s) + ": DAILY_TEMPERATURE--TAM");
    return bench::WriteLeanCsv(path, names, rows);
}

/// The lean picture: the points as one polyline per station on a cairo surface.
void DirectChart(cairo_surface_t* surface)
{
    const std::vector<Column> columns = ReadDirect();
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const Column& column : columns)
        for (std::size_t i = 0; i < column.x.size(); ++i)
        {
            minX = std::min(minX, column.x[i]);
            maxX = std::max(maxX, column.x[i]);
            minY = std::min(minY, column.y[i]);
            maxY = std::max(maxY, column.y[i]);
        }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1);
    for (std::size_t s = 0; s < columns.size(); ++s)
    {
        cairo_set_source_rgb(cr, s % 2, 0, 1 - s % 2);
        for (std::size_t i = 0; i < columns[s].x.size(); ++i)
        {
            const double x = (columns[s].x[i] - minX) * kWidth / (maxX - minX);
            const double y = kHeight - (columns[s].y[i] - minY) * kHeight / (maxY - minY);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
}

void Report(const char* what, double ours, double lean)
{
    std::printf("%-34s tundravik-export %8.1f ms   lean %8.1f ms   ratio %.2f\n", what, ours, lean, ours / lean);
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer(argc, argv);
    bench::ScratchFile file("bench_export");
    sqlDatabase* database = obFactory::instance().open(file.path());
    if (!database)
        return 1;
    bench::StoreDailyStations(database, kStations, kDays,
                              [](int station, int day, obTempDayValues& values)
                              { values.tam = values.tan = values.tax = Temperature(station, day); });
    databasePath = file.path();
    const std::string out = file.path() + ".out";
    ImageSize size;
    size.width = kWidth;
    size.height = kHeight;
    std::string error;
    ChartSettings settings;

    const double csvOurs = bench::median_ms(5,
                                            [&]
                                            {
                                                WriteWholeFile(out, CsvTable(Registry(), DateWindow{settings.dateLow,
                                                                                                     settings.dateHigh}),
                                                               error);
                                            });
    const double csvLean = bench::median_ms(5, [&] { DirectCsv(out); });
    std::vector<const obTimeSeries*> computed;
    const double registryOnly = bench::median_ms(5, [&] { computed = Registry(); });
    const double tableOnly = bench::median_ms(5, [&] { CsvTable(computed, DateWindow{}); });
    std::printf("  of which the registry %.1f ms, the table text %.1f ms\n", registryOnly, tableOnly);
    Report("CSV table, 10 x 30 years daily", csvOurs, csvLean);

    // The same chart through the exporter, then as bare polylines on a surface of the format.
    auto compare = [&](const char* what, ImageFormat format, auto&& leanSurface)
    {
        const double ours = bench::median_ms(5,
                                             [&]
                                             {
                                                 auto chart = BuildChart(Registry(), settings, HiddenKeys(),
                                                                         ValueWindow());
                                                 WriteChartImage(*chart, format, size, out, error);
                                             });
        const double lean = bench::median_ms(5,
                                             [&]
                                             {
                                                 cairo_surface_t* surface = leanSurface();
                                                 DirectChart(surface);
                                                 if (format == ImageFormat::Png)
                                                     cairo_surface_write_to_png(surface, out.c_str());
                                                 cairo_surface_destroy(surface);
                                             });
        Report(what, ours, lean);
    };
    compare("SVG chart 960x600", ImageFormat::Svg,
            [&] { return cairo_svg_surface_create(out.c_str(), kWidth * 0.75, kHeight * 0.75); });
    compare("PNG chart 960x600", ImageFormat::Png,
            [&] { return cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight); });

    std::remove(out.c_str());
    DataSources::Get().Clear();
    obFactory::instance().close();
    return error.empty() ? 0 : 1;
}
