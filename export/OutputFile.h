#pragma once

#include <string>

/// A file that appears under its name whole or not at all: it is written beside the target
/// under a temporary name and renamed over the target only by Commit. Until then, and
/// after a failure, the target is left as it was and the temporary file is removed.
class OutputFile
{
public:
    explicit OutputFile(const std::string& target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// False when the temporary file could not be made; Error() says why.
    bool IsOk() const { return !temporary_.empty(); }
    /// Where to write meanwhile.
    const std::string& TemporaryPath() const { return temporary_; }
    /// Writes `bytes` to the temporary file, replacing what it held.
    bool Write(const std::string& bytes);
    /// Puts the temporary file in the target's place.
    bool Commit();
    /// A line naming the target and the reason of the last failure.
    const std::string& Error() const { return error_; }
    /// Records a failure found by whoever wrote the temporary file.
    void Fail(const std::string& reason);

private:
    std::string target_;
    std::string temporary_;
    std::string error_;
};

/// Writes `bytes` to `path` through an OutputFile; false with `error` set on failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);
