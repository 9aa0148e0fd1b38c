#pragma once

// What every import must leave behind, whatever the report holds: shared by the fuzzer and by
// the test that replays its corpus.

#include <string>

/// Writes `report` as a file into `folder`, imports it into a new database there and returns
/// what is wrong afterwards, one finding per line; empty when everything holds: no transaction
/// left open, an intact file, no table but the program's, every stored value within the
/// importer's limits, and a reason for a failed import.
std::string CheckImport(const std::string& report, const std::string& folder);
