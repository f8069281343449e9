// Replays the fuzz seeds through the fuzz entry in the normal build: every seed must load or fail
// cleanly, and a loaded one must round-trip.
#include "fuzz/storage_load_fuzz.cpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(StorageSeedReplay, EverySeedLoadsOrFailsCleanly) {
    const char* sourceDir = std::getenv("FARMYARD_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "ctest sets FARMYARD_SOURCE_DIR";
    const fs::path seeds = fs::path(sourceDir) / "fuzz" / "seeds" / "storage";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(seeds)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 4u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
    }
}

} // namespace
