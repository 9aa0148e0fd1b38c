#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

} // namespace

OutputFile::OutputFile(const std::string& target) : target_(target)
{
    std::vector<char> name(target.begin(), target.end());
    const char suffix[] = ".partXXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    int fd = mkstemp(name.data());
    if (fd < 0)
    {
        Fail(std::strerror(errno));
        return;
    }
    // mkstemp makes the file private; the result gets the permissions of any new file.
    fchmod(fd, 0666 & ~CurrentUmask());
    close(fd);
    temporary_ = name.data();
}

OutputFile::~OutputFile()
{
    if (!temporary_.empty())
        std::remove(temporary_.c_str());
}

bool OutputFile::Write(const std::string& bytes)
{
    if (!IsOk())
        return false;
    std::FILE* file = std::fopen(temporary_.c_str(), "wb");
    if (file == nullptr)
    {
        Fail(std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int reason = errno;
    if (std::fclose(file) != 0 && written)
    {
        written = false;
        reason = errno;
    }
    if (!written)
        Fail(std::strerror(reason));
    return written;
}

bool OutputFile::Commit()
{
    if (!IsOk())
        return false;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
    {
        Fail(std::strerror(errno));
        return false;
    }
    temporary_.clear();
    return true;
}

void OutputFile::Fail(const std::string& reason)
{
    error_ = "cannot write " + target_ + ": " + reason;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error)
{
    OutputFile file(path);
    if (file.Write(bytes) && file.Commit())
        return true;
    error = file.Error();
    return false;
}
