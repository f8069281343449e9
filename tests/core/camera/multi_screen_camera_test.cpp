/*
 * Runs a MultiScreenCamera against a changing number of connected displays and checks the cameras
 * it makes: their count, settings, rotation and projection. SetUp gives it a perspective source
 * camera with values that are easy to recognise in the copies. Changes to displays, source or
 * template are followed by runtime.Step, in which the component brings its cameras up to date. The
 * tests then read them through Count and At.
 */
#include "core/camera/multi_screen_camera.h"

#include "core/camera/camera_extensions.h"
#include "engine/assets/object_template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::Cameras::Extensions;
using Veltra::Cameras::MultiScreenCamera;

class MultiScreenCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        source = GameObject::Create("Main Camera")->AddComponent<Camera>();
        source->SetOrthographic(false);
        source->SetAspect(1);
        source->SetNearClipPlane(1);
        source->SetDepth(2);
        source->SetCullingMask(1 << 4);
        mirror = GameObject::Create("Mirror")->AddComponent<MultiScreenCamera>();
        mirror->_sourceCamera = source;
        mirror->fov = 90; // a near plane 2 wide at distance 1
    }

    // The index is not checked, so confirm Count before calling this.
    Camera* At(int display) const { return mirror->InstantiatedCameras()[static_cast<std::size_t>(display)].Get(); }
    int Count() const { return static_cast<int>(mirror->InstantiatedCameras().size()); }

    Runtime runtime;
    LogCapture log;
    Camera* source = nullptr;
    MultiScreenCamera* mirror = nullptr;
};

TEST_F(MultiScreenCameraTest, OneCameraPerConnectedDisplayUpToTheMaximum) {
    Display::SetConnectedCount(2);
    runtime.Step();
    ASSERT_EQ(Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(At(i)->GetGameObject()->GetName(), "Instantiated Camera " + std::to_string(i));
        EXPECT_EQ(At(i)->TargetDisplay(), i);
        EXPECT_EQ(At(i)->StereoTargetEye(), StereoTargetEyeMask::None);
        EXPECT_EQ(At(i)->GetTransform()->Parent(), mirror->GetTransform());
    }
    // Display 1 has been switched on along with getting its camera.
    EXPECT_TRUE(Display::Get(1).Active());

    // Taken while the camera still exists: the weak handle later tells a destroyed object from one
    // merely dropped from the list.
    const Weak<GameObject> second(At(1)->GetGameObject());
    Display::SetConnectedCount(1);
    runtime.Step();
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(second.IsNone());

    Display::SetConnectedCount(5);
    runtime.Step();
    // Five displays are connected, but the maximum, left at its default here, is three.
    EXPECT_EQ(Count(), 3);
}

TEST_F(MultiScreenCameraTest, CamerasTakeTheSourcesSettingsOneDepthAboveAndThisObjectFollowsIt) {
    source->GetTransform()->SetPosition({4, 5, -10});
    runtime.Step();
    ASSERT_EQ(Count(), 1);
    // The source's depth of 2 plus one.
    EXPECT_EQ(At(0)->Depth(), 3);
    EXPECT_EQ(At(0)->FieldOfView(), 90);
    EXPECT_EQ(At(0)->CullingMask(), 1 << 4);
    EXPECT_EQ(At(0)->TargetDisplay(), 0);
    EXPECT_EQ(mirror->GetTransform()->Position(), Vector3(4, 5, -10));
    // The camera is a child of the mirror, which has itself moved to the source, so it needs no
    // offset of its own.
    EXPECT_EQ(At(0)->GetTransform()->LocalPosition(), Vector3::Zero());
    runtime.Step();
    EXPECT_EQ(At(0)->Depth(), 3); // from the source again, not one more each frame
}

