/*
 * Checks that RunState keeps one lazily made instance per type for each Runtime, and that nested
 * runtimes do not share it. Tally's destructor appends its owner to gGone, which outlives the
 * runtimes and so shows when and in what order the states died.
 */
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

std::vector<std::string> gGone;

struct Tally {
    int count = 0;
    std::string owner;
    ~Tally() {
        // A Tally nobody named leaves no trace, so gGone lists only states a test marked.
        if (!owner.empty()) gGone.push_back(owner);
    }
};

TEST(RunStateTest, EachRuntimeOwnsItsOwnStateAndDestroysItWhenItEnds) {
    gGone.clear();
    EXPECT_EQ(Runtime::TryRunState<Tally>(), nullptr);
    {
        Runtime first;
        EXPECT_EQ(Runtime::TryRunState<Tally>(), nullptr) << "made on first use only";
        Runtime::RunState<Tally>().owner = "first";
        Runtime::RunState<Tally>().count = 3;
        {
            Runtime inner;
            EXPECT_EQ(Runtime::RunState<Tally>().count, 0);
            Runtime::RunState<Tally>().owner = "inner";
        }
        EXPECT_EQ(gGone, std::vector<std::string>{"inner"});
        EXPECT_EQ(Runtime::RunState<Tally>().count, 3) << "an inner runtime leaves the outer one's state alone";
    }
    EXPECT_EQ(gGone, (std::vector<std::string>{"inner", "first"}));
    EXPECT_EQ(Runtime::TryRunState<Tally>(), nullptr);
    Runtime second;
    EXPECT_EQ(Runtime::RunState<Tally>().count, 0);
    EXPECT_TRUE(Runtime::RunState<Tally>().owner.empty());
}

} // namespace
