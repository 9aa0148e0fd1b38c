#pragma once

#include <memory>
#include <string>

class sqlDatabase;

/// Why the climate database at `path` cannot be opened, in words for the user ("the file does
/// not exist", "permission denied", "the file is not a database", a database of another kind);
/// empty when it can. Only looks: the database open at the time stays open. When it can be
/// opened and `connection` is given, the connection it looked through is handed out there,
/// for obFactory to take over.
std::string OpenProblem(const std::string& path, std::unique_ptr<sqlDatabase>* connection = nullptr);
