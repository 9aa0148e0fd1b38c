// Imports a generated 10-station x 30-year daily report through the importer and, in the
// same run, through a minimal direct loop (streaming expat parser, one prepared INSERT per
// table, one transaction per station). Prints rows per second of both, their ratio, and
// peak memory against the report's size.

#include "BenchFile.h"
#include "DayNumber.h"
#include "ReportGenerator.h"
#include "wxImportXml.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <expat.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "obFactory.h"

namespace
{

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

struct Outcome
{
    double seconds = 0;
    long peakKiB = 0;
    long baseKiB = 0;
};

// Runs `work` in a child process, so that memory freed by an earlier run does not hide the
// peak of this one.
template <class Work> Outcome Measure(Work&& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        std::exit(1);
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        Outcome outcome;
        outcome.baseKiB = StatusKiB("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        work();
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

void Exec(sqlite3* db, const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
    {
        std::fprintf(stderr, "%s: %s\n", sql.c_str(), message ? message : "");
        std::exit(1);
    }
}

// The direct loop: what the import does, with nothing between the parser and SQLite.
class DirectLoop
{
public:
    explicit DirectLoop(const std::string& database)
    {
        db_ = bench::open_direct(database);
        Exec(db_,
             "CREATE TABLE obStation (Altitude REAL, County TEXT, Latitude REAL, Longitude REAL, Name TEXT, "
             "Region TEXT, Stno INTEGER, Vfrom TEXT, Vuntil TEXT, PRIMARY KEY (Stno));");
        sqlite3_prepare_v2(db_, "INSERT INTO obStation VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?);", -1, &station_,
                           nullptr);
    }
    ~DirectLoop()
    {
        sqlite3_finalize(station_);
        sqlite3_finalize(day_);
        sqlite3_close(db_);
    }

    void Run(const std::string& path)
    {
        XML_Parser parser = XML_ParserCreate("UTF-8");
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &DirectLoop::Start, &DirectLoop::End);
        XML_SetCharacterDataHandler(parser, &DirectLoop::Text);
        std::ifstream in(path, std::ios::binary);
        char buffer[1 << 16];
        for (;;)
        {
            in.read(buffer, sizeof buffer);
            const bool last = in.gcount() < static_cast<std::streamsize>(sizeof buffer);
            if (XML_Parse(parser, buffer, static_cast<int>(in.gcount()), last) == XML_STATUS_ERROR)
            {
                std::fprintf(stderr, "expat: %s\n", XML_ErrorString(XML_GetErrorCode(parser)));
                std::exit(1);
            }
            if (last)
                break;
        }
        XML_ParserFree(parser);
    }

private:
    static const char* Attribute(const XML_Char** attributes, const char* name)
    {
        for (; *attributes; attributes += 2)
            if (std::strcmp(attributes[0], name) == 0)
                return attributes[1];
        return "";
    }

    static void Start(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<DirectLoop*>(self)->OnStart(name, attributes);
    }
    static void End(void* self, const XML_Char* name) { static_cast<DirectLoop*>(self)->OnEnd(name); }
    static void Text(void* self, const XML_Char* text, int length)
    {
        static_cast<DirectLoop*>(self)->text_.append(text, length);
    }

    void OnStart(const char* name, const char** attributes)
    {
        ++depth_;
        text_.clear();
        if (depth_ == 2 && std::strcmp(name, "table") == 0)
            table_ = Attribute(attributes, "name");
        else if (depth_ == 3 && (table_ == "STATIONS" || table_ == "DAILY_VALUES"))
        {
            stno_ = std::atoi(Attribute(attributes, "id"));
            Exec(db_, "BEGIN");
            if (table_ == "DAILY_VALUES")
            {
                const std::string table = "obTempDay_" + std::to_string(stno_);
                Exec(db_,
                     "CREATE TABLE " + table + " (JD REAL, TAM REAL, TAN REAL, TAX REAL, PRIMARY KEY (JD));");
                sqlite3_finalize(day_);
                sqlite3_prepare_v2(db_, ("INSERT INTO " + table + " VALUES (?, ?, ?, ?);").c_str(), -1, &day_,
                                   nullptr);
            }
            else
                fields_.clear();
        }
        else if (depth_ == 4 && table_ == "DAILY_VALUES")
        {
            const char* date = Attribute(attributes, "Date");
            jd_ = std::strlen(date) >= 10
                      ? DailyDayNumber(std::atoi(date), std::atoi(date + 3) - 1, std::atoi(date + 6))
                      : std::nullopt;
            std::fill(std::begin(values_), std::end(values_), -9999.0);
            empty_ = true;
        }
    }

    void OnEnd(const char* name)
    {
        if (depth_ == 5 && table_ == "DAILY_VALUES")
            Cell(name);
        else if (depth_ == 4 && table_ == "STATIONS")
            fields_[name] = text_;
        else if (depth_ == 4 && table_ == "DAILY_VALUES" && jd_ && !empty_)
            InsertDay();
        else if (depth_ == 3 && table_ == "STATIONS")
            InsertStation();
        if (depth_ == 3 && (table_ == "STATIONS" || table_ == "DAILY_VALUES"))
            Exec(db_, "COMMIT");
        --depth_;
        text_.clear();
    }

    void Cell(const char* name)
    {
        static const char* const codes[] = {"TAM", "TAN", "TAX"};
        for (int i = 0; i < 3; ++i)
        {
            if (std::strcmp(name, codes[i]) != 0 || text_ == "NaN")
                continue;
            std::replace(text_.begin(), text_.end(), ',', '.');
            char* end = nullptr;
            const double value = std::strtod(text_.c_str(), &end);
            if (end != text_.c_str() && *end == '\0' && std::fabs(value) < 273.15)
            {
                values_[i] = value;
                empty_ = false;
            }
        }
    }

    void InsertDay()
    {
        sqlite3_bind_double(day_, 1, *jd_);
        for (int i = 0; i < 3; ++i)
            sqlite3_bind_double(day_, i + 2, values_[i]);
        sqlite3_step(day_);
        sqlite3_reset(day_);
    }

    void InsertStation()
    {
        sqlite3_bind_double(station_, 1, std::strtod(fields_["ALTITUDE"].c_str(), nullptr));
        sqlite3_bind_text(station_, 2, fields_["COUNTY"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(station_, 3, std::strtod(fields_["LATITUDE"].c_str(), nullptr));
        sqlite3_bind_double(station_, 4, std::strtod(fields_["LONGITUDE"].c_str(), nullptr));
        sqlite3_bind_text(station_, 5, fields_["NAME"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(station_, 6, fields_["REGION"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(station_, 7, stno_);
        sqlite3_bind_text(station_, 8, fields_["OPERATES_FROM"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(station_, 9, fields_["OPERATES_UNTIL"].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(station_);
        sqlite3_reset(station_);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* station_ = nullptr;
    sqlite3_stmt* day_ = nullptr;
    int depth_ = 0;
    std::string table_;
    std::string text_;
    int stno_ = 0;
    std::map<std::string, std::string> fields_;
    std::optional<double> jd_;
    double values_[3] = {};
    bool empty_ = true;
};

long CountDays(const std::string& database)
{
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    long rows = 0;
    for (int i = 0; i < 10; ++i)
    {
        sqlite3_stmt* count = nullptr;
        const std::string sql = "SELECT count(*) FROM obTempDay_" + std::to_string(GeneratedStationNumber(i));
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            rows += sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
    }
    sqlite3_close(db);
    return rows;
}

} // namespace

int main()
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tundravik-bench-import-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string report = (folder / "daily.xml").string();
    ReportOptions options;
    options.stations = 10;
    options.years = 30;
    long rows = 0;
    {
        std::ofstream out(report, std::ios::binary);
        rows = WriteReport(out, options);
    }
    const double megabytes = std::filesystem::file_size(report) / 1048576.0;
    std::printf("report: %ld rows, %.1f MB (10 stations x 30 years, daily)\n", rows, megabytes);

    Outcome importBest, directBest;
    importBest.seconds = directBest.seconds = 1e9;
    long importRows = 0, directRows = 0;
    for (int round = 0; round < 3; ++round)
    {
        const std::string direct = (folder / ("direct" + std::to_string(round) + ".clo")).string();
        const Outcome d = Measure([&] { DirectLoop(direct).Run(report); });
        directRows = CountDays(direct);
        const std::string imported = (folder / ("import" + std::to_string(round) + ".clo")).string();
        const Outcome i = Measure(
            [&]
            {
                obFactory::instance().open(imported);
                wxImportXml importer;
                if (!importer.Import(obFactory::instance().database(), report))
                    std::fprintf(stderr, "import failed: %s\n", importer.GetError().c_str());
                obFactory::instance().close();
            });
        importRows = CountDays(imported);
        if (d.seconds < directBest.seconds)
            directBest = d;
        if (i.seconds < importBest.seconds)
            importBest = i;
    }
    const double directRate = directRows / directBest.seconds;
    const double importRate = importRows / importBest.seconds;
    std::printf(
        "direct expat loop: %ld rows in %.3f s = %.0f rows/s, peak RSS %.1f MB (%.1f MB above %.1f MB "
        "before)\n",
        directRows, directBest.seconds, directRate, directBest.peakKiB / 1024.0,
        (directBest.peakKiB - directBest.baseKiB) / 1024.0, directBest.baseKiB / 1024.0);
    std::printf(
        "importer:          %ld rows in %.3f s = %.0f rows/s, peak RSS %.1f MB (%.1f MB above %.1f MB "
        "before)\n",
        importRows, importBest.seconds, importRate, importBest.peakKiB / 1024.0,
        (importBest.peakKiB - importBest.baseKiB) / 1024.0, importBest.baseKiB / 1024.0);
    const double ratio = directRate / importRate;
    const double memory = importBest.peakKiB / 1024.0 / megabytes;
    std::printf("time ratio importer/direct: %.2fx (target under 1.5x): %s\n", ratio,
                ratio < 1.5 ? "met" : "MISSED");
    std::printf("importer peak RSS / report size: %.2fx (target under 10x): %s\n", memory,
                memory < 10 ? "met" : "MISSED");
    std::filesystem::remove_all(folder);
    return importRows == directRows ? 0 : 1;
}
