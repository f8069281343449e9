/*
 * Checks that the pictures used by a skin can be packed into one new texture, with a new material
 * and a new skin that points at the packed regions. A helper builds a skin that covers the
 * different ways an attachment can have a picture or none. The tests compare packed pixels, sizes
 * and sharing with the source skin, then check a refusal and the settings. Regions are cached
 * between calls until the cache is cleared.
 */
#include "engine/skeleton/skin_repack.h"

#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A picture of one colour, `w` by `h` pixels, in the middle of a larger texture.
Sprite* Picture(const char* name, int w, int h, Color32 colour) {
    // Leaves a border of two black pixels on each side, so a 10 by 6 picture sits in a 14 by 10
    // texture. If packing copied from the wrong place, black would show up in the checked corners.
    auto* texture = Assets::Create<Texture2D>(name, w + 4, h + 4);
    texture->Fill(Color32(0, 0, 0, 255));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture->SetPixel(x + 2, y + 2, colour);
    Sprite* sprite = Sprite::Create(texture, {2, 2, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0}, 50);
    sprite->SetName(name);
    return sprite;
}

// The hat holds its sprite directly, while the shirt and the sleeve name theirs. The shadow has
// neither and is only a coloured quad.
Skin Dressed() {
    Skin skin("dressed");
    Attachment hat{"hat", {}, Picture("hat", 10, 6, Color32(255, 0, 0)), {}, {0, 1}};
    Attachment shirt{"shirt", "shirt", {}, {}, {}};
    // The returned pointer is not needed, because the sprite is found later by the name it was
    // given.
    Picture("shirt", 8, 12, Color32(0, 0, 255));
    Attachment sleeve{"sleeve", "shirt", {}, {}, {}}; // the same picture twice
    Attachment shadow{"shadow", {}, {}, {1, 0.2f}, {}, Color(0, 0, 0, 0.5f)};
    skin.SetAttachment(0, hat);
    skin.SetAttachment(1, shirt);
    skin.SetAttachment(2, sleeve);
    skin.SetAttachment(3, shadow);
    skin.AddBone(4);
    return skin;
}

// Follows either form of reference, the direct sprite first and then the name. Returns null when
// the slot has no such attachment.
const Sprite* SpriteOf(const Skin& skin, int slot, const char* name) {
    const Attachment* attachment = skin.GetAttachment(slot, name);
    if (!attachment) return nullptr;
    return attachment->sprite ? attachment->sprite.Get() : Assets::Find<Sprite>(attachment->spriteName);
}

TEST(SkinRepackTest, PacksEveryPictureOnceIntoOneTextureAndKeepsTheRest) {
    LogCapture log;
    Runtime runtime;
    const Skin skin = Dressed();
    auto* source = Assets::Create<Material>("source", "Sprites/Tinted");
    Material* material = nullptr;
    Texture2D* atlas = nullptr;
    const Skin packed = SkinRepack::Repack(skin, "Repacked skin", source, material, atlas);

    ASSERT_NE(atlas, nullptr);
    ASSERT_NE(material, nullptr);
    // Repacking takes the shader from the source material but must not hand back or alter the
    // source itself.
    EXPECT_NE(material, source);
    EXPECT_EQ(material->ShaderName(), "Sprites/Tinted");
    EXPECT_LE(atlas->Width(), 1024);
    EXPECT_EQ(packed.Name(), "Repacked skin");
    EXPECT_EQ(packed.Bones(), skin.Bones());
    EXPECT_EQ(packed.AttachmentCount(), 4);

    const Sprite* hat = SpriteOf(packed, 0, "hat");
    const Sprite* shirt = SpriteOf(packed, 1, "shirt");
    ASSERT_TRUE(hat && shirt);
    EXPECT_EQ(hat->GetTexture(), atlas);
    // Equal pointers show that two attachments with the same picture share one packed sprite.
    EXPECT_EQ(shirt, SpriteOf(packed, 2, "sleeve"));
    // Same size on screen and the same pixels at the new place.
    EXPECT_EQ(hat->Size(), SpriteOf(skin, 0, "hat")->Size());
    EXPECT_EQ(hat->NormalizedPivot(), (Vector2{0.5f, 0}));
    const Rect& at = hat->GetRect();
    EXPECT_EQ(atlas->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)), Color32(255, 0, 0));
    // The last pixel is at x + width - 1, so for a hat 10 wide it is x + 9. Checking both corners
    // proves that the whole region was copied.
    EXPECT_EQ(atlas->GetPixel(static_cast<int>(at.x + at.width - 1), static_cast<int>(at.y + at.height - 1)), Color32(255, 0, 0));
    const Rect& on = shirt->GetRect();
    EXPECT_EQ(atlas->GetPixel(static_cast<int>(on.x + 3), static_cast<int>(on.y + 5)), Color32(0, 0, 255));
    // The regions are apart by the padding at least.
    const bool apart = at.x + at.width + 2 <= on.x || on.x + on.width + 2 <= at.x || at.y + at.height + 2 <= on.y ||
                       on.y + on.height + 2 <= at.y;
    // Two rectangles are apart if a gap of 2 pixels exists on any one side, so one true condition
    // is enough.
    EXPECT_TRUE(apart);
    // The picture-less attachment stays as it was.
    ASSERT_NE(packed.GetAttachment(3, "shadow"), nullptr);
    EXPECT_EQ(packed.GetAttachment(3, "shadow")->color, Color(0, 0, 0, 0.5f));
    // Three attachments have pictures but only two pictures differ, so two regions are cached.
    EXPECT_EQ(SkinRepack::CachedRegionCount(), 2);
    SkinRepack::ClearCache();
    EXPECT_EQ(SkinRepack::CachedRegionCount(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(SkinRepackTest, RefusesAnAtlasTooSmallAndLeavesOutPicturelessOnesWhenAsked) {
    LogCapture log;
    Runtime runtime;
    const Skin skin = Dressed();
    struct Case {
        int maxAtlasSize;
        bool keepPictureless;
        bool packed;
        int attachments;
    };
    // A limit of 8 cannot hold the hat, which is 10 wide, so nothing is packed and all four
    // attachments remain. A limit of 64 packs them, and with picture-less ones left out the shadow
    // goes, leaving three.
    for (const Case c : {Case{8, true, false, 4}, Case{64, false, true, 3}}) {
        SkinRepack::Settings settings;
        settings.maxAtlasSize = c.maxAtlasSize;
        settings.useOriginalNonrenderables = c.keepPictureless;
        settings.clearCache = true;
        Material* material = nullptr;
        Texture2D* atlas = nullptr;
        const Skin result = SkinRepack::Repack(skin, "again", nullptr, material, atlas, settings);
        EXPECT_EQ(atlas != nullptr, c.packed) << c.maxAtlasSize;
        EXPECT_EQ(result.AttachmentCount(), c.attachments) << c.maxAtlasSize;
        if (!c.packed) {
            // A refused repack still returns a usable skin, whose attachments keep their original
            // sprites.
            EXPECT_EQ(SpriteOf(result, 0, "hat"), SpriteOf(skin, 0, "hat"));
        }
        // With clearCache set, no region stays behind after either outcome.
        EXPECT_EQ(SkinRepack::CachedRegionCount(), 0);
    }
    // Only the atlas that is too small logs an error; leaving out the shadow is not one.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

} // namespace
