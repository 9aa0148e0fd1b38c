// Imports generated daily reports (10 and 50 stations x 30 years) through the importer and, in
// the same run, through a lean importer written straight on expat and SQLite's C API, the way
// a careful engineer would write one without this program's code: a streaming parser, one
// prepared INSERT per table, one transaction per station, and its own day numbers from
// mktime, worked out once per distinct date text. Each runs with TZ unset, as users run the
// program, and with TZ=Europe/Oslo. Also measured: the lean importer calling mktime for every
// row (what the memo saves), the importer with a progress sink that counts its calls, peak
// memory against the report's size, and how a "billion laughs" file is refused.

#include "BenchFile.h"
#include "LeanImport.h"
#include "ReportGenerator.h"
#include "wxImportXml.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <expat.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <wx/log.h>

#include "obFactory.h"

namespace
{

using bench::LeanImporter;

long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length + 1);
    return -1;
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

struct Outcome
{
    double seconds = 1e9;
    double cpuSeconds = 1e9;
    long peakKiB = 0;
    long calls = 0;
};

// Runs `work` in a child process under time zone `zone` (null: TZ unset), so that memory
// freed by an earlier run does not hide the peak of this one and no run sees another's zone.
template <class Work> Outcome Measure(const char* zone, Work&& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        std::exit(1);
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        if (zone)
            setenv("TZ", zone, 1);
        else
            unsetenv("TZ");
        tzset();
        Outcome outcome;
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        outcome.calls = work();
        outcome.cpuSeconds = CpuSeconds() - cpuStart;
        outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        outcome.peakKiB = StatusKiB("VmHWM:");
        const ssize_t written = write(channel[1], &outcome, sizeof outcome);
        _exit(written == sizeof outcome ? 0 : 1);
    }
    close(channel[1]);
    Outcome outcome;
    const ssize_t got = read(channel[0], &outcome, sizeof outcome);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != sizeof outcome || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::fprintf(stderr, "a measured run failed\n");
        std::exit(1);
    }
    return outcome;
}

// Counts the importer's progress calls and always lets it go on.
class CountingProgress : public ImportProgress
{
public:
    bool Update(const ImportPosition&) override
    {
        ++calls;
        return true;
    }
    long calls = 0;
};

long Import(const std::string& database, const std::string& report, ImportProgress* progress, bool whole = false)
{
    obFactory::instance().open(database);
    wxImportXml importer;
    importer.SetProgress(progress, ImportPosition());
    sqlDatabase* db = obFactory::instance().database();
    if (!(whole ? importer.ImportWhole(db, report) : importer.Import(db, report)))
        std::fprintf(stderr, "import failed: %s%s\n", importer.GetError().c_str(),
                     importer.GetReadError().c_str());
    obFactory::instance().close();
    return 0;
}

