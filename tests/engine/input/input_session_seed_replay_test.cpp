// Replays the session fuzz seeds through the fuzz entry in the normal build.
#include "fuzz/input_session_fuzz.cpp"
#include "tests/support/fuzz_seeds.h"

#include <gtest/gtest.h>

namespace {

TEST(InputSessionSeedReplay, EverySeedParsesOrNamesItsBadLine) {
    const auto seeds = Farmyard::Testing::ReadFuzzSeeds("input_session");
    ASSERT_GE(seeds.size(), 4u);
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(LLVMFuzzerTestOneInput(seed.bytes.data(), seed.bytes.size()), 0);
    }
}

} // namespace
