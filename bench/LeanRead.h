#pragma once

// The lean read of a station's table: one SELECT in day-number order through SQLite's C API,
// missing values left out.

#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace bench
{

/// The (day number, TAM) points of table `prefix`_`stno` ("obTempDay", "obTempMon").
inline std::vector<std::pair<double, double>> LeanRead(sqlite3* db, const char* prefix, int stno)
{
    std::vector<std::pair<double, double>> points;
    sqlite3_stmt* select = nullptr;
    const std::string sql = std::string("SELECT JD, TAM FROM ") + prefix + "_" + std::to_string(stno) + " ORDER BY JD";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
    {
        const double value = sqlite3_column_double(select, 1);
        if (value > -273.15)
            points.emplace_back(sqlite3_column_double(select, 0), value);
    }
    sqlite3_finalize(select);
    return points;
}

} // namespace bench
