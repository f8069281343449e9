/*
 * Checks that the SVG pictures in the source tree and those built into the program are the same
 * set, and that they come out in the right colours. The first two tests start a bare runtime and
 * register the art themselves before loading a sprite; the last takes the whole farm from its
 * fixture and reads pixels back from a drawn frame. Colours are compared exactly, so a sample
 * point has to lie inside a flat area, away from blended edges. The folder is found through
 * FARMYARD_SOURCE_DIR, which the first test alone needs.
 */
#include "content/art_files.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/sprite.h"
#include "engine/render/svg_pictures.h"
#include "engine/render/texture_2d.h"
#include "tests/content/farm_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// The pictures on disk, by the names the program knows them by.
std::set<std::string> FilesInTheArtFolder() {
    const char* sourceDir = std::getenv("FARMYARD_SOURCE_DIR");
    std::set<std::string> names;
    if (!sourceDir) return names;
    // Names are relative to this folder, without extension and with forward slashes:
    // content/art/farm/chick.svg becomes "farm/chick".
    const std::filesystem::path folder = std::filesystem::path(sourceDir) / "content" / "art";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            names.insert(std::filesystem::relative(entry.path(), folder).replace_extension().generic_string());
    return names;
}

TEST(ContentArtTest, EveryPictureInTheArtFolderIsBuiltInAndDraws) {
    ASSERT_NE(std::getenv("FARMYARD_SOURCE_DIR"), nullptr) << "ctest sets FARMYARD_SOURCE_DIR";
    Runtime runtime;
    LogCapture log;
    Farmyard::Content::RegisterArt();
    const std::set<std::string> onDisk = FilesInTheArtFolder();
    ASSERT_FALSE(onDisk.empty());
    std::set<std::string> builtIn;
    for (const auto& file : Farmyard::Content::ArtFiles()) builtIn.insert(file.name);
    // Equal sets catch both directions: a picture added to the folder but not built in, and one
    // built in whose file is gone.
    EXPECT_EQ(builtIn, onDisk);
    for (const std::string& name : onDisk) {
        SCOPED_TRACE(name);
        Sprite* sprite = SvgPictures::Load(name);
        ASSERT_NE(sprite, nullptr);
        // A placeholder is a sprite too, so the null check above does not rule it out.
        EXPECT_FALSE(SvgPictures::IsPlaceholder(sprite));
        EXPECT_EQ(Assets::Find<Sprite>(name), sprite);
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST(ContentArtTest, PicturesHaveTheirColoursWhereAChildLooks) {
    Runtime runtime;
    Farmyard::Content::RegisterArt();
    // Points in world units from the picture's pivot.
    const struct {
        const char* name;
        float x, y;
        Color32 color;
    } cases[] = {
        {"farm/chick", -0.1f, 0.4f, Color32(0xff, 0xd9, 0x2e)},
        {"farm/apple", 0.1f, 0.2f, Color32(0xf0, 0x30, 0x2a)},
        {"farm/pear", 0.05f, 0.12f, Color32(0xb5, 0xdc, 0x2a)},
        {"cow/body", -0.2f, -0.15f, Color32(0xff, 0xff, 0xff)},
        {"scenery/barn", -1.4f, 0.5f, Color32(0xe0, 0x39, 0x2f)},
        {"villager/hat_straw", 0, 0.07f, Color32(0xff, 0xdf, 0x6e)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Sprite* sprite = SvgPictures::Load(c.name);
        ASSERT_NE(sprite->GetTexture(), nullptr);
        const Vector2 pivot = sprite->Pivot();
        const float ppu = sprite->PixelsPerUnit();
        // The offset is scaled to pixels and added to the pivot. With a pivot at (50, 50) and 100
        // pixels per unit, the chick's (-0.1, 0.4) would read pixel (40, 90).
        const Color32 pixel = sprite->GetTexture()->GetPixel(static_cast<int>(pivot.x + c.x * ppu),
                                                             static_cast<int>(pivot.y + c.y * ppu));
        EXPECT_EQ(pixel, c.color);
    }
}

class FarmArtTest : public Farmyard::Testing::FarmWorld {};

// The farm as the window shows it: each thing in its own colours where it stands, the ground
// filling the bottom of the screen, and no placeholder anywhere.
TEST_F(FarmArtTest, TheFarmIsDrawnFromItsPicturesAndNoneIsMissing) {
    ASSERT_TRUE(InFarm());
    EXPECT_EQ(log.Count("[SvgPictures]"), 0);
    runtime.StepSeconds(2); // the loading screen gone
    FrameDrawer drawer(1280, 720);
    ASSERT_TRUE(drawer.IsValid());
    drawer.Draw();
    const auto at = [&](Vector2 world) {
        const Vector2 screen = Farmyard::Testing::FarmScreen(world);
        return drawer.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    };
    const Vector3 chick3 = Find("Chick")->GetTransform()->Position();
    const Vector2 chick(chick3.x, chick3.y);
    EXPECT_EQ(at(chick + Vector2(-0.1f, 0.4f)), Color32(0xff, 0xd9, 0x2e));
    const Vector3 apple3 = Find("Apple")->GetTransform()->Position();
    const Vector2 apple(apple3.x, apple3.y);
    EXPECT_EQ(at(apple + Vector2(0.1f, 0.2f)), Color32(0xf0, 0x30, 0x2a));
    // Grass below everything, down to the lower quarter of the screen (here between the trays).
    EXPECT_EQ(at({2.95f, -4.5f}), Color32(0x6f, 0xc2, 0x3c));
    // 720 * 0.4 is 288 pixels, so the world height -3 has to land below that on the screen.
    EXPECT_LT(Farmyard::Testing::FarmScreen({0, -3}).y, 720 * 0.4f);

    std::vector<Color32> pixels;
    drawer.ReadPixels(pixels);
    // Counts pixels of pure magenta over the whole frame, so a placeholder is noticed wherever it
    // stands, not just at the points sampled above.
    int magenta = 0;
    for (const Color32& pixel : pixels) magenta += pixel == Color32(255, 0, 255);
    EXPECT_EQ(magenta, 0);
}

} // namespace
