// Replays the fuzz seeds through the fuzz entry in the normal build: every seed must load or fail
// cleanly, and a loaded one must round-trip.
#include "fuzz/storage_load_fuzz.cpp"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

namespace {

TEST(StorageSeedReplay, EverySeedLoadsOrFailsCleanly) {
    const auto seeds = Farmyard::Testing::ReadFuzzSeeds("storage");
    ASSERT_GE(seeds.size(), 4u);
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(LLVMFuzzerTestOneInput(seed.bytes.data(), seed.bytes.size()), 0);
    }
}

} // namespace
