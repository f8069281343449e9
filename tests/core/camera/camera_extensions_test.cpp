/*
 * Compares off-centre projections with the engine's own perspective matrix and checks the
 * horizontal field of view worked out from the vertical one. One form of ProjectionOffCenter
 * returns a matrix from six planes; the other takes a camera and sets a custom projection on it.
 * Input that spans no space leaves the camera as it was or yields the identity.
 */
#include "core/camera/camera_extensions.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::Cameras::Extensions;

void ExpectMatrixNear(const Matrix4x4& actual, const Matrix4x4& expected) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

class CameraExtensionsTest : public ::testing::Test {
protected:
    Camera* MakeCamera(float fov, float aspect) {
        auto* camera = GameObject::Create("eye")->AddComponent<Camera>();
        camera->SetOrthographic(false);
        camera->SetFieldOfView(fov);
        camera->SetAspect(aspect);
        return camera;
    }

    Runtime runtime;
    LogCapture log;
};

TEST_F(CameraExtensionsTest, ASymmetricWindowIsTheCamerasOwnProjection) {
    const Matrix4x4 m = Extensions::ProjectionOffCenter(-1, 1, -1, 1, 1, 10);
    EXPECT_FLOAT_EQ(m(0, 0), 1);
    EXPECT_FLOAT_EQ(m(1, 1), 1);
    // With near 1 and far 10 the depth terms are -(10 + 1) / (10 - 1) and -2 * 10 * 1 / (10 - 1).
    EXPECT_FLOAT_EQ(m(2, 2), -11.0f / 9);
    EXPECT_FLOAT_EQ(m(2, 3), -20.0f / 9);
    EXPECT_FLOAT_EQ(m(3, 2), -1);
    // At 90 degrees the half height at distance 1 is tan 45 = 1, and aspect 1 makes the width
    // equal: the same window as above.
    Camera* camera = MakeCamera(90, 1);
    camera->SetNearClipPlane(1);
    camera->SetFarClipPlane(10);
    ExpectMatrixNear(camera->ProjectionMatrix(), m);

    Extensions::ProjectionOffCenter(*camera, 0, 2, -1, 1);
    EXPECT_TRUE(camera->HasCustomProjection());
    // (right + left) / (right - left) = (2 + 0) / (2 - 0) = 1.
    EXPECT_FLOAT_EQ(camera->ProjectionMatrix()(0, 2), 1); // the window lies to the right
}

TEST_F(CameraExtensionsTest, AnEmptyWindowIsRefused) {
    Camera* camera = MakeCamera(60, 1);
    Extensions::ProjectionOffCenter(*camera, 1, 1, -1, 1);
    EXPECT_FALSE(camera->HasCustomProjection());
    EXPECT_TRUE(log.Contains("[Extensions]", LogLevel::Error));
    // Near equal to far would divide by zero just as left equal to right does.
    ExpectMatrixNear(Extensions::ProjectionOffCenter(0, 1, 0, 1, 2, 2), Matrix4x4::Identity());
}

TEST_F(CameraExtensionsTest, HorizontalFieldOfView) {
    EXPECT_NEAR(Extensions::GetHorizontalFOV(*MakeCamera(60, 1)), 60, 1e-4f);
    // 2 * atan(2 * tan 30) is about 98.21 degrees; doubling the angle itself would give 120.
    EXPECT_NEAR(Extensions::GetHorizontalFOV(*MakeCamera(60, 2)), 98.21f, 0.01f);
}

} // namespace
