// Every input of the fuzzer's seed corpus, and every input that once found a fault there,
// imports cleanly: the fuzzer's own check, run by the normal build.

#include "ImportCheck.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

TEST(FuzzCorpus, EveryInputImportsCleanly)
{
    test::ScopedTimeZone zone("Europe/Oslo");
    test::TempDir folder;
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(TUNDRAVIK_FUZZ_CORPUS))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty()) << "no corpus in " << TUNDRAVIK_FUZZ_CORPUS;
    for (const auto& input : inputs)
        EXPECT_EQ(CheckImport(test::ReadFile(input.string()), folder.path()), "") << input.filename();
}
