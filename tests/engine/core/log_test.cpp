#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Engine;

// Every level goes to one stream in the order logged, each message whole on its own line, so a
// run's output reads as the run happened.
TEST(LogTest, EveryLevelGoesToOneStreamLineByLine) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Debug::Log("[Farm] the chick is home");
    Debug::LogWarning("[Farm] the gate is open");
    Debug::LogError("[Farm] the cow is on the roof");
    Debug::Log(std::string(10000, 'x'));
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "[Farm] the chick is home\nwarning: [Farm] the gate is open\nerror: [Farm] the cow is on the roof\n" +
                       std::string(10000, 'x') + "\n");
}

} // namespace
