/*
 * Sends known pixels through JPG encoding and decoding and measures what comes back. Quadrants
 * paints a picture whose four quarters differ, so a flip on either axis or a swap of red and blue
 * shows up in ExpectQuadrants. The round trip decodes the same bytes twice, once from memory into
 * an existing texture and once from disk through Texture2D::Load. The other tests cover the
 * quality setting, bytes that cannot be decoded and a texture with no pixels, with the fixture's
 * log capture confirming what was reported.
 */
#include "engine/assets/asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/image_conversion.h"
#include "engine/render/texture_2d.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Engine;
using Farmyard::Testing::TempFolder;

namespace {

// 64 x 32: red bottom-left, green bottom-right, blue top-left, white top-right, half transparent.
Texture2D* Quadrants() {
    auto* texture = Assets::Create<Texture2D>("quadrants", 64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool right = x >= 32, top = y >= 16;
            const Color32 color = top ? (right ? Color32(255, 255, 255, 128) : Color32(0, 0, 255, 128))
                                      : (right ? Color32(0, 255, 0, 128) : Color32(255, 0, 0, 128));
            texture->SetPixel(x, y, color);
        }
    texture->Apply();
    return texture;
}

// Alpha must be exactly 255 although Quadrants paints with 128, because JPG stores no alpha and
// the decoded picture is opaque.
void ExpectNear(Color32 actual, Color32 expected) {
    // JPG is lossy; away from the edges the colours come back within a few steps.
    EXPECT_LE(std::abs(actual.r - expected.r), 8);
    EXPECT_LE(std::abs(actual.g - expected.g), 8);
    EXPECT_LE(std::abs(actual.b - expected.b), 8);
    EXPECT_EQ(actual.a, 255);
}

// The sample points lie at least 12 pixels from a colour border, out of reach of the blending JPG
// causes there. A failed size ASSERT returns from this helper only; the calling test carries on.
void ExpectQuadrants(const Texture2D& texture) {
    ASSERT_EQ(texture.Width(), 64);
    ASSERT_EQ(texture.Height(), 32);
    ExpectNear(texture.GetPixel(8, 4), Color32(255, 0, 0));
    ExpectNear(texture.GetPixel(56, 4), Color32(0, 255, 0));
    ExpectNear(texture.GetPixel(8, 28), Color32(0, 0, 255));
    ExpectNear(texture.GetPixel(56, 28), Color32(255, 255, 255));
}

class ImageConversionTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(ImageConversionTest, JpgRoundTripKeepsSizeOrientationAndColours) {
    const std::vector<std::uint8_t> jpg = ImageConversion::EncodeToJPG(*Quadrants(), 75);
    ASSERT_GT(jpg.size(), 4u);
    // A JPG stream opens with the marker FF D8 and closes with FF D9, so a cut-off result is
    // caught as well.
    EXPECT_EQ(jpg[0], 0xFF);
    EXPECT_EQ(jpg[1], 0xD8);
    EXPECT_EQ(jpg[jpg.size() - 2], 0xFF);
    EXPECT_EQ(jpg[jpg.size() - 1], 0xD9);

    // As a picture cell does: a 2 x 2 texture takes the picture's size.
    auto* decoded = Assets::Create<Texture2D>("cell", 2, 2);
    ASSERT_TRUE(ImageConversion::LoadImage(*decoded, jpg));
    ExpectQuadrants(*decoded);

    // And from a file, as pictures beside recordings are read.
    TempFolder folder("farmyard_jpg");
    const std::string path = folder.PathOf("picture.jpg");
    Farmyard::Testing::WriteFile(path, std::string(jpg.begin(), jpg.end()));
    Texture2D* loaded = Texture2D::Load(path);
    ASSERT_NE(loaded, nullptr);
    ExpectQuadrants(*loaded);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(ImageConversionTest, LowerQualityMakesSmallerFiles) {
    Texture2D* texture = Assets::Create<Texture2D>("noise", 64, 64);
    std::vector<Color32> pixels;
    // The casts wrap modulo 256: red runs 0, 37, 74 and comes to 3 at i = 7 (259 - 256). Such
    // jumps between neighbours compress poorly, which gives the quality setting detail to throw
    // away.
    for (int i = 0; i < 64 * 64; ++i)
        pixels.emplace_back(static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 91), static_cast<std::uint8_t>(i * 13));
    ASSERT_TRUE(texture->SetPixels(pixels));
    EXPECT_LT(ImageConversion::EncodeToJPG(*texture, 20).size(), ImageConversion::EncodeToJPG(*texture, 95).size());
}

TEST_F(ImageConversionTest, WhatIsNotAPictureLeavesTheTextureAsItWas) {
    const std::vector<std::uint8_t> jpg = ImageConversion::EncodeToJPG(*Quadrants(), 75);
    const std::vector<std::vector<std::uint8_t>> cases = {
        {},
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'},
        {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, // a JPG that ends inside its header
        std::vector<std::uint8_t>(jpg.begin(), jpg.begin() + 20),
    };
    // The texture gets a size and colour of its own first, so a failed load that resized or
    // cleared it would be noticed.
    auto* texture = Assets::Create<Texture2D>("kept", 2, 2);
    texture->Fill(Color32(1, 2, 3));
    for (const auto& bytes : cases) {
        EXPECT_FALSE(ImageConversion::LoadImage(*texture, bytes));
        EXPECT_EQ(texture->Width(), 2);
        EXPECT_EQ(texture->GetPixel(1, 1), Color32(1, 2, 3));
    }
    EXPECT_EQ(log.Count("[ImageConversion] could not read a picture for 'kept'"), static_cast<int>(cases.size()));
}

TEST_F(ImageConversionTest, ATextureWithoutPixelsEncodesToNothing) {
    // Create sets a size but writes no pixels, so the encoder must log an error and return an
    // empty vector.
    EXPECT_TRUE(ImageConversion::EncodeToJPG(*Assets::Create<Texture2D>("empty", 4, 4)).empty());
    EXPECT_TRUE(log.Contains("[ImageConversion] the texture 'empty' has no pixels to encode", LogLevel::Error));
}

} // namespace
