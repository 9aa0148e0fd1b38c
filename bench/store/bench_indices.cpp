// Temperature indices of 50 stations with 31 years of days each (30 whole years, 1969-1998):
// each index of all stations against the plain SELECTs that read the values feeding it, and the
// percentile thresholds of the 30-year base with the in-base resampling against the same reads.

#include "BenchFile.h"
#include "ClimateIndices.h"
#include "DailyStations.h"
#include "obTempDay.h"
#include "obTimeSeries.h"
#include "sqlDatabase.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace
{

// Fills a scratch file with made-up daily temperatures, then measures three things per index: the
// plain SELECTs alone, the same SELECTs plus the index, and the store's reads plus the index. The
// ratio of the second to the first shows what computing adds to reading. A second loop does the
// same for the percentile thresholds. Only thresholds that turn out unusable change the exit code;
// slow results are just printed.
constexpr int kStations = 50;
constexpr int kDays = 11323; // from 1968-05-23 to 1999-05-22
constexpr int kRuns = 5;
constexpr int kBaseFrom = 1969;
constexpr int kBaseTo = 1998;

/// The station's series of one column with one SELECT on the C API, as a lean reader would.
std::unique_ptr<obTimeSeries> Select(sqlite3* db, int stno, const char* column)
{
    auto series = std::make_unique<obTimeSeries>(column);
    // A table name cannot be a bound parameter, so it goes into the text: station 1000 and TAX
    // give "SELECT JD, TAX FROM obTempDay_1000 ORDER BY ROWID".
    const std::string sql =
        "SELECT JD, " + std::string(column) + " FROM obTempDay_" + std::to_string(stno) + " ORDER BY ROWID";
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    // The most points a station can have here, so appending need not grow the array inside the
    // timed part.
    series->reserve(kDays);
    while (sqlite3_step(select) == SQLITE_ROW)
    {
        const double value = sqlite3_column_double(select, 1);
        // Drops the -9999 that marks a missing value, so the series has a gap on that day and its
        // points cannot be matched to days by position.
        if (value > -273.15)
            series->append(obPoint{sqlite3_column_double(select, 0), value});
    }
    sqlite3_finalize(select);
    return series;
}

// Owns the series whose raw pointers go to MakeDailyColumns. Callers declare it before the columns
// in the same scope, so it outlives them. A column the index does not need stays null.
struct Read
{
    std::unique_ptr<obTimeSeries> tx, tn, tg;
};

/// The columns an index is made of, each read with its own SELECT.
Read ReadFor(sqlite3* db, int stno, IndexInput input)
{
    Read read;
    // The tests exclude rather than select: TX reads TAX alone, TN reads TAN alone, and TG passes
    // all three tests and reads TAX, TAN and TAM.
    if (input != IndexInput::TN)
        read.tx = Select(db, stno, "TAX");
    if (input != IndexInput::TX)
        read.tn = Select(db, stno, "TAN");
    if (input == IndexInput::TG)
        read.tg = Select(db, stno, "TAM");
    return read;
}

/// The same columns through the store, as the program reads them.
Read StoreReadFor(sqlDatabase* db, int stno, IndexInput input)
{
    Read read;
    // The codes 4, 2 and 0 passed below stand where ReadFor names TAX, TAN and TAM. Both functions
    // must keep the same pairs and conditions, or the two timings cover different reads.
    auto one = [&](int code)
    {
        auto series = std::make_unique<obTimeSeries>("S");
        obTempDay::read_series(db, stno, -1, -1, code, *series);
        return series;
    };
    if (input != IndexInput::TN)
        read.tx = one(4);
    if (input != IndexInput::TX)
        read.tn = one(2);
    if (input == IndexInput::TG)
        read.tg = one(0);
    return read;
}

/// Milliseconds of this thread's processor time taken by `work`: other programs on a busy machine
/// take turns with it without counting, as they would in wall-clock time.
template <class Work> double cpu_ms(Work&& work)
{
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    // The nanosecond part may be negative and still adds up: from 1 s 900,000,000 ns to 2 s
    // 100,000,000 ns is 1000 - 800 = 200 ms.
    return (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
}

// Skips NaN steps, since a single one would turn the whole sum into NaN.
double Checksum(const IndexSteps& steps)
{
    double sum = 0.0;
    for (double v : steps.steps.values)
        if (!std::isnan(v))
            sum += v;
    return sum;
}

} // namespace

int main()
{
    // Blocks below 32 MiB come from the heap, and up to 256 MiB free at its top stays with the
    // process, so later runs reuse memory instead of paying for fresh pages.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    bench::ScratchFile file("bench_indices");
    {
        // The inner scope ends the writing database object before the two reading connections are
        // opened.
        auto database = sqlDatabase::open(file.path());
        bench::StoreDailyStations(database.get(), kStations, kDays,
                                  [](int s, int d, obTempDayValues& day)
                                  {
                                      // A seasonal swing with a wiggle of a few days; one day in 40
                                      // without TAN.
                                      const double season = 5.0 - 15.0 * std::cos((d + 140) * 2 * M_PI / 365.25);
                                      // The station number shifts the phase, so stations differ in
                                      // their values and not only in their gaps.
                                      const double wiggle = 4.0 * std::sin(d * 0.9 + s) + 2.0 * std::sin(d * 2.3);
                                      day.tax = season + wiggle + 5.0;
                                      // The gap moves with the station: station 0 lacks days 0,
                                      // 40, 80, station 1 lacks days 39, 79.
                                      day.tan = (d + s) % 40 == 0 ? -9999.0 : season + wiggle - 5.0;
                                      day.tam = season + wiggle;
                                  });
    }
    auto database = sqlDatabase::open(file.path());
    sqlite3* direct = bench::open_direct(file.path());
    std::printf("%d stations x %d days, best of %d runs in processor time; reads are one SELECT per column on the C "
                "API\n", kStations,
                kDays, kRuns);

    int failures = 0; // results that are wrong, not slow
    // The cast relies on the enumerators of ClimateIndex running from 0 to kClimateIndexCount - 1
    // without holes.
    for (int i = 0; i < kClimateIndexCount; ++i)
    {
        const ClimateIndexInfo& info = IndexInfo(static_cast<ClimateIndex>(i));
        double readMs = 1e300;
        double indexMs = 1e300;
        double storeMs = 1e300;
        double sum = 0.0;
        // Percentile indices compare with thresholds made once per station and kept.
        std::vector<PercentileBase> bases;
        // Made outside the timers and in station order, because the runs below look them up as
        // bases[s]. The vector is complete before any pointer into it is taken. For other indices
        // it stays empty and nullptr is passed instead.
        if (info.percentile)
        {
            for (int s = 0; s < kStations; ++s)
            {
                const Read read = ReadFor(direct, 1000 + s, info.input);
                const DailyColumns columns = MakeDailyColumns(read.tx.get(), read.tn.get(), read.tg.get());
                bases.push_back(MakePercentileBase(columns, columns.column(info.input), kBaseFrom, kBaseTo));
            }
        }
        // The three measurements take turns within a run, so a slow spell of the machine does not
        // fall on one of them alone.
        for (int run = 0; run < kRuns; ++run)
        {
            readMs = std::min(readMs, cpu_ms(
                                          [&]
                                          {
                                              for (int s = 0; s < kStations; ++s)
                                                  ReadFor(direct, 1000 + s, info.input);
                                          }));
            indexMs = std::min(indexMs, cpu_ms(
                                            [&]
                                            {
                                                // Starts again in each run; otherwise the printed
                                                // checksum would add up all five.
                                                sum = 0.0;
                                                for (int s = 0; s < kStations; ++s)
                                                {
                                                    const Read read = ReadFor(direct, 1000 + s, info.input);
                                                    const DailyColumns columns = MakeDailyColumns(
                                                        read.tx.get(), read.tn.get(), read.tg.get());
                                                    sum += Checksum(ComputeIndex(info.index, info.monthly, columns,
                                                                                 info.percentile ? &bases[s] : nullptr));
                                                }
                                            }));
            storeMs = std::min(storeMs, cpu_ms(
                                            [&]
                                            {
                                                for (int s = 0; s < kStations; ++s)
                                                {
                                                    const Read read = StoreReadFor(database.get(), 1000 + s, info.input);
                                                    const DailyColumns columns = MakeDailyColumns(
                                                        read.tx.get(), read.tn.get(), read.tg.get());
                                                    ComputeIndex(info.index, info.monthly, columns,
                                                                 info.percentile ? &bases[s] : nullptr);
                                                }
                                            }));
        }
        const std::string what = std::string(info.name) + (info.monthly ? " monthly" : " annual");
        // indexMs includes its own reads, so a ratio of 1.2 means that computing took a fifth of
        // the reading time: 12 ms against 10 ms.
        bench::report(what.c_str(), indexMs, readMs, 1.2);
        // The checksum comes from the indices computed on the direct reads, and the store's ratio
        // is printed without a target.
        std::printf("    through the store's reads: %.2f ms, ratio %.2f (checksum %.1f)\n", storeMs, storeMs / readMs, sum);
    }

    for (const char* column : {"TAX", "TAN"})
    {
        // Decided by the letters after the T: "TAX" gives TX, "TAN" gives TN.
        const IndexInput input = column[1] == 'A' && column[2] == 'X' ? IndexInput::TX : IndexInput::TN;
        double readMs = 1e300;
        double baseMs = 1e300;
        int usable = 0;
        for (int run = 0; run < kRuns; ++run)
        {
            readMs = std::min(readMs, cpu_ms(
                                          [&]
                                          {
                                              for (int s = 0; s < kStations; ++s)
                                                  Select(direct, 1000 + s, column);
                                          }));
            baseMs = std::min(baseMs, cpu_ms(
                                          [&]
                                          {
                                              // Reset per run, so that it ends as the count of one
                                              // pass over the stations, which is compared with
                                              // kStations below.
                                              usable = 0;
                                              for (int s = 0; s < kStations; ++s)
                                              {
                                                  const Read read = ReadFor(direct, 1000 + s, input);
                                                  const DailyColumns columns =
                                                      MakeDailyColumns(read.tx.get(), read.tn.get(), nullptr);
                                                  // The base is a temporary, made anew for each
                                                  // station and run, so its full cost is timed. The
                                                  // data begins in 1968 and ends in 1999, which covers
                                                  // the base years 1969 to 1998 whole.
                                                  usable += MakePercentileBase(columns, columns.column(input),
                                                                               kBaseFrom, kBaseTo)
                                                                .usable();
                                              }
                                          }));
        }
        const std::string what = std::string(column) + " thresholds, 30-year base";
        bench::report(what.c_str(), baseMs, readMs, 1.5);
        // Adds at most one per column: 49 usable stations of 50 count the same as none.
        failures += usable != kStations ? 1 : 0; // a missed target is reported, not a failure
    }
    sqlite3_close(direct);
    return failures == 0 ? 0 : 1;
}
