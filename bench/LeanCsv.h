#pragma once

// The lean CSV table: rows by local date in a map, numbers with to_chars, one write.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace bench
{

/// The local date a truncated day number stands for: the latest instant it covers names it.
inline std::string LocalDate(double jd)
{
    const std::time_t seconds = static_cast<std::time_t>(std::floor((jd + 0.001 - 2440587.5) * 86400.0));
    std::tm local;
    localtime_r(&seconds, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

/// Writes the table of `rows` (cells by date, NAN where missing) under `columns` to `path`;
/// its size in bytes.
inline std::size_t WriteLeanCsv(const std::string& path, const std::vector<std::string>& columns,
                                const std::map<std::string, std::vector<double>>& rows)
{
    std::string text = "date";
    for (const std::string& column : columns)
        text += "," + column;
    text += "\r\n";
    char number[32];
    for (const auto& [date, cells] : rows)
    {
        text += date;
        for (double cell : cells)
        {
            text += ',';
            if (!std::isnan(cell))
                text.append(number,
                            std::to_chars(number, number + sizeof number, cell, std::chars_format::general, 10).ptr);
        }
        text += "\r\n";
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return text.size();
}

} // namespace bench
