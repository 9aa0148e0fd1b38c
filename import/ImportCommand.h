#pragma once

// The command-line importer: loads many reports into one database in a single run.

#include <ostream>
#include <string>
#include <vector>

/// Runs `tundravik-import DB.clo REPORT.xml...` with `arguments` (without the program name);
/// returns the exit status: 0 when every report was imported, 1 when any failed or the database
/// is not a climate observations database, 2 for a usage error or a database that cannot be opened.
/// A line on `err` shows how far the import is when `errIsTerminal` says that someone watches it there.
int RunImportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                     bool errIsTerminal = false);
