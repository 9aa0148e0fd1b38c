#pragma once

// Generated climate reports written to files, for the commands and the end-to-end test.

#include "ReportGenerator.h"

#include <fstream>
#include <string>

namespace test
{

/// A small report (2 stations, 2 years from `firstYear`) written to `path`.
inline std::string WriteGeneratedReport(const std::string& path, bool monthly, int firstYear = 2000,
                                        int stations = 2)
{
    ReportOptions options;
    options.monthly = monthly;
    options.stations = stations;
    options.years = 2;
    options.firstYear = firstYear;
    std::ofstream out(path, std::ios::binary);
    WriteReport(out, options);
    return path;
}

} // namespace test
