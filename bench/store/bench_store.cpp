// Reading a 100,000-row daily table as a series and averaging it over 365.25 days, through the
// store and with one plain SELECT of the same table plus the same averaging.

#include "BenchFile.h"
#include "RunningAverage.h"
#include "obTempDay.h"
#include "obTimeSeries.h"
#include "sqlDatabase.h"
#include "sqlTransaction.h"

#include <algorithm>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

namespace
{

constexpr int kRows = 100000;
constexpr int kRuns = 5;
constexpr double kWindow = 365.25;
constexpr std::int32_t kStation = 18700;

void fill(const std::string& path)
{
    auto database = sqlDatabase::open(path);
    sqlTransaction transaction(database.get());
    obTempDay day(database.get(), kStation);
    for (int i = 0; i < kRows; ++i)
    {
        // Every tenth TAN missing, as reports have them.
        const double tan = i % 10 == 3 ? -9999.0 : -5.0 + (i % 365) * 0.1;
        day.save_values(obTempDayValues{2440587.5 + i, 1.0, tan, 2.0}, false);
    }
}

struct Outcome
{
    std::size_t points = 0;
    std::size_t averaged = 0;
    double sum = 0.0;
};

Outcome summarise(const obTimeSeries& series, const obTimeSeries& average)
{
    Outcome outcome{series.size(), average.size(), 0.0};
    for (const obPoint& p : average)
    {
        outcome.sum += p.x + p.y;
    }
    return outcome;
}

double through_store(sqlDatabase* database, Outcome& outcome)
{
    return bench::time_ms(
        [&]
        {
            obTimeSeries series("S");
            obTempDay::read_series(database, kStation, -1, -1, 2, series);
            outcome = summarise(series, *series.running_average(kWindow));
        });
}

double single_select(sqlDatabase* database, Outcome& outcome)
{
    return bench::time_ms(
        [&]
        {
            obTimeSeries series("S");
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(database->handle(), "SELECT JD, TAN FROM obTempDay_18700 ORDER BY ROWID", -1,
                               &select, nullptr);
            while (sqlite3_step(select) == SQLITE_ROW)
            {
                const double value = sqlite3_column_double(select, 1);
                if (value > -273.15)
                {
                    series.append(obPoint{sqlite3_column_double(select, 0), value});
                }
            }
            sqlite3_finalize(select);
            outcome = summarise(series, *series.running_average(kWindow));
        });
}

/// The same reads as the store makes (the row ids, then one SELECT per row inside one read
/// lock) on the C API: what any reader bound to one SELECT per row costs at the least.
double per_row_direct(sqlDatabase* database, Outcome& outcome)
{
    return bench::time_ms(
        [&]
        {
            obTimeSeries series("S");
            sqlite3* db = database->handle();
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            std::vector<sqlite3_int64> ids;
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, "SELECT ROWID FROM obTempDay_18700 ;", -1, &select, nullptr);
            while (sqlite3_step(select) == SQLITE_ROW)
            {
                ids.push_back(sqlite3_column_int64(select, 0));
            }
            sqlite3_finalize(select);
            sqlite3_prepare_v2(db, "SELECT JD, TAM, TAN, TAX FROM obTempDay_18700 WHERE ROWID=?;", -1,
                               &select, nullptr);
            series.reserve(ids.size());
            for (sqlite3_int64 id : ids)
            {
                sqlite3_bind_int64(select, 1, id);
                if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_double(select, 2) > -273.15)
                {
                    series.append(
                        obPoint{sqlite3_column_double(select, 0), sqlite3_column_double(select, 2)});
                }
                sqlite3_reset(select);
            }
            sqlite3_finalize(select);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            outcome = summarise(series, *series.running_average(kWindow));
        });
}

} // namespace

int main()
{
    // Freed blocks stay with the process. Otherwise whether a run's large arrays come from the
    // heap or from fresh pages, a fault each, depends on what the run before it happened to free,
    // and the single SELECT, which cannot reserve its series, pays for that at random.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    bench::ScratchFile file("bench_store");
    fill(file.path());
    auto database = sqlDatabase::open(file.path());

    double store_ms = 1e300;
    double select_ms = 1e300;
    double per_row_ms = 1e300;
    Outcome store;
    Outcome plain;
    Outcome per_row;
    for (int run = 0; run < kRuns; ++run)
    {
        select_ms = std::min(select_ms, single_select(database.get(), plain));
        store_ms = std::min(store_ms, through_store(database.get(), store));
        per_row_ms = std::min(per_row_ms, per_row_direct(database.get(), per_row));
    }
    std::printf("%d daily rows, %zu points, %zu averaged points, best of %d runs\n", kRows, store.points,
                store.averaged, kRuns);
    bench::report("read_series + running average", store_ms, select_ms, 3.0);
    std::printf(
        "  one SELECT per row on the C API: %.2f ms, %.2f times the single SELECT; the store takes %.2f "
        "times that\n",
        per_row_ms, per_row_ms / select_ms, store_ms / per_row_ms);
    if (store.points != plain.points || store.averaged != plain.averaged || store.sum != plain.sum ||
        per_row.sum != plain.sum)
    {
        std::printf("the two reads differ\n");
        return 1;
    }
    return 0;
}
