// Imports generated GHCN-Daily stations (200 stations x 100 years unless told otherwise) and a
// generated MET Norway download (about 50 MB) through the importer and, in the same run,
// through a lean reader written straight on the C library and SQLite's C API the way a careful
// engineer would: fgets line by line, one prepared INSERT per table, one transaction per
// station, day numbers from mktime once per distinct date. Each side runs in a child process of
// its own with TZ unset, so that its peak memory is its own.
//
//   bench_opendata [STATIONS [YEARS [MET_STATIONS]]]

#include "BenchFile.h"
#include "OpenDataGenerator.h"
#include "OpenDataImport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "obFactory.h"

namespace
{

// Times the program's importer against a hand-written reader on the same generated files and
// prints how they compare. main writes the files, then runs Ours and LeanGhcn, later Ours and
// LeanMet, through InChild, with a separate scratch database for either side. The parent learns of
// success through the child's exit status and takes time and peak memory from outside, gathers
// them in this struct and hands both to Report. The lean readers share LeanStore, which needs
// Begin before Day and Commit after a station's last day, and LeanDays, whose memo lasts for one
// run. The stored rows are not compared, and a missed target does not change the exit code.
struct Run
{
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

// Runs `work` in a child process; its time and peak resident memory.
template <class Work> Run InChild(Work&& work)
{
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    // _exit skips the exit handlers and the flushing of stdio buffers copied from the parent. With
    // plain exit, report text still waiting in the parent's buffer could be printed twice when
    // output goes to a file.
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    // wait4 returns the usage of this one child, so an earlier run's larger peak cannot leak into
    // this figure, as it would with totals over past children.
    wait4(child, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux gives ru_maxrss in KiB, the unit Report expects.
    run.peakKiB = usage.ru_maxrss;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
    // A child ended by a signal counts as failed too, since WIFEXITED is false for it.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The lean reader's day numbers: local midnight through mktime, once per date.
class LeanDays
{
public:
    double Daily(int year, int month, int day)
    {
        // Month and day take two digits each, so dates cannot collide: 1 January 1920 becomes
        // 19200101.
        const int key = year * 10000 + month * 100 + day;
        const auto known = memo_.find(key);
        if (known != memo_.end())
            return known->second;
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        // -1 leaves it to mktime to find out whether summer time applies on that date.
        local.tm_isdst = -1;
        // Seconds become days, are shifted by the Julian date of the Unix epoch, and are cut, not
        // rounded, to three decimals. Midnight on 1 January 1970 in UTC gives 2440587.5; in a zone
        // one hour ahead, mktime gives -3600, and 2440587.4583 is cut to 2440587.458.
        const double jd = static_cast<double>(static_cast<long long>(
                              (static_cast<double>(std::mktime(&local)) / 86400.0 + 2440587.5) * 1000.0)) /
                          1000.0;
        memo_.emplace(key, jd);
        return jd;
    }

private:
    std::unordered_map<int, double> memo_;
};

// The lean side's writes: one prepared INSERT per table, one transaction per station.
class LeanStore
{
public:
    explicit LeanStore(const std::string& path) : db_(bench::open_direct(path))
    {
        sqlite3_exec(db_,
                     "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude REAL, Name TEXT, "
                     "Region TEXT, Stno INTEGER, Vfrom TEXT, Vuntil TEXT, PRIMARY KEY (Stno));",
                     nullptr, nullptr, nullptr);
        // Has to follow the CREATE TABLE, because SQLite resolves table and column names when it
        // prepares a statement.
        sqlite3_prepare_v2(db_, "INSERT INTO obStation (Stno, Name, County) VALUES (?, ?, 'ZZ');", -1, &station_,
                           nullptr);
    }
    // Statements go before the connection: sqlite3_close refuses to close while one is still open.
    // Finalizing a null day_, when no station was begun, does nothing.
    ~LeanStore()
    {
        sqlite3_finalize(station_);
        sqlite3_finalize(day_);
        sqlite3_close(db_);
    }
    // Opens the transaction first, so that the station's table, its row in obStation and its days
    // are committed together.
    void Begin(int stno, const char* name)
    {
        sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr);
        const std::string table = "obTempDay_" + std::to_string(stno);
        sqlite3_exec(db_, ("CREATE TABLE " + table + " (JD REAL, TAM REAL, TAN REAL, TAX REAL, PRIMARY KEY (JD));").c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_bind_int(station_, 1, stno);
        // SQLITE_TRANSIENT makes SQLite keep its own copy. A reset does not clear bindings, and
        // LeanMet passes a pointer into a line buffer that the next read overwrites.
        sqlite3_bind_text(station_, 2, name, -1, SQLITE_TRANSIENT);
        sqlite3_step(station_);
        sqlite3_reset(station_);
        // The INSERT names the station's table, so it cannot be reused for the next station. The
        // old one is released here before day_ is overwritten; for the first station it is null.
        sqlite3_finalize(day_);
        sqlite3_prepare_v2(db_, ("INSERT INTO " + table + " (JD, TAM, TAN, TAX) VALUES (?, ?, ?, ?);").c_str(), -1,
                           &day_, nullptr);
    }
    void Day(double jd, double tam, double tan, double tax)
    {
        sqlite3_bind_double(day_, 1, jd);
        sqlite3_bind_double(day_, 2, tam);
        sqlite3_bind_double(day_, 3, tan);
        sqlite3_bind_double(day_, 4, tax);
        sqlite3_step(day_);
        // Without the reset, SQLite would reject the binds for the next day.
        sqlite3_reset(day_);
    }
    void Commit() { sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_;
    sqlite3_stmt* station_ = nullptr;
    sqlite3_stmt* day_ = nullptr;
};

// Treats one file as one station. Numbers are handed out from 1000000000 in file order, and the
// path serves as the name.
bool LeanGhcn(const std::vector<std::string>& files, const std::string& database)
{
    LeanStore store(database);
    LeanDays days;
    int stno = 1000000000;
    char line[512];
    for (const std::string& path : files)
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return false;
        store.Begin(stno++, path.c_str());
        // A month's three element lines, then its days.
        double values[3][31];
        int year = 0, month = 0;
        // Writes the month held in `values`, so it must run before year, month or values change,
        // and with month between 1 and 12. A day is stored if at least one of the three elements
        // is present; the others go in as -9999. February has 29 days in 2000 but 28 in 1900,
        // which divides by 100 and not by 400.
        const auto flush = [&]
        {
            static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
            const int last = month == 2 && leap ? 29 : lengths[month - 1];
            for (int d = 0; d < last; ++d)
                if (values[0][d] > -9999 || values[1][d] > -9999 || values[2][d] > -9999)
                    store.Day(days.Daily(year, month, d + 1), values[0][d], values[1][d], values[2][d]);
        };
        while (std::fgets(line, sizeof line, file))
        {
            // 21 characters of heading and 31 cells of 8 make 269; a shorter line would let the
            // cell loop read past its text.
            if (std::strlen(line) < 269)
                continue;
            const int y = (line[11] - '0') * 1000 + (line[12] - '0') * 100 + (line[13] - '0') * 10 + (line[14] - '0');
            const int m = (line[15] - '0') * 10 + (line[16] - '0');
            // Element lines of a month are expected to stand together, as a change of year or
            // month is what ends it. Month 0 means that nothing has been read yet, so there is
            // nothing to flush.
            if (y != year || m != month)
            {
                if (month != 0)
                    flush();
                year = y;
                month = m;
                for (auto& element : values)
                    for (double& value : element)
                        value = -9999;
            }
            // The index matches the argument order of LeanStore::Day: TAM, TAN, TAX. Lines with
            // other elements are skipped after the month check, so they may start a month, which
            // stores nothing if it stays empty.
            const int k = std::strncmp(line + 17, "TAVG", 4) == 0   ? 0
                          : std::strncmp(line + 17, "TMIN", 4) == 0 ? 1
                          : std::strncmp(line + 17, "TMAX", 4) == 0 ? 2
                                                                    : -1;
            if (k < 0)
                continue;
            for (int d = 0; d < 31; ++d)
            {
                char cell[6];
                // Day 1 has its value at 21 to 25 and day 31 at 261 to 265. The copy ends the
                // number there, before the flags.
                std::memcpy(cell, line + 21 + 8 * d, 5);
                cell[5] = '\0';
                const int value = std::atoi(cell);
                // The seventh character of a cell is GHCN-Daily's quality flag; a value with a
                // flag set stays missing. Values are in tenths, so 123 is stored as 12.3.
                if (value != -9999 && line[21 + 8 * d + 6] == ' ')
                    values[k][d] = value / 10.0;
            }
        }
        // No later line announces the end of the last month, so it is written here.
        if (month != 0)
            flush();
        std::fclose(file);
        store.Commit();
    }
    return true;
}

// Expects the rows of a station to stand together: a new station number commits the open
// transaction and begins another.
bool LeanMet(const std::string& path, const std::string& database)
{
    LeanStore store(database);
    LeanDays days;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    char line[512];
    std::fgets(line, sizeof line, file); // the column names
    int current = -1;
    while (std::fgets(line, sizeof line, file))
    {
        char* fields[8];
        int count = 0;
        // Splits the line in place by putting an end mark over each semicolon found, so the fields
        // point into `line` and hold until the next fgets. It stops after eight fields.
        for (char* at = line; count < 8;)
        {
            fields[count++] = at;
            char* next = std::strchr(at, ';');
            if (next == nullptr)
                break;
            *next = '\0';
            at = next + 1;
        }
        // Drops lines that are not observations; this also guarantees that fields 2 to 5, read
        // below, exist.
        if (count < 6 || std::strncmp(fields[1], "SN", 2) != 0)
            continue;
        const int stno = std::atoi(fields[1] + 2);
        if (stno != current)
        {
            if (current >= 0)
                store.Commit();
            store.Begin(stno, fields[0]);
            current = stno;
        }
        int day = 0, month = 0, year = 0;
        std::sscanf(fields[2], "%d.%d.%d", &day, &month, &year);
        double values[3];
        for (int k = 0; k < 3; ++k)
        {
            // Turns a decimal comma into the point strtod expects in the C locale: "-3,5" becomes
            // -3.5. A lone "-" means missing and becomes -9999.
            char* comma = std::strchr(fields[3 + k], ',');
            if (comma != nullptr)
                *comma = '.';
            values[k] = std::strcmp(fields[3 + k], "-") == 0 ? -9999 : std::strtod(fields[3 + k], nullptr);
        }
        store.Day(days.Daily(year, month, day), values[0], values[1], values[2]);
    }
    if (current >= 0)
        store.Commit();
    std::fclose(file);
    return true;
}

// Runs inside the child, so the factory's open database stays out of the parent, and closing it is
// part of the measured time.
bool Ours(const std::vector<std::string>& files, const std::string& database)
{
    sqlDatabase* db = obFactory::instance().open(database);
    if (db == nullptr)
        return false;
    bool ok = true;
    for (const std::string& path : files)
        ok = ImportFile(db, path, nullptr, ImportPosition{}).imported && ok;
    obFactory::instance().close();
    return ok;
}

// Ratios are importer over lean reader, so above 1 the importer is slower: 6.5 s against 5 s
// prints 1.30.
void Report(const char* what, const Run& ours, const Run& lean, double megabytes)
{
    std::printf("%s (%.0f MB of files)\n", what, megabytes);
    std::printf("  importer    %8.2f s (CPU %6.2f s)  peak %6.1f MB%s\n", ours.seconds, ours.cpuSeconds,
                ours.peakKiB / 1024.0, ours.ok ? "" : "  FAILED");
    std::printf("  lean reader %8.2f s (CPU %6.2f s)  peak %6.1f MB%s\n", lean.seconds, lean.cpuSeconds,
                lean.peakKiB / 1024.0, lean.ok ? "" : "  FAILED");
    std::printf("  time ratio %.2f, CPU ratio %.2f (target at most 1.3); importer's peak memory %s 64 MB\n",
                ours.seconds / lean.seconds, ours.cpuSeconds / lean.cpuSeconds,
                ours.peakKiB < 64 * 1024 ? "under" : "OVER");
}

// Counts megabytes of 1,000,000 bytes, whereas Report's peak figures use 1024 KiB. The files must
// still exist.
double MegabytesOf(const std::vector<std::string>& files)
{
    double bytes = 0;
    for (const std::string& file : files)
        bytes += static_cast<double>(std::filesystem::file_size(file));
    return bytes / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Done before any fork, so both sides inherit the same zone setting.
    unsetenv("TZ");
    // Text that is not a number reads as 0 and is raised to 1.
    const int stations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int years = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const int metStations = argc > 3 ? std::max(1, std::atoi(argv[3])) : 28;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tundravik-bench-opendata-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);

    std::vector<std::string> files;
    for (int s = 0; s < stations; ++s)
    {
        OpenDataOptions options;
        options.format = OpenFormat::Ghcn;
        options.firstStation = s;
        options.years = years;
        options.firstYear = 1920;
        files.push_back((folder / (MadeUpGhcnId(s) + ".dly")).string());
        // Closed at the end of each pass, so the data is written out before a child opens the
        // file.
        std::ofstream file(files.back(), std::ios::binary);
        WriteOpenData(file, options);
    }
    {
        bench::ScratchFile ours("bench-opendata-ours"), lean("bench-opendata-lean");
        const Run mine = InChild([&] { return Ours(files, ours.path()); });
        const Run reference = InChild([&] { return LeanGhcn(files, lean.path()); });
        Report(("GHCN-Daily, " + std::to_string(stations) + " stations x " + std::to_string(years) + " years").c_str(),
               mine, reference, MegabytesOf(files));
    }
    // Frees the disk space before the next download is generated; the sizes have been read by now.
    for (const std::string& file : files)
        std::filesystem::remove(file);

    const std::string met = (folder / "met.csv").string();
    {
        // The inner block closes the file before it is measured.
        OpenDataOptions options;
        options.format = OpenFormat::Met;
        options.stations = metStations;
        options.years = years;
        options.firstYear = 1920;
        std::ofstream file(met, std::ios::binary);
        WriteOpenData(file, options);
    }
    {
        bench::ScratchFile ours("bench-opendata-met-ours"), lean("bench-opendata-met-lean");
        const Run mine = InChild([&] { return Ours({met}, ours.path()); });
        const Run reference = InChild([&] { return LeanMet(met, lean.path()); });
        Report("MET Norway download", mine, reference, MegabytesOf({met}));
    }
    std::filesystem::remove_all(folder);
    return 0;
}
