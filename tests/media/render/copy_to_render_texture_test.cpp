/*
 * Checks that the screen texture ends up with the picture of the last camera drawn in a frame. The
 * copy step is registered once, and a main camera component then supplies the texture it fills.
 * Between changes to the scene the tests step the runtime first and draw second, so that new
 * components are set up before the drawer reaches them.
 */
#include "media/render/copy_to_render_texture.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "flow/camera/main_camera.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::CopyToRenderTexture;
using Veltra::MainCamera;

// Row-major index of the centre: for a 64 by 36 texture it is 18 * 64 + 32 = 1184. The sizes are
// widened before multiplying, so the product is not computed in int.
Color32 Middle(const RenderTexture& texture) {
    return texture.Pixels()[static_cast<std::size_t>(texture.Height() / 2) * static_cast<std::size_t>(texture.Width()) +
                            static_cast<std::size_t>(texture.Width() / 2)];
}

class CopyToRenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetResolution(64, 36); }

    // Depth sets the drawing order, with higher values later, and the background fills the view
    // because these cameras have nothing in front of them. The centre pixel thus names the camera
    // that drew last.
    static Camera* MakeCamera(const char* name, float depth, Color background) {
        auto* eye = GameObject::Create(name);
        eye->GetTransform()->SetPosition({0, 0, -10});
        auto* camera = eye->AddComponent<Camera>();
        camera->SetBackgroundColor(background);
        camera->SetDepth(depth);
        return camera;
    }

    Runtime runtime;
    LogCapture log;
};

TEST_F(CopyToRenderTextureTest, TheLastCameraOfTheFrameIsInTheScreenTexture) {
    CopyToRenderTexture* copy = CopyToRenderTexture::AddToRenderer();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CopyToRenderTexture::AddToRenderer(), copy); // once per run

    Camera* world = MakeCamera("Main Camera", 0, Color(0, 1, 0, 1));
    // Matches the screen resolution from SetUp, which makes (32, 18) the centre in the check
    // further down.
    FrameDrawer drawer(64, 36);
    ASSERT_TRUE(drawer.IsValid());
    runtime.Step();
    drawer.Draw(); // no main camera yet: no texture to copy into, and no error
    EXPECT_EQ(MainCamera::ScreenTexture(), nullptr);

    world->GetGameObject()->AddComponent<MainCamera>();
    runtime.Step();
    drawer.Draw();
    RenderTexture* texture = MainCamera::ScreenTexture();
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->Pixels().size(), static_cast<std::size_t>(texture->Width() * texture->Height()));
    EXPECT_EQ(Middle(*texture), Color32(0, 255, 0));

    // A second camera drawn after the first: its picture is the one left in the texture, and
    // the screen shows it too.
    MakeCamera("Overlay", 1, Color(1, 0, 0, 1));
    runtime.Step();
    drawer.Draw();
    // Reads through the pointer fetched before the overlay existed, so the later picture must land
    // in that same texture and not in a new one.
    EXPECT_EQ(Middle(*texture), Color32(255, 0, 0));
    EXPECT_EQ(drawer.GetPixel(32, 18), Color32(255, 0, 0));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
