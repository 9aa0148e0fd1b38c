// libFuzzer entry: every input is imported as a report into a fresh database and checked.
// Run through tools/fuzz.sh.

#include "ImportCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace
{

std::string folder;

void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Day numbers are local time: one fixed zone, with summer time, for every run.
    setenv("TZ", "Europe/Oslo", 1);
    tzset();
    std::string pattern = (std::filesystem::temp_directory_path() / "tundravik-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
    {
        std::perror("tundravik-import-fuzzer: cannot create a temporary folder");
        std::exit(1);
    }
    folder = pattern;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string findings = CheckImport(std::string(reinterpret_cast<const char*>(data), size), folder);
    if (!findings.empty())
    {
        std::fprintf(stderr, "tundravik-import-fuzzer: %s", findings.c_str());
        std::abort();
    }
    return 0;
}
