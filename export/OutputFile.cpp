#include "OutputFile.h"

#include "obFactory.h"
#include "sqlDatabase.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

mode_t CurrentUmask()
{
    mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// The open climate database's file, when one is open.
bool IsOpenDatabase(const struct stat& target)
{
    const sqlDatabase* database = obFactory::instance().database();
    struct stat open;
    return database != nullptr && stat(database->file_name().c_str(), &open) == 0 && open.st_dev == target.st_dev &&
           open.st_ino == target.st_ino;
}

// What keeps an existing `path` from being replaced; empty when nothing does.
std::string Refusal(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return std::strerror(EISDIR);
    if (!S_ISREG(status.st_mode))
        return "it is not a plain file (a device, a pipe or a socket)";
    if (IsOpenDatabase(status))
        return "it is the open climate database";
    // Even for the superuser: a file nobody may write is not overwritten.
    if ((status.st_mode & 0222) == 0)
        return "the file is read-only";
    return {};
}

} // namespace

OutputFile::OutputFile(const std::string& target) : target_(target), replaced_(target)
{
    // A file size limit then fails the write (EFBIG) instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    struct stat link;
    if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
    {
        // The link stays; the file it points to is the one replaced.
        char* resolved = realpath(target.c_str(), nullptr);
        if (resolved == nullptr)
        {
            Fail(errno == ENOENT ? std::string("it is a symbolic link to nothing")
                                 : "it is a symbolic link that cannot be followed (" +
                                       std::string(std::strerror(errno)) + ")");
            return;
        }
        replaced_ = resolved;
        std::free(resolved);
    }
    struct stat status;
    const bool exists = stat(replaced_.c_str(), &status) == 0;
    if (exists)
    {
        const std::string refusal = Refusal(status);
        if (!refusal.empty())
        {
            Fail(refusal);
            return;
        }
        if (faccessat(AT_FDCWD, replaced_.c_str(), W_OK, AT_EACCESS) != 0)
        {
            Fail(std::strerror(errno));
            return;
        }
    }
    // The temporary name is the target's with a suffix, cut so that it fits in a file name.
    const std::string::size_type slash = replaced_.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : replaced_.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? replaced_ : replaced_.substr(slash + 1);
    const char suffix[] = ".partXXXXXX";
    const std::size_t room = NAME_MAX - (sizeof suffix - 1);
    if (name.size() > room)
        name.resize(room);
    std::vector<char> path(folder.begin(), folder.end());
    path.insert(path.end(), name.begin(), name.end());
    path.insert(path.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(path.data());
    if (fd < 0)
    {
        Fail(std::strerror(errno));
        return;
    }
    temporary_ = path.data();
    // mkstemp makes the file private; the result gets the old file's permissions, or those of
    // any new file.
    fchmod(fd, exists ? (status.st_mode & 07777) : (0666 & ~CurrentUmask()));
    if (exists && (status.st_uid != geteuid() || status.st_gid != getegid()))
        (void)!fchown(fd, status.st_uid, status.st_gid);
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr)
    {
        Fail(std::strerror(errno));
        close(fd);
    }
}

OutputFile::~OutputFile()
{
    Discard();
}

void OutputFile::Discard()
{
    if (file_ != nullptr)
        std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty())
        std::remove(temporary_.c_str());
    temporary_.clear();
}

bool OutputFile::Append(const void* data, std::size_t size)
{
    if (!IsOk())
        return false;
    if (size > 0 && std::fwrite(data, 1, size, file_) != size)
    {
        Fail(std::strerror(errno));
        return false;
    }
    return true;
}

bool OutputFile::Commit()
{
    if (!IsOk())
        return false;
    // Every byte on the disk before the name changes: a crash or a full disk afterwards
    // cannot leave a cut-off file under the target's name.
    if (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0)
    {
        Fail(std::strerror(errno));
        return false;
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0)
    {
        Fail(std::strerror(errno));
        return false;
    }
    if (std::rename(temporary_.c_str(), replaced_.c_str()) != 0)
    {
        Fail(std::strerror(errno));
        return false;
    }
    temporary_.clear();
    return true;
}

void OutputFile::Fail(const std::string& reason)
{
    if (error_.empty())
        error_ = "cannot write " + target_ + ": " + reason;
    Discard();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    OutputFile file(path);
    if (file.Append(bytes) && file.Commit())
        return true;
    error = file.Error();
    return false;
}
