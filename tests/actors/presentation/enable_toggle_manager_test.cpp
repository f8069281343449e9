#include "actors/presentation/enable_toggle_manager.h"

#include "actors/presentation/camera_view_enable_toggler.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "flow/camera/main_camera.h"
#include "flow/camera/main_camera_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using Veltra::CameraViewEnableToggler;
using Veltra::EnableToggleManager;

// A camera showing 10 units high at aspect 2: togglers within 5 x 2 x 1.4 = 14 units count as
// visible. Each toggler switches the picture on its own object.
class EnableToggleManagerTest : public ::testing::Test {
protected:
    EnableToggleManagerTest() {
        BuildScope build;
        auto* cameras = Assets::Create<Veltra::MainCameraCollection>("MainCameras");
        cameraObject = GameObject::Create("Main Camera");
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->SetOrthographicSize(5);
        camera->SetAspect(2);
        cameraObject->AddComponent<Veltra::MainCamera>()->_mainCameras = cameras;
        manager = GameObject::Create("Culling")->AddComponent<EnableToggleManager>();
        manager->Cameras = cameras;
    }

    CameraViewEnableToggler* Toggler(const std::string& name, float x) {
        BuildScope build;
        GameObject* object = GameObject::Create(name);
        object->GetTransform()->SetPosition({x, 0, 0});
        auto* toggler = object->AddComponent<CameraViewEnableToggler>();
        toggler->ObjectsToToggle = {object->AddComponent<SpriteRenderer>()};
        return toggler;
    }

    static bool On(const CameraViewEnableToggler* toggler) {
        return toggler->GetGameObject()->GetComponent<SpriteRenderer>()->IsEnabled();
    }

    void MoveCameraTo(float x) { cameraObject->GetTransform()->SetPosition({x, 0, -10}); }

    Runtime runtime;
    LogCapture log;
    GameObject* cameraObject = nullptr;
    EnableToggleManager* manager = nullptr;
};

// Far togglers go off at once; as the camera reaches them they come on one per frame in
// registration order. One unregistered while it waits is dropped from the queue: its turn is
// not spent on it, nothing of it is switched, and the next one comes on in the following frame.
TEST_F(EnableToggleManagerTest, NearTogglersComeOnOnePerFrameAndOneUnregisteredWhileQueuedIsDropped) {
    std::vector<CameraViewEnableToggler*> togglers;
    for (int i = 0; i < 4; ++i) togglers.push_back(Toggler("Toggler" + std::to_string(i), 30.0f + static_cast<float>(i)));
    runtime.StepFrames(1);
    EXPECT_FLOAT_EQ(manager->DistanceFromCamera(), 14);
    for (const auto* toggler : togglers) EXPECT_FALSE(On(toggler)) << toggler->GetGameObject()->GetName();

    MoveCameraTo(28);
    runtime.StepFrames(1);
    EXPECT_TRUE(On(togglers[0]));
    EXPECT_FALSE(On(togglers[1]));
    EXPECT_EQ(manager->QueuedCount(), 3u);

    togglers[1]->SetEnabled(false);
    EXPECT_FALSE(togglers[1]->Queued);
    EXPECT_EQ(manager->QueuedCount(), 2u);
    runtime.StepFrames(1);
    EXPECT_FALSE(On(togglers[1]));
    EXPECT_TRUE(On(togglers[2]));
    EXPECT_FALSE(On(togglers[3]));
    runtime.StepFrames(1);
    EXPECT_TRUE(On(togglers[3]));
    EXPECT_EQ(manager->QueuedCount(), 0u);
    runtime.StepFrames(3);
    EXPECT_FALSE(On(togglers[1]));

    // Registered again, it is decided like a new one.
    togglers[1]->SetEnabled(true);
    runtime.StepFrames(1);
    EXPECT_TRUE(On(togglers[1]));
}

// The limit itself is out of view; a toggler queued that leaves the view before its turn still
// comes on then, and goes off on the next pass; an override keeps one on until released.
TEST_F(EnableToggleManagerTest, TheLimitTheLateLeaverAndTheOverride) {
    auto* atLimit = Toggler("AtLimit", 14);
    auto* first = Toggler("First", 5);
    auto* second = Toggler("Second", 6);
    auto* overridden = Toggler("Overridden", 40);
    overridden->OverrideAndEnableAll();
    runtime.StepFrames(1);
    EXPECT_FALSE(On(atLimit));
    EXPECT_TRUE(On(first));
    EXPECT_TRUE(second->Queued); // its turn is next; until then it is as it was made
    EXPECT_TRUE(On(overridden));

    MoveCameraTo(-20); // both far now; the queued one is left alone until its turn
    runtime.StepFrames(1);
    EXPECT_FALSE(On(first));
    EXPECT_FALSE(second->Queued);
    EXPECT_TRUE(On(second));
    runtime.StepFrames(1);
    EXPECT_FALSE(On(second));
    EXPECT_TRUE(On(overridden));

    overridden->ReleaseOverride();
    runtime.StepFrames(1);
    EXPECT_FALSE(On(overridden));
}

} // namespace
