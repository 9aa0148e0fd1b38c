#pragma once

// Reads a text file line by line in constant memory: any byte, CRLF or LF, a last line
// without its newline, a byte-order mark at the start. A line longer than the limit is an
// error, not a reason to keep the whole file in memory.

#include <cstdio>
#include <string>

class LineReader
{
public:
    static constexpr std::size_t kLongestLine = 1 << 16;

    /// Opens `path` when it is a regular file; Error() says why not.
    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// The next line without its line end; false at the end of the file or on an error.
    bool Next(std::string& line);
    /// The number of the line Next gave last, from 1.
    long Number() const { return number_; }
    /// Why the file could not be opened or read on, empty when it was read to its end.
    const std::string& Error() const { return error_; }
    bool Open() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    long number_ = 0;
    std::string error_;
};

/// True when `path` names a regular file (following links); `why` says what it is otherwise.
bool IsRegularFile(const std::string& path, std::string& why);

/// `text` without blanks and tabs at either end.
std::string TrimmedText(const std::string& text);
