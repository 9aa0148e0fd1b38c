/*
 * Opens a regular file and hands out its lines one at a time; the first error is kept and ends the
 * reading, since Next gives no further line once error_ is set.
 */
#include "LineReader.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

bool IsRegularFile(const std::string& path, std::string& why)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
    {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode))
        why = "It is a folder, not a file.";
    else if (!S_ISREG(status.st_mode))
        why = "It is not a regular file.";
    else
        return true;
    return false;
}

LineReader::LineReader(const std::string& path)
{
    // Checked before fopen, which can open a folder on Linux and would wait on a named pipe
    // without a writer.
    if (!IsRegularFile(path, error_))
        return;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr)
        error_ = std::strerror(errno);
}

LineReader::~LineReader()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool LineReader::Next(std::string& line)
{
    line.clear();
    if (file_ == nullptr || !error_.empty())
        return false;
    int c = 0;
    bool any = false;
    while ((c = getc_unlocked(file_)) != EOF)
    {
        any = true;
        if (c == '\n')
            break;
        // A line of exactly kLongestLine bytes still passes; the next byte other than a newline is
        // the error.
        if (line.size() >= kLongestLine)
        {
            error_ = "line " + std::to_string(number_ + 1) + " is longer than " + std::to_string(kLongestLine) +
                     " bytes";
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    if (std::ferror(file_))
    {
        error_ = std::strerror(errno);
        return false;
    }
    // Tells the end of the file from an empty line: after "a\n" no byte is left, so no second line
    // is given.
    if (!any)
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (number_++ == 0 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
        line.erase(0, 3);
    return true;
}

std::string TrimmedText(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}
