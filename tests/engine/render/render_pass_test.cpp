/*
 * Draws whole frames with passes registered on the render pipeline and checks what those passes
 * saw and copied. The fixture sets up a screen, a main camera, a red square on blue and a small
 * RenderTexture, which the tests hand to CopyToTexturePass. Passes run after a camera has drawn,
 * so FrameDrawer::Draw produces the picture first and the copy second. That order is why a sprite
 * showing the copied texture lags one frame behind. Pixels are compared exactly, both on the
 * screen and in the copy.
 */
#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/material_property_block.h"
#include "engine/render/render_pass.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr Color32 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

// Pixels are stored row by row: (10, 5) in a texture 20 wide is index 5 * 20 + 10 = 110. Nothing
// is bounds-checked, so the texture must already hold pixels and the point must lie inside it.
Color32 PixelOf(const RenderTexture& texture, int x, int y) {
    return texture.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.Width()) + static_cast<std::size_t>(x)];
}

// Remembers which cameras it ran for and the target size each time.
class RecordingPass final : public RenderPass {
public:
    // Borrowed, not owned: the vector has to outlive every frame drawn while the pass is
    // registered.
    std::vector<std::string>* ran;
    explicit RecordingPass(std::vector<std::string>* log) : ran(log) {}
    void Execute(const Camera& camera, CameraColorTarget& target) override {
        ran->push_back(camera.GetGameObject()->GetName() + " " + std::to_string(target.Width()) + "x" +
                       std::to_string(target.Height()));
    }
};

// A 200 x 100 screen, blue behind, a red 2 x 2 square in the middle (ten pixels per unit).
class RenderPassTest : public ::testing::Test {
protected:
    // The sprite rect of 100 x 100 pixels at 50 per unit gives the 2 x 2 square, and it has no
    // texture, so its colour comes from the renderer. The copy target is a tenth of the screen in
    // both directions, which makes its coordinates easy to map back: multiply by ten.
    void SetUp() override {
        Screen::SetResolution(200, 100);
        camera = MakeCamera("Main", 0);
        auto* square = GameObject::Create("square");
        auto* renderer = square->AddComponent<SpriteRenderer>();
        renderer->SetSprite(Sprite::Create(nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 50));
        renderer->SetColor(Color::Red());
        screenTexture = Assets::Create<RenderTexture>("screen", 20, 10, 32);
    }

    // The camera stands back along z so that objects at z = 0 lie in front of it. Depth sets its
    // place in the drawing order among the screen's cameras.
    Camera* MakeCamera(const char* name, float depth) {
        auto* eye = GameObject::Create(name);
        eye->GetTransform()->SetPosition({0, 0, -10});
        auto* made = eye->AddComponent<Camera>();
        made->SetBackgroundColor(Color::Blue());
        made->SetDepth(depth);
        return made;
    }

    Runtime runtime;
    LogCapture log;
    Camera* camera = nullptr;
    RenderTexture* screenTexture = nullptr;
};

TEST_F(RenderPassTest, CopyPassPutsTheCameraPictureIntoTheSharedTexture) {
    RenderPipeline::AddPass(std::make_unique<CopyToTexturePass>(screenTexture));
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    ASSERT_EQ(screenTexture->Pixels().size(), 200u);
    // Pixel (10, 5) of the copy stands for screen pixel (100, 50), the middle of the red square.
    // The square fills about 90 to 110 by 40 to 60, so the two points near the corners are
    // background.
    EXPECT_EQ(PixelOf(*screenTexture, 10, 5), kRed); // stretched down to 20 x 10
    EXPECT_EQ(PixelOf(*screenTexture, 1, 1), kBlue);
    EXPECT_EQ(PixelOf(*screenTexture, 18, 8), kBlue);
    // The screen itself is as it was.
    EXPECT_EQ(drawer.GetPixel(100, 50), kRed);
}

