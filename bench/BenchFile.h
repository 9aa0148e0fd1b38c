#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench
{

/// A database file of its own under the temporary folder, removed at the end.
class ScratchFile
{
public:
    explicit ScratchFile(const std::string& name)
        : path_((std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".clo"))
                    .string())
    {
        std::filesystem::remove(path_);
    }
    ~ScratchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
        std::filesystem::remove(path_ + "-journal", ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

/// A connection for the direct side of a comparison, opened the way sqlDatabase opens its own
/// (read-write, created when missing, no per-call mutex), so that only the layer differs.
inline sqlite3* open_direct(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    return db;
}

/// Milliseconds taken by one call of `work`.
template <class Work> double time_ms(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

/// The median of `runs` timings of `work`, in milliseconds.
template <class Work> double median_ms(int runs, Work&& work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run)
        times.push_back(time_ms(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline void report(const char* what, double layer_ms, double direct_ms, double target)
{
    const double ratio = layer_ms / direct_ms;
    std::printf("%-34s layer %9.2f ms   direct %9.2f ms   ratio %5.2f (target <= %.1f) %s\n", what, layer_ms,
                direct_ms, ratio, target, ratio <= target ? "ok" : "MISSED");
}

} // namespace bench
