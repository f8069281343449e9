/*
 * Checks the search for an unused name, which tries the bare name and then numbered suffixes until
 * a caller's predicate accepts one.
 */
#include "core/text/processing.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Veltra::TextUtils::Processing;

TEST(ProcessingTest, TheFirstFreeNameWins) {
    const std::set<std::string> taken{"Box", "Box (1)"};
    int asked = 0;
    const auto isFree = [&](const std::string& name) {
        ++asked;
        return !taken.contains(name);
    };
    EXPECT_EQ(Processing::GenerateUniqueName("Box", isFree), "Box (2)");
    // The three questions are Box, Box (1) and Box (2).
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Processing::GenerateUniqueName("Crate", isFree), "Crate");
    // The bare name is still refused first; numbering then begins at 5.
    EXPECT_EQ(Processing::GenerateUniqueName("Box", isFree, 5), "Box (5)");
}

TEST(ProcessingTest, GivesUpAfterAHundredAndOneCandidates) {
    int asked = 0;
    std::string last;
    const auto refuse = [&](const std::string& name) {
        ++asked;
        last = name;
        return false;
    };
    EXPECT_EQ(Processing::GenerateUniqueName("Box", refuse), "Invalid");
    // One bare name plus the suffixes 1 to 100 makes 101.
    EXPECT_EQ(asked, 101);
    EXPECT_EQ(last, "Box (100)");
}

} // namespace
