/*
 * Tests a file from the cheapest check to the dearest and stops at the first obstacle, returned as
 * text; an empty string means it can be opened. The look-ahead runs the same check on another
 * thread and holds text and connection together in a future until they are taken.
 */
#include "OpenProblem.h"

#include "obFactory.h"
#include "sqlDatabase.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

std::string OpenProblem(const std::string& path, std::unique_ptr<sqlDatabase>* connection)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? "the file does not exist" : std::strerror(errno);
    // A folder passes stat and may be readable too, so it is told apart here.
    if (S_ISDIR(status.st_mode))
        return "it is a folder, not a file";
    if (access(path.c_str(), R_OK) != 0)
        return errno == EACCES ? "permission denied" : std::strerror(errno);
    // A second connection of its own: the open database is not touched whatever this finds.
    std::unique_ptr<sqlDatabase> probe = sqlDatabase::open(path, obFactory::busy_timeout_ms);
    if (!probe)
        return "the file is not a database";
    const std::string misfit = obFactory::misfit(*probe);
    if (!misfit.empty())
        return "it is not a climate observations database: " + misfit;
    // Any earlier return leaves the caller's pointer as it was.
    if (connection != nullptr)
        *connection = std::move(probe);
    return std::string();
}

OpenLookAhead::OpenLookAhead(std::string path) : path_(std::move(path))
{
    // Captures a copy of the path, so the thread reads no member of this object.
    auto look = [file = path_]
    {
        std::unique_ptr<sqlDatabase> connection;
        std::string problem = OpenProblem(file, &connection);
        return std::make_pair(std::move(problem), std::move(connection));
    };
    try
    {
        look_ = std::async(std::launch::async, look);
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the look is made when it is taken.
        look_ = std::async(std::launch::deferred, look);
    }
}

std::string OpenLookAhead::Take(std::unique_ptr<sqlDatabase>* connection)
{
    // An exception thrown during the look comes out here, in the caller's thread.
    auto [problem, looked] = look_.get();
    // After a problem this hands out null.
    if (connection != nullptr)
        *connection = std::move(looked);
    return problem;
}
