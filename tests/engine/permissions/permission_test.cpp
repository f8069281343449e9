/*
 * Walks a microphone permission request through its states: not asked, asked, then granted or
 * denied at the next frame. The device list set for testing decides the answer, and the promise
 * returned by the request carries it. Denial is an ordinary answer of false; rejection is kept for
 * a name the platform does not know and for an engine that ends before answering.
 */
#include "engine/capture/microphone.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/permissions/permission.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

// One device setup and the status it should lead to. The name becomes part of the test's name, so
// it may hold only letters and digits.
struct Case {
    const char* name;
    std::vector<std::string> devices;
    PermissionStatus answer;
};

class PermissionTest : public ::testing::TestWithParam<Case> {};

TEST_P(PermissionTest, TheMicrophoneIsAnsweredAtTheNextFrame) {
    Runtime runtime;
    // Having a device is not enough: the status stays NotAsked until a request is made.
    Microphone::SetDevicesForTesting(GetParam().devices);
    EXPECT_EQ(Permission::Status(Permission::Microphone), PermissionStatus::NotAsked);
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::Microphone));

    Promise<bool> answer = Permission::RequestUserPermission(Permission::Microphone);
    // Never inside the asking call: a recording started with the request has no microphone.
    EXPECT_TRUE(answer.IsPending());
    EXPECT_EQ(Permission::Status(Permission::Microphone), PermissionStatus::Asked);
    EXPECT_FALSE(Permission::HasUserAuthorizedPermission(Permission::Microphone));

    runtime.Step();
    const bool granted = GetParam().answer == PermissionStatus::Granted;
    // The promise resolves in both cases; a denied request yields false instead of being rejected.
    ASSERT_TRUE(answer.IsResolved());
    EXPECT_EQ(answer.Value(), granted);
    EXPECT_EQ(Permission::Status(Permission::Microphone), GetParam().answer);
    EXPECT_EQ(Permission::HasUserAuthorizedPermission(Permission::Microphone), granted);
}

INSTANTIATE_TEST_SUITE_P(Devices, PermissionTest,
                         ::testing::Values(Case{"WithAMicrophone", {"USB microphone"}, PermissionStatus::Granted},
                                           Case{"WithNone", {}, PermissionStatus::Denied}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PermissionRequestTest, ADeniedMicrophoneIsAskedForAgainOncePluggedIn) {
    Runtime runtime;
    Microphone::SetDevicesForTesting({});
    // Nobody keeps this promise, yet the step still settles the status.
    Permission::RequestUserPermission(Permission::Microphone);
    runtime.Step();
    EXPECT_EQ(Permission::Status(Permission::Microphone), PermissionStatus::Denied);
    Microphone::SetDevicesForTesting({"headset"});
    // A denial is not final: a new request looks at the devices again.
    Promise<bool> again = Permission::RequestUserPermission(Permission::Microphone);
    runtime.Step();
    EXPECT_TRUE(again.Value());
}

TEST(PermissionRequestTest, UnknownPermissionsAndAnEndingEngineRejectTheRequest) {
    LogCapture log;
    // Declared outside the block so that it outlives the runtime and can be examined afterwards.
    Promise<bool> pending;
    {
        Runtime runtime;
        Promise<bool> camera = Permission::RequestUserPermission("android.permission.CAMERA");
        // An unknown name is rejected within the call, without waiting for a frame.
        EXPECT_TRUE(camera.IsRejected());
        EXPECT_TRUE(log.Contains("[Permission] 'android.permission.CAMERA' is not a permission this platform knows",
                                 LogLevel::Error));
        Microphone::SetDevicesForTesting({"headset"});
        // No step follows, so it is the end of the runtime that has to settle this one.
        pending = Permission::RequestUserPermission(Permission::Microphone);
    }
    EXPECT_TRUE(pending.IsRejected());
}

} // namespace
