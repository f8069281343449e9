/*
 * Starts real programs and checks that arguments arrive untouched, that launches which cannot work
 * are refused with a logged error, and that recording keeps a list in place of starting anything.
 * Each test builds a Runtime first, and the recorded list does not outlast it.
 */
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/process/process_launcher.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using namespace Engine;
using Farmyard::Testing::TempFolder;

namespace {

TEST(ProcessLauncherTest, ArgumentsReachTheProgramUnchangedWithNoShell) {
    Runtime runtime;
    TempFolder folder("farmyard_launch");
    // A shell would run the substitution and split at the blank; `touch` must make exactly this name.
    const std::string name = folder.PathOf("$(echo hacked) two words;");
    ASSERT_TRUE(ProcessLauncher::Launch("touch", {name}));
    // The program runs on its own time, so poll for up to 200 waits of 10 ms, about two seconds,
    // before judging.
    for (int i = 0; i < 200 && !std::filesystem::exists(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

TEST(ProcessLauncherTest, RefusesWhatCannotRunAsAsked) {
    Runtime runtime;
    LogCapture log;
    EXPECT_FALSE(ProcessLauncher::Launch("farmyard-no-such-program", {}));
    EXPECT_TRUE(log.Contains("[ProcessLauncher] could not start 'farmyard-no-such-program'", LogLevel::Error));
    // The explicit length 8 keeps the NUL and the 'b' after it; built from the bare literal, the
    // string would end at "/tmp/a".
    EXPECT_FALSE(ProcessLauncher::Launch("touch", {std::string("/tmp/a\0b", 8)}));
    EXPECT_TRUE(log.Contains("an argument holds a NUL byte", LogLevel::Error));
}

TEST(ProcessLauncherTest, RecordedLaunchesEndWithTheRuntime) {
    {
        Runtime runtime;
        ProcessLauncher::RecordLaunchesForTesting();
        // This same name was refused above, so true here shows that nothing was really started.
        EXPECT_TRUE(ProcessLauncher::Launch("farmyard-no-such-program", {"a b"}));
        ASSERT_EQ(ProcessLauncher::RecordedLaunches().size(), 1u);
        EXPECT_EQ(ProcessLauncher::RecordedLaunches()[0], (std::vector<std::string>{"farmyard-no-such-program", "a b"}));
    }
    Runtime next;
    EXPECT_TRUE(ProcessLauncher::RecordedLaunches().empty());
}

} // namespace
