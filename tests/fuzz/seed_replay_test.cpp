// Replays every fuzz target's seeds through its check in the normal build: a broken property
// aborts, as it does under the fuzzer.
#include "fuzz/date_text_fuzz.cpp"
#include "fuzz/farm_slot_fuzz.cpp"
#include "fuzz/input_session_fuzz.cpp"
#include "fuzz/preferences_load_fuzz.cpp"
#include "fuzz/skeleton_text_fuzz.cpp"
#include "fuzz/storage_load_fuzz.cpp"
#include "fuzz/video_file_fuzz.cpp"
#include "fuzz/wav_clip_fuzz.cpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One fuzz target: where its seeds lie and the function that takes the raw bytes of one seed and
// returns 0 when it is done.
struct Target {
    const char* seeds; // folder under fuzz/seeds
    int (*check)(const std::uint8_t*, std::size_t);
};

// GoogleTest finds this by its name and prints the folder instead of the raw bytes of the struct.
void PrintTo(const Target& target, std::ostream* out) { *out << target.seeds; }

class SeedReplay : public ::testing::TestWithParam<Target> {};

TEST_P(SeedReplay, EverySeedPassesItsCheck) {
    const char* sourceDir = std::getenv("FARMYARD_SOURCE_DIR");
    ASSERT_NE(sourceDir, nullptr) << "ctest sets FARMYARD_SOURCE_DIR";
    std::vector<fs::path> files;
    // A missing seed folder throws here and so fails the test rather than passing with nothing
    // replayed.
    for (const auto& entry : fs::directory_iterator(fs::path(sourceDir) / "fuzz" / "seeds" / GetParam().seeds))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting replays the seeds in the same order on each run.
    std::sort(files.begin(), files.end());
    // Keeps an emptied or nearly empty folder from passing unnoticed.
    ASSERT_GE(files.size(), 4u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        // Read in binary so that each byte arrives unchanged; an empty seed is passed on with size
        // 0.
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().check(bytes.data(), bytes.size()), 0);
    }
}

// The folder doubles as the test's name suffix, so it must be unique and made of letters, digits
// and underscores only. A new target needs its include above, an entry here and a folder with at
// least four seeds.
INSTANTIATE_TEST_SUITE_P(Formats, SeedReplay,
                         ::testing::Values(Target{"storage", Farmyard::Fuzz::StorageLoad},
                                           Target{"preferences", Farmyard::Fuzz::PreferencesLoad},
                                           Target{"skeleton_text", Farmyard::Fuzz::SkeletonTextParse},
                                           Target{"wav", Farmyard::Fuzz::WavClipLoad},
                                           Target{"date_text", Farmyard::Fuzz::DateTextParse},
                                           Target{"input_session", Farmyard::Fuzz::InputSessionParse},
                                           Target{"farm_slot", Farmyard::Fuzz::FarmSlot},
                                           Target{"video", Farmyard::Fuzz::VideoFilePlay}),
                         [](const auto& info) { return std::string(info.param.seeds); });

} // namespace
