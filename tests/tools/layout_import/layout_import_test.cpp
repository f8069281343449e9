/*
 * Checks how imported layers are matched to sprites, hashed, and turned into placeholders in the
 * scene. Sprite matching compares a layer's size with the sprite's rectangle, and a mapping can
 * hand its questions on to an inner mapping. A placeholder takes its name, place, size and hash
 * from one layer record, in a single call. The hash tests use fixed numbers because these values
 * must stay the same from one run to the next.
 */
#include "tools/layout_import/layout_hash.h"
#include "tools/layout_import/photoshop_name_to_template_mapping.h"
#include "tools/layout_import/photoshop_placeholder_object.h"

#include "engine/assets/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

using namespace Veltra::LayoutImport;
using Engine::Rect;
using Engine::Sprite;
using Engine::Vector2;

namespace {

// The full hash of the layer used in the placeholder test. The sum computed there would follow
// along if the hash function changed; this literal would not, so both are checked.
constexpr std::uint32_t PINNED_PLACEHOLDER_HASH = 0xfa15daadu;

class LayoutImportTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the log is in place for the
    // whole life of the runtime, and the mapping is created while a runtime exists.
    Engine::LogCapture log;
    Engine::Runtime runtime;
    PhotoshopNameToTemplateMapping* mapping = Engine::Assets::Create<PhotoshopNameToTemplateMapping>("Barn");
};

TEST_F(LayoutImportTest, SpritesMatchBySizeOrByRatioWhenOversized) {
    struct Case {
        Vector2 layer;
        float w, h;
        bool matches;
    };
    // By size, both sides may differ by up to 3 in these cases: 1002×503 and 997×497 pass for
    // 1000×500, and 1004 fails. By ratio, 2048×1024 fits 1024×512 since both are 2, but not
    // 1024×600, which is about 1.71. The last case matches on an equal ratio of 1 although the
    // sizes are far apart.
    for (const Case& c : {Case{{1000, 500}, 1002, 503, true}, Case{{1000, 500}, 1004, 500, false},
                          Case{{1000, 500}, 997, 497, true}, Case{{2048, 1024}, 1024, 512, true},
                          Case{{2048, 1024}, 1024, 600, false}, Case{{100, 100}, 1024, 1024, true}}) {
        SCOPED_TRACE(testing::Message() << c.layer.x << "x" << c.layer.y << " / " << c.w << "x" << c.h);
        Sprite* sprite = Sprite::Create(nullptr, Rect(0, 0, c.w, c.h));
        EXPECT_EQ(mapping->SpriteIsMatchForSpecifiedSize(sprite, c.layer), c.matches);
    }
    EXPECT_FALSE(mapping->SpriteIsMatchForSpecifiedSize(nullptr, {10, 10}));
}

TEST_F(LayoutImportTest, AnInnerMappingAnswersForTheOuterOne) {
    auto* inner = Engine::Assets::Create<PhotoshopNameToTemplateMapping>("Inner");
    Sprite* small = Sprite::Create(nullptr, Rect(0, 0, 40, 40));
    Sprite* wide = Sprite::Create(nullptr, Rect(0, 0, 200, 50));
    // The leading null must be skipped and not end the search.
    inner->PossibleSprites = {nullptr, small, wide};
    inner->SizesRegistered = {{201, 52}};
    inner->PossibleTemplates = {Engine::AssetReference("", ""), Engine::AssetReference("guid-1", "barn")};
    mapping->InnerMapping = inner;
    mapping->PhotoshopName = "Barn";

    // The outer mapping's own lists are left unset here, so these answers can only come from the
    // inner one.
    EXPECT_TRUE(mapping->HasValidSprite());
    EXPECT_TRUE(mapping->HasValidTemplate());
    // The layer differs from 200×50 by 1 and 2, within the size tolerance, while 40×40 is far off.
    EXPECT_EQ(mapping->GetFirstSpriteMatch({199, 48}), wide);
    // 90×90 has the same ratio as the 40×40 sprite, but at this size the ratio does not count.
    EXPECT_EQ(mapping->GetFirstSpriteMatch({90, 90}), nullptr);
    EXPECT_TRUE(mapping->SpriteIsMatchForAnyRegisteredSize(wide));
    EXPECT_FALSE(mapping->SpriteIsMatchForAnyRegisteredSize(small));
    inner->PossibleSprites.clear();
    // The answer follows the inner list as it is now; an earlier true is not kept.
    EXPECT_FALSE(mapping->HasValidSprite());

    // A chain that loops answers from its last mapping before the loop instead of hanging.
    inner->InnerMapping = mapping;
    inner->PossibleSprites = {small};
    // The walk goes from the outer mapping to the inner one and stops before it returns to the
    // outer. The inner one therefore answers, and its list holds a sprite.
    EXPECT_TRUE(mapping->HasValidSprite());
    EXPECT_TRUE(log.Contains("inner mappings of 'Barn' loop", Engine::LogLevel::Error));
}