TEST_F(RenderPassTest, EveryCameraRunsThePassesAndTheLastOneWins) {
    std::vector<std::string> ran;
    RenderPipeline::AddPass(std::make_unique<RecordingPass>(&ran));
    RenderPipeline::AddPass(std::make_unique<CopyToTexturePass>(screenTexture));
    // A texture camera draws first; the screen's then go by depth.
    Camera* monitor = MakeCamera("Monitor", -5);
    monitor->SetTargetTexture(Assets::Create<RenderTexture>("monitor", 8, 4));
    Camera* overlay = MakeCamera("Overlay", 1);
    // The rect confines the camera to the left half of the screen, yet its pass still gets the
    // whole 200 x 100 target, as the recorded sizes show.
    overlay->SetRect({0, 0, 0.5f, 1});
    overlay->SetBackgroundColor(Color::Green());
    // An empty mask hides the objects from this camera, so it contributes its green background and
    // nothing else.
    overlay->SetCullingMask(0);

    FrameDrawer drawer(200, 100);
    drawer.Draw();
    EXPECT_EQ(ran, (std::vector<std::string>{"Monitor 8x4", "Main 200x100", "Overlay 200x100"}));
    // The last camera drew green over the left half; the copy holds the whole screen after it.
    EXPECT_EQ(PixelOf(*screenTexture, 2, 5), kGreen);
    // x = 15 maps to screen x = 150, outside the overlay's half, where the main camera's blue is
    // still there.
    EXPECT_EQ(PixelOf(*screenTexture, 15, 5), kBlue);
}

TEST_F(RenderPassTest, RemovedPassesAndDestroyedTexturesCopyNothing) {
    // AddPass takes the pass over through the unique_ptr; the raw pointer it returns serves as the
    // handle for RemovePass.
    RenderPass* copy = RenderPipeline::AddPass(std::make_unique<CopyToTexturePass>(screenTexture));
    RenderPipeline::RemovePass(copy);
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    EXPECT_TRUE(screenTexture->Pixels().empty());

    RenderPipeline::AddPass(std::make_unique<CopyToTexturePass>(screenTexture));
    // The pass stays registered while its texture is gone. Drawing must skip the copy quietly,
    // leaving the picture right and the log free of errors.
    Object::DestroyImmediate(screenTexture);
    drawer.Draw();
    EXPECT_EQ(drawer.GetPixel(100, 50), kRed);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A 4 x 2 screen in the world at (6, 2.5), its own picture plain white, showing the copied
// texture through its block: pixels 140..180 by 65..85 of the frame.
TEST_F(RenderPassTest, AScreenInTheWorldShowsWhatTheCopyHeldAtTheFrameBefore) {
    RenderPipeline::AddPass(std::make_unique<CopyToTexturePass>(screenTexture));
    // Point filtering keeps the copied colours unblended, which the exact comparisons below depend
    // on.
    screenTexture->SetFilterMode(FilterMode::Point);
    auto* tv = GameObject::Create("tv");
    tv->GetTransform()->SetPosition({6, 2.5f, 0});
    auto* screen = tv->AddComponent<SpriteRenderer>();
    screen->SetSprite(Sprite::Create(nullptr, {0, 0, 200, 100}, {0.5f, 0.5f}, 50));
    MaterialPropertyBlock block;
    block.SetTexture("_MainTex", screenTexture);
    screen->SetPropertyBlock(block);
    const Color32 kWhite(255, 255, 255);

    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // The pass copies after the camera has drawn, so during the first frame the texture is still
    // empty and the sprite falls back to its own white. The second frame shows what the first one
    // left in the copy.
    EXPECT_EQ(drawer.GetPixel(160, 75), kWhite) << "nothing copied yet: its own picture";
    drawer.Draw();
    EXPECT_EQ(drawer.GetPixel(160, 75), kRed) << "the square, shrunk into the middle of the screen";
    // The copy is 20 x 10 and covers 40 x 20 pixels here, two per texel. Pixel (142, 67) is two in
    // from the corner, so it shows texel (1, 1), which is background.
    EXPECT_EQ(drawer.GetPixel(142, 67), kBlue);
    EXPECT_EQ(drawer.GetPixel(100, 50), kRed);

    block.SetFloat("_Static", 1);
    // The renderer works from its own copy of the block, so a changed value has no effect until
    // the block is set again.
    screen->SetPropertyBlock(block);
    drawer.Draw();
    EXPECT_EQ(drawer.GetPixel(160, 75), kWhite) << "static shows its own picture";

    auto* green = Assets::Create<Texture2D>("green", 2, 2);
    green->Fill(Color32(0, 255, 0));
    block.SetFloat("_Static", 0);
    block.SetTexture("_MainTex", green);
    screen->SetPropertyBlock(block);
    drawer.Draw();
    // Switching static off and naming a filled texture takes effect in the same frame, since
    // nothing has to be copied first. Both sample points turn green because the texture covers the
    // whole sprite.
    EXPECT_EQ(drawer.GetPixel(160, 75), kGreen);
    EXPECT_EQ(drawer.GetPixel(142, 67), kGreen);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

} // namespace
