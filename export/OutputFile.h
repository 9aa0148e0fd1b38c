#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

/// A file that appears under its name whole or not at all: it is written beside the target
/// under a temporary name, flushed to the disk, and renamed over the target only by Commit.
/// Until then, and after a failure, the target is left as it was and the temporary file is
/// removed. A target that is a symbolic link has the file it points to replaced; an existing
/// target keeps its permissions. Refused before anything is written: a folder, a device or
/// anything else that is not a plain file, a read-only file, the open climate database.
class OutputFile
{
public:
    explicit OutputFile(const std::string& target);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// False when the target is refused or the temporary file could not be made; Error() says why.
    bool IsOk() const { return file_ != nullptr && error_.empty(); }
    /// Appends `size` bytes to the temporary file; false (and failed) when they were not all written.
    bool Append(const void* data, std::size_t size);
    bool Append(const std::string& bytes) { return Append(bytes.data(), bytes.size()); }
    /// Flushes the temporary file to the disk and puts it in the target's place; false when
    /// any step failed (the target is then as it was).
    bool Commit();
    /// A line naming the target and the reason of the first failure.
    const std::string& Error() const { return error_; }
    /// Records a failure found by whoever wrote the temporary file (the first one counts).
    void Fail(const std::string& reason);

private:
    void Discard();

    std::string target_; // as given, for the messages
    std::string replaced_; // the path renamed over: the target, or the file its link points to
    std::string temporary_;
    std::FILE* file_ = nullptr;
    std::string error_;
};

/// Writes `bytes` to `path` through an OutputFile; false with `error` set on failure.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);
