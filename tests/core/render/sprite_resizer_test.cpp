/*
 * Checks that a sprite is scaled evenly to fit a box and shifted so that its middle, not its
 * pivot, lands on the wanted offset. The fixture puts the picture on a child of the resizer's
 * object, so the results are read from the child's local transform.
 */
#include "core/render/sprite_resizer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;
using Veltra::SpriteResizer;

class SpriteResizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* bubble = GameObject::Create("bubble");
        resizer = bubble->AddComponent<SpriteResizer>();
        renderer = GameObject::Create("picture", bubble->GetTransform())->AddComponent<SpriteRenderer>();
        resizer->spriteRenderer = renderer;
    }
    Transform* Placed() const { return renderer->GetTransform(); }

    Runtime runtime;
    LogCapture log;
    SpriteResizer* resizer = nullptr;
    SpriteRenderer* renderer = nullptr;
};

TEST_F(SpriteResizerTest, FitsTheBoxKeepingProportionsAndCentresThePicture) {
    struct Case {
        Rect rect;
        Vector2 pivot, size;
        Vector3 offset, scale, position;
    };
    // At 100 pixels per unit the first sprite is 2 x 1, so a 1 x 1 box gives min(1/2, 1/1) = 0.5.
    // The second has its pivot at the bottom and moves down by half its scaled height, 0.5. The
    // third scales by min(2, 3) = 2, and its corner pivot's shift of -1 cancels the offset of 1.
    // Depth is the offset's z less 0.01.
    const Case cases[] = {
        {{0, 0, 200, 100}, {0.5f, 0.5f}, {1, 1}, {}, {0.5f, 0.5f, 1}, {0, 0, -0.01f}},
        {{0, 0, 100, 200}, {0.5f, 0}, {1, 1}, {0, 0, 0}, {0.5f, 0.5f, 1}, {0, -0.5f, -0.01f}},
        {{0, 0, 100, 100}, {0, 0}, {2, 3}, {1, 1, 1}, {2, 2, 1}, {0, 0, 0.99f}},
    };
    for (const Case& c : cases) {
        renderer->SetSprite(Sprite::Create(nullptr, c.rect, c.pivot, 100));
        resizer->staticOffset = c.offset;
        resizer->ResizeSprite(renderer, c.size);
        EXPECT_TRUE(Vector3::Approximately(Placed()->LocalScale(), c.scale, 1e-6f)) << c.rect.width;
        EXPECT_TRUE(Vector3::Approximately(Placed()->LocalPosition(), c.position, 1e-6f))
            << c.rect.width << ": " << Placed()->LocalPosition().ToString();
    }
}

TEST_F(SpriteResizerTest, ResizesAtStartAndWarnsWithoutAPicture) {
    resizer->intendedSpriteSize = {2, 2};
    renderer->SetSprite(Sprite::Create(nullptr, {0, 0, 50, 50}));
    // The first step triggers the resize: 50 pixels are 0.5 units, so a size of 2 needs scale 4.
    runtime.Step();
    EXPECT_EQ(Placed()->LocalScale(), Vector3(4, 4, 1));

    renderer->SetSprite(nullptr);
    // Without a sprite the call warns and the earlier scale stays.
    resizer->ResizeSprite();
    EXPECT_EQ(Placed()->LocalScale(), Vector3(4, 4, 1));
    EXPECT_TRUE(log.Contains("[SpriteResizer] Either SpriteRenderer or Sprite is null so returning!", LogLevel::Warning));
}

} // namespace
