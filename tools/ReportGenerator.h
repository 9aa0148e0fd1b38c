#pragma once

// Writes climate reports in the web service's XML format with made-up but plausible
// values, for trying the importer on large files and for the import benchmark.

#include <cstdint>
#include <ostream>

struct ReportOptions
{
    bool monthly = false;
    int stations = 10;
    int years = 30;
    int firstYear = 1981;
    std::uint32_t seed = 1;
    /// Shares of the cells written as "NaN", left out, and written with a decimal comma.
    double nanShare = 0.01;
    double missingShare = 0.01;
    double commaShare = 0.25;
};

/// Writes one whole report; returns the number of observation rows written.
long WriteReport(std::ostream& out, const ReportOptions& options);

/// The station number the generator gives its `index`th station (from 0).
int GeneratedStationNumber(int index);
