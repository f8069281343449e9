/*
 * Checks how a skeleton data asset becomes a mesh, a material list and finally pixels. The fixture
 * builds a farmer inside a build scope, so its mesh is ready as soon as the helper returns. The
 * tests then change slots or skins through the renderer's skeleton and either step the runtime or
 * call UpdateMesh to bring the mesh up to date. Pixel tests draw a camera view offscreen and
 * compare exact colours. The last tests cover parsing through the cache and a renderer left
 * without usable data.
 */
#include "engine/skeleton/skeleton_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data_asset.h"
#include "engine/skeleton/skeleton_data_cache.h"
#include "engine/skeleton/skeleton_parts_renderer.h"
#include "engine/skeleton/skeleton_render_separator.h"
#include "tests/engine/skeleton/farmer_skeleton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// The log capture is declared before the runtime, so it is constructed first and destroyed last,
// and can hear messages from the runtime's whole life.
class SkeletonRendererTest : public ::testing::Test {
protected:
    // Each call makes a new asset with its own text, so no parsed data carries over between two
    // farmers.
    SkeletonDataAsset* FarmerAsset() {
        auto* asset = Assets::Create<SkeletonDataAsset>("farmer");
        asset->SetText(SkeletonFixture::kFarmerText);
        return asset;
    }

    // Built as content builds it: fields first, hooks after.
    SkeletonAnimation* MakeFarmer(const char* animationName = "") {
        // The scope closes as the function returns, which lets the held hooks run with the asset
        // and animation name already set. That is why callers can read the mesh without stepping
        // first.
        BuildScope scope;
        auto* object = GameObject::Create("farmer");
        auto* farmer = object->AddComponent<SkeletonAnimation>();
        farmer->SetSkeletonDataAsset(FarmerAsset());
        farmer->animationName = animationName;
        farmer->loop = true;
        return farmer;
    }

    // A quad has four vertices of its own, so 8 vertices count as 2 quads. The mesh must exist, as
    // it is used unchecked.
    static int Quads(const SkeletonRenderer& renderer) { return renderer.GetMesh()->VertexCount() / 4; }

    LogCapture log;
    Runtime runtime;
};

TEST_F(SkeletonRendererTest, BuildsItsMeshAndStartingAnimationWhenCreated) {
    SkeletonAnimation* farmer = MakeFarmer("idle");
    ASSERT_TRUE(farmer->IsValid());
    EXPECT_EQ(farmer->GetAnimationState()->GetCurrent(0)->AnimationName(), "idle");
    ASSERT_NE(farmer->GetMesh(), nullptr);
    // The mesh filter must hold the very mesh the renderer fills, not a copy, or later rebuilds
    // would not reach the screen.
    EXPECT_EQ(farmer->GetGameObject()->GetComponent<MeshFilter>()->SharedMesh(), farmer->GetMesh());
    EXPECT_EQ(Quads(*farmer), 2); // body and hair; the hat slot is empty
    const auto& colors = farmer->GetMesh()->Colors();
    EXPECT_EQ(colors[0], Color::Red());
}

TEST_F(SkeletonRendererTest, RebuildsOnlyWhenTheSkeletonChanged) {
    SkeletonAnimation* farmer = MakeFarmer("idle");
    int rebuilt = 0;
    // The handler is added after the first build, so that build is not counted and the count
    // starts from a settled mesh.
    farmer->OnMeshAndMaterialsRebuilt().Add([&](SkeletonRenderer*) { ++rebuilt; });
    // Playing idle for five frames must not cause a rebuild: what triggers one is a changed
    // skeleton, not a passing frame.
    runtime.StepFrames(5);
    EXPECT_EQ(rebuilt, 0);

    Skeleton* skeleton = farmer->GetSkeleton();
    skeleton->FindSlot("hair")->SetAlpha(0);
    skeleton->SetAttachment("hat", "straw"); // in no skin the skeleton has yet: refused
    skeleton->SetSkin("hats");
    skeleton->SetAttachment("hat", "cap");
    // Changes only mark work to be done. Hiding the hair, changing the skin and setting the cap
    // together cost one rebuild, made in the next step.
    EXPECT_EQ(rebuilt, 0);
    runtime.Step();
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(Quads(*farmer), 2); // body and cap; the hair is hidden
    // Further frames without changes leave the count at 1, so the rebuild must also clear whatever
    // asked for it.
    runtime.StepFrames(3);
    EXPECT_EQ(rebuilt, 1);
}

