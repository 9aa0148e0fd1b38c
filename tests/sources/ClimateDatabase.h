#pragma once

// A climate database in a temporary folder, opened as the program's database for the life
// of the object and written through the store, as an import would write it.

#include "support/TempDir.h"

#include <string>

namespace test
{

/// JD of the first day the helpers write; any number works, the tests never show dates.
constexpr double kFirstDay = 2451545.0;

class ClimateDatabase
{
public:
    ClimateDatabase();
    ~ClimateDatabase();
    ClimateDatabase(const ClimateDatabase&) = delete;
    ClimateDatabase& operator=(const ClimateDatabase&) = delete;

    void AddStation(int stno, const std::string& name, const std::string& county);
    /// `count` consecutive days from `first` with TAM = base + i, TAN = base + i - 10,
    /// TAX = base + i + 10 (or all missing with `missing`).
    void AddDays(int stno, int count, double base = 0.0, bool missing = false, double first = kFirstDay);
    /// `count` months, one every 30 days from kFirstDay, with TAM = base + i, TAMA = base + i + 1,
    /// TAN = base + i + 2 and so on up to TAXM = base + i + 5.
    void AddMonths(int stno, int count, double base = 0.0);

    const std::string& path() const { return path_; }

private:
    TempDir dir_;
    std::string path_;
};

} // namespace test
