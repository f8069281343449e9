/*
 * Checks that a camera joins the collection asset it is given and makes one shared screen texture,
 * and that parallax layers place themselves from a camera found in such a collection. The
 * collection is the link between the two: a layer finds a camera once that camera is listed in the
 * collection the layer points at. The tests wire the fields by hand and step the runtime before
 * reading where a layer ended up.
 */
#include "flow/camera/main_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "flow/camera/main_camera_collection.h"
#include "flow/camera/parallax_layer.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

class MainCameraTest : public ::testing::Test {
protected:
    // The component is added outside a build scope, so its collection field is still unset and it
    // joins nothing. Tests that need the camera listed call Add themselves.
    MainCamera* MakeCamera(Vector3 position) {
        GameObject* object = GameObject::Create("Main Camera");
        object->GetTransform()->SetPosition(position);
        object->AddComponent<Camera>();
        auto* camera = object->AddComponent<MainCamera>();
        return camera;
    }

    // Declared first, so the runtime exists before the asset below is created and is torn down
    // after it.
    Runtime runtime;
    LogCapture log;
    MainCameraCollection* cameras = Assets::Create<MainCameraCollection>("MainCameras");
};

TEST_F(MainCameraTest, JoinsItsCollectionAndMakesTheScreenTextureOnce) {
    EXPECT_EQ(MainCamera::ScreenTexture(), nullptr);
    GameObject* object = nullptr;
    Camera* engineCamera = nullptr;
    {
        BuildScope build; // as content builds it: fields first, then the creation hook
        object = GameObject::Create("Main Camera");
        engineCamera = object->AddComponent<Camera>();
        object->AddComponent<MainCamera>()->_mainCameras = cameras;
    }
    auto* main = object->GetComponent<MainCamera>();
    EXPECT_EQ(main->Camera(), engineCamera);
    EXPECT_EQ(main->CachedTransform(), object->GetTransform());
    EXPECT_EQ(cameras->FirstActiveAndEnabled(), main);

    RenderTexture* texture = MainCamera::ScreenTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), Screen::Width());
    EXPECT_EQ(texture->Height(), Screen::Height());
    EXPECT_EQ(texture->Depth(), 32);

    Screen::SetResolution(640, 480);
    // A second camera at a new resolution must reuse the texture: the width stays at the 1280 of
    // the first camera instead of becoming 640.
    MakeCamera({0, 0, -10});
    EXPECT_EQ(MainCamera::ScreenTexture(), texture);
    EXPECT_EQ(texture->Width(), 1280);

    // The count drops to 0 because the second camera never joined. The static texture outlives the
    // camera that made it.
    Object::DestroyImmediate(object);
    EXPECT_EQ(cameras->Count(), 0);
    EXPECT_EQ(MainCamera::ScreenTexture(), texture);
}

TEST_F(MainCameraTest, ParallaxLayersFollowAtTheirScale) {
    struct Case {
        Vector2 scale, offset;
        Vector3 expected;
    };
    // A camera at (10, 2); each layer keeps its own z.
    const Case cases[] = {
        {{0.5f, 1}, {0, 0}, {5, 2, 7}},
        {{1, 1}, {0, 0}, {10, 2, 7}},
        {{1, 1}, {1, -1}, {11, 1, 7}},
        {{0.25f, 0}, {2, 2}, {3, 0, 7}},
    };
    // The offset is added to the camera position before scaling. In the last case x is (10 + 2) *
    // 0.25 = 3, where scaling first would give 4.5, and y is (2 + 2) * 0 = 0.
    MainCamera* camera = MakeCamera({10, 2, -10});
    cameras->Add(camera);
    for (const Case& c : cases) {
        GameObject* object = GameObject::Create("Hills");
        object->GetTransform()->SetLocalPosition({0, 0, 7});
        auto* layer = object->AddComponent<ParallaxLayer>();
        layer->_scrollScale = c.scale;
        layer->_offset = c.offset;
        layer->_mainCameras = cameras;
        runtime.Step();
        const Vector3 at = object->GetTransform()->LocalPosition();
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.scale.x;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.scale.x;
        EXPECT_FLOAT_EQ(at.z, c.expected.z) << c.scale.x;
        Object::DestroyImmediate(object);
    }
}

TEST_F(MainCameraTest, ParallaxLayerKeepsTheCameraItFoundAndWaitsForOne) {
    GameObject* object = GameObject::Create("Clouds");
    object->GetTransform()->SetLocalPosition({3, 4, 5});
    auto* layer = object->AddComponent<ParallaxLayer>();
    layer->_scrollScale = {0.5f, 0.5f};
    runtime.Step(); // no camera anywhere: the layer stays put
    EXPECT_EQ(object->GetTransform()->LocalPosition(), Vector3(3, 4, 5));

    MainCamera* first = MakeCamera({2, 2, -10});
    cameras->Add(first);
    // The earlier step without a camera must not make the layer give up: it looks again and lands
    // at 2 * 0.5 = 1 on both axes.
    layer->_mainCameras = cameras;
    runtime.Step();
    EXPECT_EQ(object->GetTransform()->LocalPosition(), Vector3(1, 1, 5));

    MainCamera* second = MakeCamera({20, 20, -10});
    cameras->Add(second);
    // The found camera is kept even when it is disabled and an enabled one is listed. Following
    // the first gives 4 * 0.5 = 2; a switch to the second would give 10.
    first->SetEnabled(false);
    first->CachedTransform()->SetPosition({4, 4, -10});
    runtime.Step();
    EXPECT_EQ(object->GetTransform()->LocalPosition(), Vector3(2, 2, 5));
}

} // namespace