TEST_F(SkeletonRendererTest, MaterialsRunInDrawOrderWithCustomSlotMaterials) {
    SkeletonAnimation* farmer = MakeFarmer();
    Material base("Skeleton"), outline("Torso");
    farmer->SetSharedMaterial(&base);
    farmer->GetSkeleton()->SetSkin("hats");
    farmer->GetSkeleton()->SetAttachment("hat", "cap");
    farmer->GetSkeleton()->FindSlot("hair")->SetCustomMaterial(&outline);
    // Updates the mesh directly, so the material list is current without a runtime step.
    farmer->UpdateMesh();
    std::vector<Material*> materials;
    for (const auto& material : farmer->SharedMaterials()) materials.push_back(material.Get());
    // The slots draw as body, hair, cap. The hair's own material splits the run, so base is listed
    // twice: merging the two would draw the cap or the body out of order.
    EXPECT_EQ(materials, (std::vector<Material*>{&base, &outline, &base}));
}

TEST_F(SkeletonRendererTest, ASeparatorDrawsTheSkeletonInPartsWhileEnabled) {
    SkeletonAnimation* farmer = MakeFarmer();
    farmer->GetSkeleton()->SetSkin("hats");
    farmer->GetSkeleton()->SetAttachment("hat", "cap");
    auto* front = GameObject::Create("front", farmer->GetTransform())->AddComponent<SkeletonPartsRenderer>();
    auto* back = GameObject::Create("back", farmer->GetTransform())->AddComponent<SkeletonPartsRenderer>();
    auto* separator = farmer->GetGameObject()->AddComponent<SkeletonRenderSeparator>();
    // The component is switched off while its lists are filled, so that enabling it below starts
    // with the slot names and part renderers complete.
    separator->SetEnabled(false);
    // One valid separator slot makes two parts: everything up to and including body goes to the
    // first renderer, the rest to the second. The unknown name adds no part and is only logged.
    separator->separatorSlotNames = {"body", "no such slot"};
    separator->partsRenderers = {back, front};

    separator->SetEnabled(true);
    EXPECT_FALSE(farmer->Draws());
    EXPECT_EQ(back->GetMesh()->VertexCount(), 4);  // body
    EXPECT_EQ(front->GetMesh()->VertexCount(), 8); // hair and cap
    EXPECT_EQ(Quads(*farmer), 3); // the whole skeleton stays in its own mesh, for outlines
    EXPECT_EQ(log.Count("has no slot 'no such slot'"), 1);

    // Disabling must hand drawing back and empty both part meshes together, otherwise the skeleton
    // would show twice.
    separator->SetEnabled(false);
    EXPECT_TRUE(farmer->Draws());
    EXPECT_EQ(back->GetMesh()->VertexCount(), 0);
    EXPECT_EQ(front->GetMesh()->VertexCount(), 0);
}

TEST_F(SkeletonRendererTest, TheSkeletonIsDrawnAsItsSlotsQuads) {
    Screen::SetResolution(200, 100); // an orthographic size of 5: ten pixels per unit
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->SetBackgroundColor(Color::Blue());
    SkeletonAnimation* farmer = MakeFarmer();
    farmer->GetTransform()->SetPosition({-5, -1, 0}); // the torso bone sits at (-5, 0)
    runtime.Step();

    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // World (-5, 0) lands at pixel (100 - 50, 50) = (50, 50), so the body covers 40 to 60 both
    // ways and (50, 45) lies well inside. The second sample, at world (5, 0), must show only the
    // background.
    EXPECT_EQ(drawer.GetPixel(50, 45), Color32(255, 0, 0)); // the red body, 2 x 2 about the bone
    EXPECT_EQ(drawer.GetPixel(150, 50), Color32(0, 0, 255));

    // With the body clear, the same pixel must turn to background, which also shows that no other
    // slot covers it.
    farmer->GetSkeleton()->FindSlot("body")->SetAlpha(0);
    runtime.Step();
    drawer.Draw();
    EXPECT_EQ(drawer.GetPixel(50, 45), Color32(0, 0, 255));
}

