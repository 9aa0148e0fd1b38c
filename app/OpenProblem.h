#pragma once

#include <future>
#include <memory>
#include <string>
#include <utility>

class sqlDatabase;

/// Why the climate database at `path` cannot be opened, in words for the user ("the file does
/// not exist", "permission denied", "the file is not a database", a database of another kind);
/// empty when it can. Only looks: the database open at the time stays open. When it can be
/// opened and `connection` is given, the connection it looked through is handed out there,
/// for obFactory to take over.
std::string OpenProblem(const std::string& path, std::unique_ptr<sqlDatabase>* connection = nullptr);

/// OpenProblem of one file, worked out on a thread of its own from the moment this is made:
/// the program builds its window meanwhile, while SQLite reads the file's schema (some
/// thousands of tables and indexes in a large database) and the store checks its tables.
/// One that goes away untaken waits for its thread first. Where no thread can be started, the
/// look is made when it is taken.
class OpenLookAhead
{
public:
    explicit OpenLookAhead(std::string path);

    const std::string& path() const { return path_; }
    /// Waits for the look and gives what OpenProblem(path(), connection) gives; once only.
    std::string Take(std::unique_ptr<sqlDatabase>* connection);

private:
    std::string path_;
    std::future<std::pair<std::string, std::unique_ptr<sqlDatabase>>> look_;
};
