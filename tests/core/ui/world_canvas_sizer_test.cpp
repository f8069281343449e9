/*
 * Checks that validating a world-space canvas in the editor scales it until the chosen side has
 * the wanted world size, and that overlay canvases and running games are left alone. Each test
 * creates its Runtime first, since that decides whether the editor rules apply.
 */
#include "core/ui/world_canvas_sizer.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::WorldCanvasSizer;

// The sides differ, 400 by 100, so a mix-up of the two dimensions changes the scale.
WorldCanvasSizer* MakeSizedCanvas(RenderMode mode) {
    GameObject* object = GameObject::Create("Sign");
    object->AddComponent<Canvas>()->SetRenderMode(mode);
    RectTransform::Ensure(object)->SetSizeDelta({400, 100});
    return object->AddComponent<WorldCanvasSizer>();
}

TEST(WorldCanvasSizerTest, ScalesAWorldCanvasToItsSizeInTheEditor) {
    RuntimeSettings editor;
    editor.editor = true;
    Runtime runtime(editor);
    struct Case {
        float worldSize;
        WorldCanvasSizer::SizeDimension dimension;
        float scale;
    };
    // Scale is world size over canvas side: 2 / 400 = 0.005 and 2 / 100 = 0.02.
    for (Case c : {Case{2, WorldCanvasSizer::SizeDimension::Horizontal, 0.005f},
                   Case{2, WorldCanvasSizer::SizeDimension::Vertical, 0.02f}}) {
        WorldCanvasSizer* sizer = MakeSizedCanvas(RenderMode::WorldSpace);
        sizer->worldSize = c.worldSize;
        sizer->sizeDimension = c.dimension;
        sizer->OnValidate();
        EXPECT_EQ(sizer->GetTransform()->LocalScale(), Vector3(c.scale, c.scale, c.scale));
    }
    WorldCanvasSizer* overlay = MakeSizedCanvas(RenderMode::ScreenSpaceOverlay);
    overlay->OnValidate();
    EXPECT_EQ(overlay->GetTransform()->LocalScale(), Vector3::One());
}

TEST(WorldCanvasSizerTest, DoesNothingInARunningGame) {
    // A Runtime made without settings counts as a running game.
    Runtime runtime;
    WorldCanvasSizer* sizer = MakeSizedCanvas(RenderMode::WorldSpace);
    sizer->OnValidate();
    EXPECT_EQ(sizer->GetTransform()->LocalScale(), Vector3::One());
}

} // namespace