// Every day number and value of every station, to compare the two databases by.
std::string Checksum(const std::string& database, int stations)
{
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    long rows = 0;
    double sum = 0;
    for (int i = 0; i < stations; ++i)
    {
        sqlite3_stmt* query = nullptr;
        const std::string sql = "SELECT count(*), total(JD * 7 + TAM + TAN * 3 + TAX * 5) FROM obTempDay_" +
                                std::to_string(GeneratedStationNumber(i));
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
        {
            rows += sqlite3_column_int64(query, 0);
            sum += sqlite3_column_double(query, 1);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    char text[64];
    std::snprintf(text, sizeof text, "%ld rows, %.6f", rows, sum);
    return text;
}

struct Variant
{
    const char* name;
    int kind; // 0 lean with memo, 1 lean per row, 2 importer, 3 importer with progress, 4 whole document
};

const Variant variants[] = {
    {"lean expat importer (reference)", 0},
    {"lean importer, mktime every row", 1},
    {"importer", 2},
    {"importer with a progress sink", 3},
    {"importer reading the document whole", 4},
};
constexpr int variantCount = sizeof variants / sizeof variants[0];

bool Compare(const std::filesystem::path& folder, int stations, int years, int rounds)
{
    const std::string report = (folder / "daily.xml").string();
    ReportOptions options;
    options.stations = stations;
    options.years = years;
    long rows = 0;
    {
        std::ofstream out(report, std::ios::binary);
        rows = WriteReport(out, options);
    }
    const double megabytes = std::filesystem::file_size(report) / 1048576.0;
    bool met = true;
    for (const char* zone : {static_cast<const char*>(nullptr), "Europe/Oslo"})
    {
        std::printf("\n%d stations x %d years, daily: %ld rows, %.1f MB; TZ %s\n", stations, years, rows,
                    megabytes, zone ? zone : "unset");
        Outcome best[variantCount];
        std::string sums[variantCount];
        for (int round = 0; round < rounds; ++round)
        {
            for (const Variant& variant : variants)
            {
                const std::string database =
                    (folder / ("v" + std::to_string(variant.kind) + ".clo")).string();
                std::filesystem::remove(database);
                const Outcome outcome =
                    Measure(zone,
                            [&]() -> long
                            {
                                if (variant.kind < 2)
                                {
                                    LeanImporter(database, variant.kind == 0).Run(report);
                                    return 0;
                                }
                                CountingProgress progress;
                                Import(database, report, variant.kind == 3 ? &progress : nullptr,
                                       variant.kind == 4);
                                return progress.calls;
                            });
                sums[variant.kind] = Checksum(database, stations);
                Outcome& kept = best[variant.kind];
                kept.seconds = std::min(kept.seconds, outcome.seconds);
                kept.cpuSeconds = std::min(kept.cpuSeconds, outcome.cpuSeconds);
                kept.peakKiB = std::max(kept.peakKiB, outcome.peakKiB);
                kept.calls = outcome.calls;
                std::filesystem::remove(database);
            }
        }
        const Outcome& reference = best[0];
        for (const Variant& variant : variants)
        {
            const Outcome& o = best[variant.kind];
            std::printf(
                "  %-32s %7.3f s (cpu %7.3f s)  ratio %5.2f (cpu %5.2f)  peak %6.1f MB = %4.1fx report",
                variant.name, o.seconds, o.cpuSeconds, o.seconds / reference.seconds,
                o.cpuSeconds / reference.cpuSeconds, o.peakKiB / 1024.0, o.peakKiB / 1024.0 / megabytes);
            if (variant.kind == 3)
                std::printf("  %ld progress calls", o.calls);
            std::printf("\n");
            if (sums[variant.kind] != sums[0])
            {
                std::printf("  ^ stored something else: %s against %s\n", sums[variant.kind].c_str(),
                            sums[0].c_str());
                met = false;
            }
        }
        std::printf("  streamed against whole: time %.2fx, peak memory %.2fx\n",
                    best[2].seconds / best[4].seconds, static_cast<double>(best[2].peakKiB) / best[4].peakKiB);
        for (int kind : {2, 3})
        {
            const double ratio = best[kind].seconds / reference.seconds;
            const double memory = best[kind].peakKiB / 1024.0;
            std::printf("  %s: time %.2fx the reference (target <= 1.3): %s; peak memory %.1f MB "
                        "(target < 64): %s\n",
                        variants[kind].name, ratio, ratio <= 1.3 ? "met" : "MISSED", memory,
                        memory < 64 ? "met" : "MISSED");
            met = met && ratio <= 1.3 && memory < 64;
        }
    }
    return met;
}

// A document type whose entities double thirty times over: expanded, a few gigabytes.
void BillionLaughs(const std::filesystem::path& folder)
{
    std::string bomb = "<?xml version='1.0'?>\n<!DOCTYPE report [\n<!ENTITY a0 'ha'>\n";
    for (int i = 1; i < 30; ++i)
        bomb += "<!ENTITY a" + std::to_string(i) + " '&a" + std::to_string(i - 1) + ";&a" +
                std::to_string(i - 1) + ";'>\n";
    bomb += "]>\n<report name='DAILY_VALUES'><n>&a29;</n></report>\n";
    const std::string path = (folder / "laughs.xml").string();
    std::ofstream(path, std::ios::binary) << bomb;
    const std::string database = (folder / "laughs.clo").string();
    const Outcome base = Measure(nullptr, []() -> long { return 0; });
    const Outcome outcome = Measure(nullptr,
                                    [&]() -> long
                                    {
                                        obFactory::instance().open(database);
                                        wxLogNull refusalGoesToTheLog;
                                        wxImportXml importer;
                                        const bool imported =
                                            importer.Import(obFactory::instance().database(), path);
                                        obFactory::instance().close();
                                        return imported ? 1 : 0;
                                    });
    std::printf("\nbillion laughs: %s in %.4f s, peak %.1f MB (%.1f MB above an empty run)\n",
                outcome.calls ? "IMPORTED" : "refused", outcome.seconds, outcome.peakKiB / 1024.0,
                (outcome.peakKiB - base.peakKiB) / 1024.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Each measured run sets its own zone: TZ unset as users run the program, then Oslo.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tundravik-bench-import-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::printf("best of %d rounds; every ratio is against the reference in the same run\n", rounds);
    bool met = Compare(folder, 10, 30, rounds);
    met = Compare(folder, 50, 30, rounds) && met;
    BillionLaughs(folder);
    std::filesystem::remove_all(folder);
    return met ? 0 : 1;
}