// Pinned values: a hash that changed between processes or builds would fail here.
TEST_F(LayoutImportTest, HashesAreFixedFunctions) {
    EXPECT_EQ(static_cast<std::uint32_t>(LayoutHash::Of(std::string_view(""))), 0x811c9dc5u);
    EXPECT_EQ(static_cast<std::uint32_t>(LayoutHash::Of(std::string_view("a"))), 0xe40c292cu);
    EXPECT_EQ(static_cast<std::uint32_t>(LayoutHash::Of(std::string_view("foobar"))), 0xbf9cf968u);
    // The two zeros compare equal but differ in their sign bit, so hashing the raw bits would tell
    // them apart.
    EXPECT_EQ(LayoutHash::Of(0.0f), LayoutHash::Of(-0.0f));
    EXPECT_NE(LayoutHash::Of(1.0f), LayoutHash::Of(2.0f));
}

TEST_F(LayoutImportTest, APlaceholderTakesTheLayersPlaceAndSize) {
    auto* object = Engine::GameObject::Create("placeholder");
    auto* placeholder = object->AddComponent<PhotoshopPlaceholderObject>();
    auto* spriteObject = Engine::GameObject::Create("sprite", object->GetTransform());
    // A depth other than zero makes it visible that placing the layer flattens the sprite.
    spriteObject->GetTransform()->SetLocalPosition({1, 2, 3});
    auto* renderer = spriteObject->AddComponent<Engine::SpriteRenderer>();
    // Linked before the layer is applied, because the scale and the flattened depth go to this
    // renderer's object.
    placeholder->SpriteRepresentation = renderer;

    const LayerInformation layer{"Barn door", 100, 300, 40, 140};
    placeholder->SetPlaceholderPosition(layer, 0.01f, {5, 1});
    EXPECT_EQ(object->GetName(), "PLACEHOLDER - Barn door");
    // Width is 300 − 100 and height is 140 − 40.
    EXPECT_EQ(placeholder->Width, 200);
    EXPECT_EQ(placeholder->Height, 100);
    const Engine::Vector3 position = object->GetTransform()->Position();
    // The layer's centre is (200, 90). Scaled by 0.01 and offset, x is 2 + 5 = 7, and y is 1 − 0.9
    // = 0.1 because layer coordinates grow downwards.
    EXPECT_NEAR(position.x, 7.0f, 1e-5f);
    EXPECT_NEAR(position.y, 0.1f, 1e-5f);
    const Engine::Vector3 scale = spriteObject->GetTransform()->LocalScale();
    // The sprite is scaled to the layer's size in world units: 200 · 0.01 and 100 · 0.01.
    EXPECT_NEAR(scale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(scale.y, 1.0f, 1e-5f);
    EXPECT_EQ(spriteObject->GetTransform()->LocalPosition().z, 0.0f);
    EXPECT_EQ(spriteObject->GetTransform()->LocalPosition().x, 1.0f);

    // Added as unsigned numbers, so the sum wraps on overflow, where signed overflow would be
    // undefined. The parts are the name, width, height, left and top.
    const std::uint32_t expected = static_cast<std::uint32_t>(LayoutHash::Of(std::string_view("Barn door"))) +
                                   static_cast<std::uint32_t>(LayoutHash::Of(200.0f)) +
                                   static_cast<std::uint32_t>(LayoutHash::Of(100.0f)) +
                                   static_cast<std::uint32_t>(LayoutHash::Of(100.0f)) +
                                   static_cast<std::uint32_t>(LayoutHash::Of(40.0f));
    EXPECT_EQ(static_cast<std::uint32_t>(placeholder->Hashcode), expected);
    EXPECT_EQ(static_cast<std::uint32_t>(placeholder->Hashcode), PINNED_PLACEHOLDER_HASH);

    // Not promotable while its sprite draws; once hidden, any child (here the sprite's own object) makes it so.
    EXPECT_FALSE(placeholder->HasPromoteable());
    placeholder->HidePlaceholder();
    EXPECT_TRUE(placeholder->HasPromoteable());
}

} // namespace
