#pragma once

// The program's command line: `tundravik [FILE.clo]`, with --help and --version.

#include <ostream>
#include <string>

class wxCmdLineParser;

/// Puts the program's options and its one optional parameter into `parser`.
void DescribeCommandLine(wxCmdLineParser& parser);

/// The database the command line names, as an absolute path; empty when it names none.
/// `parser` has parsed a command line described by DescribeCommandLine.
std::string DatabaseToOpen(const wxCmdLineParser& parser);

/// Answers --help, --version and wrong arguments, which need no window and no display.
/// True when the program goes on to its window; otherwise `status` is the exit status.
bool AnswerCommandLine(int argc, char** argv, std::ostream& out, std::ostream& err, int& status);
