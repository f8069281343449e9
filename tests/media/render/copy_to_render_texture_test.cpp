#include "media/render/copy_to_render_texture.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/render_texture.h"
#include "flow/camera/main_camera.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using namespace Veltra;

TEST(CopyToRenderTextureTest, TheScreenTextureShowsWhatTheCameraSees) {
    Runtime runtime;
    GameObject* object = GameObject::Create("Main Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetBackgroundColor(Color(0, 1, 0, 1));
    object->AddComponent<CopyToRenderTexture>();
    FrameDrawer drawer(64, 36);
    ASSERT_TRUE(drawer.IsValid());
    runtime.Step();
    drawer.Draw(); // no main camera yet: no texture to copy into, and no error

    object->AddComponent<MainCamera>();
    runtime.Step();
    drawer.Draw();
    RenderTexture* texture = MainCamera::ScreenTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->Pixels().size(), static_cast<std::size_t>(texture->Width() * texture->Height()));
    const Color32 middle = texture->Pixels()[texture->Pixels().size() / 2];
    EXPECT_EQ(middle.g, 255);
    EXPECT_EQ(middle.r, 0);
    EXPECT_EQ(drawer.GetPixel(32, 18).g, 255); // the screen itself still shows the camera
}

} // namespace