TEST_F(SkeletonRendererTest, AnAttachmentWithAPictureIsDrawnTexturedAndTinted) {
    Screen::SetResolution(200, 100); // ten pixels per unit, world (0, 0) at pixel (100, 50)
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->SetBackgroundColor(Color::Blue());
    // Green, yellow along the bottom; white, magenta along the top.
    auto* texture = Assets::Create<Texture2D>("checker", 2, 2);
    // Point sampling keeps each texel a flat block of 20 by 20 pixels on the board. Blended texels
    // would make the exact colour checks below depend on the sampled position.
    texture->SetFilterMode(FilterMode::Point);
    texture->SetPixels({Color32(0, 255, 0), Color32(255, 255, 0), Color32(255, 255, 255), Color32(255, 0, 255)});
    // The sprite's name is what `picture=checker` in the skeleton text refers to, so the two must
    // match.
    Sprite::Create(texture, {0, 0, 2, 2})->SetName("checker");
    auto* asset = Assets::Create<SkeletonDataAsset>("sign");
    // The board is 4 units wide about x=3, so it covers world x from 1 to 5. The post is 2 wide
    // about x=-5 and covers -6 to -4, which is pixels 40 to 60.
    asset->SetText("skeleton sign\nbone root\nslot board bone=root attachment=board\nslot post bone=root attachment=post\n"
                   "skin default\nattachment board board width=4 height=4 x=3 picture=checker\n"
                   "attachment post post width=2 height=2 x=-5 color=red\n");
    SkeletonRenderer* sign = nullptr;
    {
        // Only the build needs the scope. It must close before the step below, and the pointer is
        // declared outside so it can be used afterwards.
        BuildScope scope;
        sign = GameObject::Create("sign")->AddComponent<SkeletonRenderer>();
        sign->SetSkeletonDataAsset(asset);
    }
    runtime.Step();

    FrameDrawer drawer(200, 100);
    // Steps before drawing, so a slot change made just before the call has reached the mesh when
    // the pixels are read.
    const auto expect = [&](const char* when, std::initializer_list<std::pair<Vector2, Color32>> pixels) {
        runtime.Step();
        drawer.Draw();
        for (const auto& [at, colour] : pixels)
            EXPECT_EQ(drawer.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)), colour) << when << " at " << at.x << "," << at.y;
    };
    // The board spans pixels 110..150 across and 30..70 up; the plain post stays a red square.
    expect("drawn", {{{120, 40}, Color32(0, 255, 0)}, {{140, 40}, Color32(255, 255, 0)},
                     {{120, 60}, Color32(255, 255, 255)}, {{140, 60}, Color32(255, 0, 255)},
                     {{105, 50}, Color32(0, 0, 255)}, {{50, 50}, Color32(255, 0, 0)}});
    // The slot colour multiplies the texels: green (0, 255, 0) times red gives black, and yellow
    // (255, 255, 0) gives red.
    sign->GetSkeleton()->FindSlot("board")->SetColor(Color::Red());
    expect("tinted red", {{{120, 40}, Color32(0, 0, 0)}, {{140, 40}, Color32(255, 0, 0)}});
    sign->GetSkeleton()->FindSlot("board")->SetAlpha(0);
    // Alpha belongs to a slot, so the post beside the cleared board stays red.
    expect("clear", {{{120, 40}, Color32(0, 0, 255)}, {{140, 60}, Color32(0, 0, 255)}, {{50, 50}, Color32(255, 0, 0)}});
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SkeletonRendererTest, ParseTasksFillTheCacheOrFaultWithTheReason) {
    SkeletonDataAsset* good = FarmerAsset();
    auto* bad = Assets::Create<SkeletonDataAsset>("broken");
    bad->SetText("skeleton broken\nbone arm parent=body");
    Task goodTask = SkeletonDataCache::ParseAsync(good);
    Task badTask = SkeletonDataCache::ParseAsync(bad);
    // Starting a parse task publishes nothing yet; the result appears in the cache during the next
    // step.
    EXPECT_EQ(SkeletonDataCache::TryGet(good), nullptr);

    runtime.Step();
    EXPECT_TRUE(goodTask.IsCompletedSuccessfully());
    ASSERT_NE(SkeletonDataCache::TryGet(good), nullptr);
    // The cache and the asset must give the same object, so a finished task spares the asset a
    // second parse.
    EXPECT_EQ(SkeletonDataCache::TryGet(good), good->GetSkeletonData());
    EXPECT_TRUE(badTask.IsFaulted());
    EXPECT_NE(badTask.Error().find("[SkeletonDataAsset] 'broken': line 2"), std::string::npos);
    EXPECT_EQ(SkeletonDataCache::TryGet(bad), nullptr);
    // A null asset gives a task that has already faulted, without waiting for a step.
    EXPECT_TRUE(SkeletonDataCache::ParseAsync(nullptr).IsFaulted());
}

TEST_F(SkeletonRendererTest, MalformedDataLeavesARendererThatDrawsNothing) {
    auto* bad = Assets::Create<SkeletonDataAsset>("broken");
    bad->SetText("skeleton broken\nslot s bone=none");
    // No build scope is used here, so the component is added before it has an asset, and
    // Initialize(true) is called by hand once the asset is set.
    auto* renderer = GameObject::Create("broken")->AddComponent<SkeletonRenderer>();
    renderer->SetSkeletonDataAsset(bad);
    renderer->Initialize(true);
    EXPECT_FALSE(renderer->IsValid());
    EXPECT_FALSE(renderer->Draws());
    runtime.Step();
    EXPECT_EQ(log.Count("[SkeletonDataAsset] 'broken': line 2"), 1); // parsed once, reported once
    // The renderer complains twice while the parser's error appears once, so a repeated attempt
    // reuses the failed result instead of parsing again.
    EXPECT_EQ(log.Count("[SkeletonRenderer] 'broken' has no valid skeleton data"), 2);
}

} // namespace
