#pragma once

// tundravik-export: the chart or its table of chosen entries of a climate database written to
// a file, from a script and without a display.

#include <ostream>
#include <string>
#include <vector>

/// Runs the exporter with its arguments (without the program name). Returns the exit status:
/// 0 done, 1 the work failed (a one-line message on `err`), 2 wrong arguments.
int RunExportCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
