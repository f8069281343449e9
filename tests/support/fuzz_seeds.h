#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Farmyard::Testing {

struct FuzzSeed {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// The seed files of one fuzz target (fuzz/seeds/<folder>), in name order; ctest tells where the
// sources are. Empty, with a failure, when the folder cannot be found.
inline std::vector<FuzzSeed> ReadFuzzSeeds(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<FuzzSeed> seeds;
    const char* sourceDir = std::getenv("FARMYARD_SOURCE_DIR");
    if (!sourceDir) {
        ADD_FAILURE() << "ctest sets FARMYARD_SOURCE_DIR";
        return seeds;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(sourceDir) / "fuzz" / "seeds" / folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        seeds.push_back(
            {file.filename().string(), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return seeds;
}

} // namespace Farmyard::Testing
