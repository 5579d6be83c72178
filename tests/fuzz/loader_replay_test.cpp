// The seed saves and every input that fuzzing kept, through the fuzzer's own
// check: a fault once found stays fixed.

#include "fuzz/loader_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace senki {
namespace {

std::vector<std::filesystem::path> inputsIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() != ".md")
            inputs.push_back(entry.path());
    return inputs;
}

TEST(LoaderReplayTest, SeedsAndKeptFindingsKeepEveryPromise)
{
    const auto seeds = inputsIn(SENKI_FUZZ_SEEDS);
    EXPECT_FALSE(seeds.empty());
    auto inputs = inputsIn(SENKI_FUZZ_REGRESSIONS);
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    for (const auto& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(fuzz::checkLoader(bytes.data(), bytes.size()), "") << input;
    }
}

}  // namespace
}  // namespace senki
