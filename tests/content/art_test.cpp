#include "content/art_files.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite.h"
#include "engine/render/svg_pictures.h"
#include "engine/render/texture_2d.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

using namespace Engine;

// The pictures on disk, by the names the program knows them by.
std::set<std::string> FilesInTheArtFolder() {
    const char* sourceDir = std::getenv("FARMYARD_SOURCE_DIR");
    std::set<std::string> names;
    if (!sourceDir) return names;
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
    EXPECT_EQ(builtIn, onDisk);
    for (const std::string& name : onDisk) {
        SCOPED_TRACE(name);
        Sprite* sprite = SvgPictures::Load(name);
        ASSERT_NE(sprite, nullptr);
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
        const Color32 pixel = sprite->GetTexture()->GetPixel(static_cast<int>(pivot.x + c.x * ppu),
                                                             static_cast<int>(pivot.y + c.y * ppu));
        EXPECT_EQ(pixel, c.color);
    }
}

} // namespace