TEST_F(MultiScreenCameraTest, FanModeTurnsTheCamerasSideBySide) {
    mirror->useOffsetProjection = false;
    Display::SetConnectedCount(2);
    runtime.Step();
    ASSERT_EQ(Count(), 2);
    // Two views of 90 degrees cover 180, so their centres lie half a view to each side: (0 - 0.5)
    // * 90 = -45 and (1 - 0.5) * 90 = 45.
    EXPECT_EQ(At(0)->GetTransform()->LocalRotation(), Quaternion::Euler(0, -45, 0));
    EXPECT_EQ(At(1)->GetTransform()->LocalRotation(), Quaternion::Euler(0, 45, 0));
}

TEST_F(MultiScreenCameraTest, OffsetModeSplitsOneViewCentredOnTheMiddleDisplay) {
    Display::SetConnectedCount(3);
    // The order matters: the pass without a source reuses the cameras made in the pass with one.
    for (bool withSource : {true, false}) {
        if (!withSource) {
            // With the source gone, its settings no longer reach the cameras, so each gets the 90
            // degrees directly.
            for (int i = 0; i < 3; ++i) At(i)->SetFieldOfView(90);
            mirror->_sourceCamera = nullptr;
        }
        // Several frames show that the shift is not added again to a projection already shifted.
        for (int frame = 0; frame < 3; ++frame) {
            runtime.Step();
            ASSERT_EQ(Count(), 3);
            for (int i = 0; i < 3; ++i) {
                // Each window is 2 wide at the near plane, so the shifts are -2, 0 and 2. The
                // windows run from -3 to -1, -1 to 1 and 1 to 3 and meet without gap or overlap.
                const float shift = 2.0f * static_cast<float>(i - 1);
                const Matrix4x4 expected = Extensions::ProjectionOffCenter(shift - 1, shift + 1, -1, 1, 1, 1000);
                for (int e = 0; e < 16; ++e)
                    EXPECT_NEAR(At(i)->ProjectionMatrix().m[e], expected.m[e], 1e-4f)
                        << "camera " << i << " frame " << frame << (withSource ? "" : " without source");
            }
        }
    }
}

TEST_F(MultiScreenCameraTest, DisablingDestroysTheCamerasAndTheTemplateShapesThem) {
    // The root is inactive, so the copies must be activated, and its clear flags mark a camera as
    // made from this template.
    mirror->_cameraTemplate = ObjectTemplate::Create("Display Camera", [](GameObject& root) {
        root.AddComponent<Camera>()->SetClearFlags(CameraClearFlags::Depth);
        root.SetActive(false);
    });
    // Without a source, the clear flags checked below can only come from the template.
    mirror->_sourceCamera = nullptr;
    Display::SetConnectedCount(2);
    runtime.Step();
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(At(1)->GetGameObject()->GetName(), "Instantiated Camera 1");
    EXPECT_TRUE(At(1)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(At(1)->ClearFlags(), CameraClearFlags::Depth);

    const Weak<GameObject> first(At(0)->GetGameObject());
    mirror->SetEnabled(false);
    runtime.Step();
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(first.IsNone());
    // Enabling builds both cameras anew at the next step.
    mirror->SetEnabled(true);
    runtime.Step();
    EXPECT_EQ(Count(), 2);

    // A camera destroyed from outside is replaced at the next step, and list position and target
    // display still agree.
    Object::DestroyImmediate(At(0)->GetGameObject());
    runtime.Step();
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(At(0)->TargetDisplay(), 0);
    EXPECT_EQ(At(1)->TargetDisplay(), 1);
}

TEST(MultiScreenCameraLerpTest, BlendsElementsWithTClamped) {
    // The diagonals are 1 and 3, so halfway gives 2. Unclamped, 1.5 would give 4 and -1 would give
    // -1.
    const Matrix4x4 a = Matrix4x4::Identity();
    const Matrix4x4 b = Matrix4x4::Scale({3, 3, 3});
    EXPECT_EQ(MultiScreenCamera::Lerp(a, b, 0).m[0], 1);
    EXPECT_EQ(MultiScreenCamera::Lerp(a, b, 0.5f).m[0], 2);
    EXPECT_EQ(MultiScreenCamera::Lerp(a, b, 1.5f).m[0], 3);
    EXPECT_EQ(MultiScreenCamera::Lerp(a, b, -1).m[5], 1);
}

} // namespace
