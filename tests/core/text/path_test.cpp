/*
 * Checks joining path parts with forward slashes and turning backslashes into them.
 */
#include "core/text/path.h"

#include <gtest/gtest.h>

namespace {

using Veltra::TextUtils::Path;

TEST(PathTest, CombineJoinsLikeThePlatform) {
    EXPECT_EQ(Path::Combine({}), "");
    EXPECT_EQ(Path::Combine({"saves"}), "saves");
    EXPECT_EQ(Path::Combine({"data", "saves", "slot0.dat"}), "data/saves/slot0.dat");
    EXPECT_EQ(Path::Combine({"data/", "saves"}), "data/saves");
    EXPECT_EQ(Path::Combine({"data", "", "saves"}), "data/saves");
    // A part that starts with a slash discards what came before it, so data is lost from the
    // result. Empty parts add no separator.
    EXPECT_EQ(Path::Combine({"data", "/sdcard", "video.mp4"}), "/sdcard/video.mp4");
}

TEST(PathTest, EngineFormatUsesForwardSlashes) {
    EXPECT_EQ(Path::ToEngineFormat("a\\b\\c"), "a/b/c");
    EXPECT_EQ(Path::ToEngineFormat("a/b"), "a/b");
}

} // namespace
