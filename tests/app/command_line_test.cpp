/*
 * Checks how ParseArguments turns a list of arguments into Options, or refuses it with a message.
 * Bad lists run through one table and must return false with the exact text expected. Good lists
 * must return true, fill in the fields given and leave the rest at their defaults.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Farmyard::App {
namespace {

// A wrong or missing value names the argument and what it takes.
TEST(CommandLine, RefusalsSayWhatWasExpected) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    // A count must be digits throughout and fit the number type, so "12x" and the 23-digit value
    // are refused. An argument name is not taken as the value of the one before it.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames takes a whole number of frames, got 'abc'"},
        {{"--frames", "-5"}, "--frames takes a whole number of frames, got '-5'"},
        {{"--frames", "12x"}, "--frames takes a whole number of frames, got '12x'"},
        {{"--frames", "99999999999999999999999"},
         "--frames takes a whole number of frames, got '99999999999999999999999'"},
        {{"--headless", "--frames"}, "--frames takes a whole number of frames, got nothing"},
        {{"--data-dir"}, "--data-dir takes a folder, got nothing"},
        {{"--data-dir", ""}, "--data-dir takes a folder, got ''"},
        {{"--screenshot", ""}, "--screenshot takes a file name for the picture, got ''"},
        {{"--screenshot"}, "--screenshot takes a file name for the picture, got nothing"},
        {{"--fast"}, "unknown argument '--fast'"},
        {{"--data-dir", "--frames", "5"}, "--data-dir takes a folder, got '--frames'"},
        {{"--screenshot", "--headless"}, "--screenshot takes a file name for the picture, got '--headless'"},
        {{"--input", "--data-dir", "/tmp"}, "--input takes an input session file, got '--data-dir'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Made anew for each case, so no error text can be left over from the one before.
        Options options;
        std::string error;
        EXPECT_FALSE(ParseArguments(c.args, options, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(CommandLine, ReadsEveryArgument) {
    // Zero is a valid count, and --help in the middle doesn't end the reading: --screenshot after
    // it still counts.
    const std::vector<std::string_view> args = {"--headless", "--frames", "0",         "--data-dir",
                                                "/tmp/saves", "--help",   "--screenshot", "shot.png"};
    Options options;
    std::string error;
    ASSERT_TRUE(ParseArguments(args, options, error)) << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.help);
    EXPECT_EQ(options.frames, 0);
    EXPECT_EQ(options.dataDir, "/tmp/saves");
    EXPECT_EQ(options.screenshot, "shot.png");

    Options defaults;
    ASSERT_TRUE(ParseArguments({}, defaults, error));
    EXPECT_FALSE(defaults.headless || defaults.help);
    // Means no count was given. It can't be confused with a typed value, since negative counts are
    // refused.
    EXPECT_EQ(defaults.frames, -1);
    EXPECT_FALSE(defaults.dataDir.empty());
}

} // namespace
} // namespace Farmyard::App
