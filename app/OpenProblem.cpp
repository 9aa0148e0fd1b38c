#include "OpenProblem.h"

#include "sqlDatabase.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

std::string OpenProblem(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? "the file does not exist" : std::strerror(errno);
    if (S_ISDIR(status.st_mode))
        return "it is a folder, not a file";
    if (access(path.c_str(), R_OK) != 0)
        return errno == EACCES ? "permission denied" : std::strerror(errno);
    // A second connection of its own: the open database is not touched whatever this finds.
    if (!sqlDatabase::open(path))
        return "the file is not a database";
    return std::string();
}
