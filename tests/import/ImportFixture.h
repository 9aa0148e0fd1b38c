#pragma once

// A fresh climate database in a temporary folder, reports written from text, and the rows
// read back through a connection of the test's own.

#include "support/TempDir.h"
#include "wxImportXml.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace test
{

using Rows = std::vector<std::vector<std::string>>;

/// Every row of `sql` on the file at `path`, each column as SQLite prints it ("NULL" for null).
Rows Query(const std::string& path, const std::string& sql);

const char* const dailyElements =
    "<table name='ELEMENTS'><Code id='TAM'/><Code id='TAN'/><Code id='TAX'/></table>";

/// A report of `kind` ("DAILY_VALUES", "MONTHLY_VALUES") with `tables` inside.
std::string Report(const std::string& kind, const std::string& tables);
/// A daily values table with one "St.no" element of `id` holding `observations`.
std::string DailyTable(const std::string& id, const std::string& observations);
/// One daily observation of `date` with `cells` (such as "<TAM>1.0</TAM>").
std::string Day(const std::string& date, const std::string& cells);

class ImportTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Imports `xml` as a report file through a new importer; the error text lands in `error`.
    bool Import(const std::string& xml);
    Rows Query(const std::string& sql) const { return test::Query(database, sql); }
    /// The number of rows of `table`, "0" when the file has no such table.
    std::string Count(const std::string& table) const;

    ScopedTimeZone zone{"UTC"};
    TempDir folder;
    std::string database = folder.file("climate.clo");
    std::string error;
};

} // namespace test
