#pragma once

#include <string>

/// Why the climate database at `path` cannot be opened, in words for the user ("the file does
/// not exist", "permission denied", "the file is not a database", a database of another kind);
/// empty when it can. Only looks: the database open at the time stays open.
std::string OpenProblem(const std::string& path);
