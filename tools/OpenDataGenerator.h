#pragma once

// Writes made-up station series in the layouts of open data (GHCN-Daily `.dly`, ECA&D series,
// MET Norway's download, NOAA's Climate Data Online CSV), for tests, benchmarks and trying the
// importer. Every file says it is made up: ids in the made-up country ZZ, "MADE-UP" names and
// licence lines.

#include <cstdint>
#include <ostream>
#include <string>

enum class OpenFormat
{
    Ghcn,
    Ecad,
    Met,
    Noaa,
};

struct OpenDataOptions
{
    OpenFormat format = OpenFormat::Ghcn;
    int stations = 1;
    int years = 30;
    int firstYear = 1981;
    int firstStation = 0; ///< index of the first station written
    std::uint32_t seed = 1;
};

/// Writes the stations of `options` into one file; returns the number of days written.
long WriteOpenData(std::ostream& out, const OpenDataOptions& options);

/// The GHCN-style id of the `index`th made-up station ("ZZM00000001").
std::string MadeUpGhcnId(int index);
