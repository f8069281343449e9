/*
 * Draws small scenes into an in-memory picture and compares single pixels with worked-out colours,
 * covering sprites, lines, meshes, materials, masks and screen captures. The fixture fixes the
 * screen and camera so that a world position maps to a pixel by simple arithmetic, and paints the
 * background blue so that untouched pixels stand out. A test places its objects, draws with a
 * FrameDrawer or captures the screen, then samples points well inside or just outside each shape.
 * Pixel rows count from the bottom, as world y does.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/render/texture_offset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Engine;

namespace {

constexpr Color32 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0), kWhite(255, 255, 255),
    kMagenta(255, 0, 255), kCyan(0, 255, 255);

// A 200 x 100 screen seen by an orthographic camera of size 5: ten pixels per world unit,
// world (0, 0) at pixel (100, 50).
class FrameDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(200, 100);
        auto* eye = GameObject::Create("Eye");
        eye->GetTransform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<Camera>();
        camera->SetBackgroundColor(Color::Blue());
    }

    // The colour multiplies the picture, so the default white leaves a texture as it is. The
    // renderer is returned for tests that go on to change its layer, flip or mask.
    SpriteRenderer* Place(const char* name, Sprite* sprite, Vector3 position, Color color = Color::White()) {
        auto* object = GameObject::Create(name);
        object->GetTransform()->SetPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetColor(color);
        return renderer;
    }

    // 2 x 2 pixels: green, yellow along the bottom; white, magenta along the top.
    Texture2D* Checker() {
        auto* texture = Assets::Create<Texture2D>("checker", 2, 2);
        // Point filtering keeps each texel one flat colour, which lets the tests compare pixels
        // exactly even though the picture is enlarged many times.
        texture->SetFilterMode(FilterMode::Point);
        texture->SetPixels({kGreen, kYellow, kWhite, kMagenta});
        return texture;
    }

    // The path depends on the name alone, so each test that writes a picture passes a name of its
    // own.
    static std::string TempPng(const char* name) {
        return (std::filesystem::temp_directory_path() / (std::string("farmyard-") + name + ".png")).string();
    }

    Runtime runtime;
    LogCapture log;
    Camera* camera = nullptr;
};

TEST_F(FrameDrawerTest, KnownSceneHasTheExpectedColours) {
    // A plain 2 x 2 square, a textured 4 x 4 one, a line and a triangle.
    Place("plain", Sprite::Create(nullptr, {0, 0, 100, 100}, {0.5f, 0.5f}, 50), {-5, 0, 0}, Color::Red());
    // Two texels at 0.5 pixels per unit make 4 units, or 40 screen pixels, so each texel covers a
    // 20 x 20 block. Centred on world x 5, the picture fills 130..170 across and 30..70 up.
    Place("picture", Sprite::Create(Checker(), {0, 0, 2, 2}, {0.5f, 0.5f}, 0.5f), {5, 0, 0});
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    const Vector3 ends[] = {{-8, -4, 0}, {8, -4, 0}};
    line->SetPositions(ends);
    line->SetStartWidth(0.4f);
    line->SetEndWidth(0.4f);
    line->SetStartColor(Color::Cyan());
    line->SetEndColor(Color::Cyan());
    auto* meshObject = GameObject::Create("triangle");
    auto* mesh = Assets::Create<Mesh>("triangle");
    const Vector3 corners[] = {{-9, 3, 0}, {-7, 3, 0}, {-8, 4.5f, 0}};
    const int triangle[] = {0, 1, 2};
    // All three corners share one colour, so blending between them leaves the whole triangle plain
    // yellow.
    const Color colours[] = {Color::Yellow(), Color::Yellow(), Color::Yellow()};
    mesh->SetVertices(corners);
    mesh->SetTriangles(triangle);
    mesh->SetColors(colours);
    meshObject->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    meshObject->AddComponent<MeshRenderer>();
    runtime.Step();

    FrameDrawer drawer(200, 100);
    ASSERT_TRUE(drawer.IsValid());
    drawer.Draw();
    EXPECT_EQ(drawer.GetPixel(2, 2), kBlue);
    // The square is 100 / 50 = 2 units wide about world x -5, which is pixels 40..60.
    EXPECT_EQ(drawer.GetPixel(50, 50), kRed);
    EXPECT_EQ(drawer.GetPixel(38, 50), kBlue); // just left of the square
    EXPECT_EQ(drawer.GetPixel(140, 40), kGreen);
    EXPECT_EQ(drawer.GetPixel(160, 40), kYellow);
    EXPECT_EQ(drawer.GetPixel(140, 60), kWhite);
    EXPECT_EQ(drawer.GetPixel(160, 60), kMagenta);
    // World y -4 is pixel row 10, and a width of 0.4 is 4 pixels, so the line fills rows 8..12 and
    // row 14 is background again.
    EXPECT_EQ(drawer.GetPixel(100, 10), kCyan);
    EXPECT_EQ(drawer.GetPixel(100, 14), kBlue);
    // The triangle stands on row 80 with its tip at row 95 above column 20, so this point is
    // inside it, a little above the base.
    EXPECT_EQ(drawer.GetPixel(20, 84), kYellow);

    // The same frame written out and read back.
    const std::string path = TempPng("known-scene");
    ASSERT_TRUE(drawer.SavePng(path));
    Texture2D* written = Texture2D::Load(path);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->Width(), 200);
    // One sample from the square, two from the textured picture and one from the line; together
    // they would show a file that was saved upside down or with its colour channels swapped.
    for (auto [x, y] : {std::pair{50, 50}, {140, 40}, {160, 60}, {100, 10}})
        EXPECT_EQ(written->GetPixel(x, y), drawer.GetPixel(x, y));
}

TEST_F(FrameDrawerTest, LaterInTheDrawListPaintsOver) {
    Sprite* square = Sprite::Create(nullptr, {0, 0, 100, 100});
    const int front = SortingLayers::Register("Front");
    // Created before the back square but painted after it, so the result depends on the layer and
    // not on creation order.
    Place("front", square, {0, 0, 0}, Color::Green())->SetSortingLayerID(front);
    Place("back", square, {0.5f, 0, 0}, Color::Red());
    // Shares the front layer with the green square but stands one unit nearer the camera, so it is
    // painted last.
    Place("glass", square, {-0.5f, 0, -1}, Color(1, 1, 1, 0.5f))->SetSortingLayerID(front);
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    EXPECT_EQ(drawer.GetPixel(103, 50), kGreen);  // front over back where they overlap
    EXPECT_EQ(drawer.GetPixel(108, 50), kRed);    // back alone
    const Color32 blended = drawer.GetPixel(97, 50); // half white over green
    // Red and blue come from the white alone, 255 * 0.5 = 127.5, while green is full in both
    // colours. The margin of 2 allows for rounding.
    EXPECT_NEAR(blended.r, 128, 2);
    EXPECT_NEAR(blended.g, 255, 2);
    EXPECT_NEAR(blended.b, 128, 2);
}

TEST_F(FrameDrawerTest, FlipMirrorsThePictureAboutThePivot) {
    // With the pivot at the bottom left corner the picture would fill columns 100..140; flipped
    // about that pivot it fills 60..100.
    SpriteRenderer* picture = Place("picture", Sprite::Create(Checker(), {0, 0, 2, 2}, {0, 0}, 0.5f), {0, 0, 0});
    picture->SetFlipX(true);
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // The bottom row, green then yellow going out from the pivot, now runs leftwards.
    EXPECT_EQ(drawer.GetPixel(90, 60), kGreen);
    EXPECT_EQ(drawer.GetPixel(70, 60), kYellow);
    EXPECT_EQ(drawer.GetPixel(90, 80), kWhite);
    // This pixel would be green without the flip; it must now be empty, which shows that the
    // rectangle moved along with its contents.
    EXPECT_EQ(drawer.GetPixel(110, 60), kBlue);
}

// The main texture's offset scrolls the picture round inside its own rectangle, in widths of
// the picture; whole widths and negative offsets come out as the same picture shifted.
TEST_F(FrameDrawerTest, TheTextureOffsetWrapsThePictureRoundInsideItsRectangle) {
    // Three of the four texels are enough to tell a shift across from a shift up.
    struct Case {
        Vector2 offset;
        Color32 bottomLeft, bottomRight, topLeft;
    };
    // Half a width swaps the two columns, and minus a half does the same because the picture is
    // just two texels wide. Of 1.5 upwards, the whole part drops out and the remaining half swaps
    // the rows.
    const Case cases[] = {
        {{0, 0}, kGreen, kYellow, kWhite},        {{0.5f, 0}, kYellow, kGreen, kMagenta},
        {{-0.5f, 0}, kYellow, kGreen, kMagenta},  {{3, 0}, kGreen, kYellow, kWhite},
        {{0.5f, 0.5f}, kMagenta, kWhite, kYellow}, {{0, 1.5f}, kWhite, kMagenta, kGreen},
    };
    // 4 x 4 units about the middle: pixels 80..120 across, 30..70 up.
    SpriteRenderer* picture = Place("picture", Sprite::Create(Checker(), {0, 0, 2, 2}, {0.5f, 0.5f}, 0.5f), {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        // The offset replaces the previous case's value, so the cases do not add up and their
        // order does not matter.
        SetTextureOffset(*picture->GetMaterial(), "_MainTex", c.offset);
        FrameDrawer drawer(200, 100);
        drawer.Draw();
        EXPECT_EQ(drawer.GetPixel(90, 40), c.bottomLeft);
        EXPECT_EQ(drawer.GetPixel(110, 40), c.bottomRight);
        EXPECT_EQ(drawer.GetPixel(90, 60), c.topLeft);
        // Two pixels beyond the left edge at 80 and, below, the right edge at 120: the part that
        // scrolls out must come back in on the other side and not spill over.
        EXPECT_EQ(drawer.GetPixel(78, 40), kBlue) << "nothing outside the rectangle";
        EXPECT_EQ(drawer.GetPixel(122, 60), kBlue);
    }
}

// The door shader draws its texture as a panel from the renderer's origin along its direction,
// here half the sprite's width, mirrored and shifted when asked.
TEST_F(FrameDrawerTest, TheDoorShaderDrawsAPanelAlongItsDirection) {
    // The pivot puts the renderer's origin at the sprite's bottom left corner, pixel (100, 50),
    // and the sprite itself would reach to column 140.
    SpriteRenderer* door = Place("door", Sprite::Create(Checker(), {0, 0, 2, 2}, {0, 0}, 0.5f), {0, 0, 0});
    auto* material = Assets::Create<Material>("door", Material::DoorShaderName);
    material->SetTexture("_MainTex", door->GetSprite()->GetTexture());
    material->SetVector("_TexAtlasCoords", {1, 1, 0, 0});
    door->SetSharedMaterial(material);
    MaterialPropertyBlock block;
    // Two units along x make a panel 20 pixels wide, so each texel is 10 across: green over
    // 100..110 and yellow over 110..120.
    block.SetVector("_HoriDir", {2, 0, 0, 0});
    door->SetPropertyBlock(block);
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    EXPECT_EQ(drawer.GetPixel(105, 60), kGreen);
    EXPECT_EQ(drawer.GetPixel(115, 60), kYellow);
    // The height still follows the sprite, rows 50..90, so row 80 falls in the upper texels.
    EXPECT_EQ(drawer.GetPixel(115, 80), kMagenta);
    EXPECT_EQ(drawer.GetPixel(125, 60), kBlue) << "the panel ends where its direction does";

    block.SetFloat("_FlipX", 1);
    // One unit to the left moves the panel to columns 90..110, and the flip puts yellow on the
    // left and green on the right.
    block.SetVector("_Offset", {-1, 0, 0, 0});
    // The block is handed over again after the change, so the test does not depend on whether the
    // renderer holds on to the one it was given.
    door->SetPropertyBlock(block);
    drawer.Draw();
    EXPECT_EQ(drawer.GetPixel(95, 60), kYellow);
    EXPECT_EQ(drawer.GetPixel(105, 60), kGreen);
    // The first draw left yellow at this pixel, so blue here also shows that each Draw starts from
    // a cleared picture.
    EXPECT_EQ(drawer.GetPixel(115, 60), kBlue);
}

TEST_F(FrameDrawerTest, TurnedPictureTurnsOnScreen) {
    SpriteRenderer* picture = Place("picture", Sprite::Create(Checker(), {0, 0, 2, 2}, {0.5f, 0.5f}, 0.5f), {0, 0, 0});
    picture->GetTransform()->SetEulerAngles({0, 0, 90}); // a quarter turn anticlockwise
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // Green sat at the bottom left, (-1, -1) from the pivot; a quarter turn takes (x, y) to (-y,
    // x), so it lands at (1, -1), the bottom right. The other three follow it round.
    EXPECT_EQ(drawer.GetPixel(110, 40), kGreen);
    EXPECT_EQ(drawer.GetPixel(110, 60), kYellow);
    EXPECT_EQ(drawer.GetPixel(90, 60), kMagenta);
    EXPECT_EQ(drawer.GetPixel(90, 40), kWhite);
}

TEST_F(FrameDrawerTest, SpriteInsideAMaskShowsOnlyWithinIt) {
    Sprite* square = Sprite::Create(nullptr, {0, 0, 100, 100});
    Place("shadow", square, {0, 0, 0}, Color::Red())->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    auto* maskObject = GameObject::Create("mask");
    maskObject->GetTransform()->SetPosition({0.5f, 0, 0});
    maskObject->AddComponent<SpriteMask>()->SetSprite(square);
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // The sprite fills columns 95..105 and the mask 100..110, so column 102 is inside both while
    // 97 belongs to the sprite alone and stays hidden.
    EXPECT_EQ(drawer.GetPixel(102, 50), kRed);
    EXPECT_EQ(drawer.GetPixel(97, 50), kBlue);
}

TEST_F(FrameDrawerTest, EmptyPicturesAndMissingFilesAreReportedNotFatal) {
    // A picture with no area makes an invalid drawer. Its calls must still return: Draw does no
    // harm, saving reports failure and a pixel reads as transparent black.
    FrameDrawer empty(0, 0);
    EXPECT_FALSE(empty.IsValid());
    empty.Draw();
    EXPECT_FALSE(empty.SavePng(TempPng("empty")));
    EXPECT_EQ(empty.GetPixel(0, 0), Color32(0, 0, 0, 0));

    // The capture functions take their size from the screen, so an empty screen must give false or
    // null in place of a picture.
    Screen::SetResolution(0, 0);
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(TempPng("zero-screen")));
    EXPECT_EQ(ScreenCapture::CaptureScreenshotAsTexture(), nullptr);
    EXPECT_EQ(Texture2D::Load("/no/such/picture.png"), nullptr);
    EXPECT_TRUE(log.Contains("[Texture2D] could not read picture '/no/such/picture.png'", LogLevel::Error));
    // A lower bound, so that a failure may log more than one line without breaking the test.
    EXPECT_GE(log.CountLevel(LogLevel::Error), 6);
}

TEST_F(FrameDrawerTest, ScreenCaptureWritesTheScreenSize) {
    Place("plain", Sprite::Create(nullptr, {0, 0, 100, 100}), {0, 0, 0}, Color::Red());
    runtime.Step();
    const std::string path = TempPng("capture");
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path));
    Texture2D* written = Texture2D::Load(path);
    ASSERT_NE(written, nullptr);
    // The size must be the one set in SetUp, not the screen's default.
    EXPECT_EQ(written->Width(), 200);
    EXPECT_EQ(written->Height(), 100);
    // The square is one unit wide about the middle, columns 95..105, and the second sample is far
    // out in the background.
    EXPECT_EQ(written->GetPixel(100, 50), kRed);
    EXPECT_EQ(written->GetPixel(10, 90), kBlue);
}

TEST_F(FrameDrawerTest, ScreenCaptureIntoATextureShowsTheCurrentFrame) {
    SpriteRenderer* square = Place("plain", Sprite::Create(nullptr, {0, 0, 100, 100}), {0, 0, 0}, Color::Red());
    runtime.Step();
    Texture2D* first = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Width(), 200);
    EXPECT_EQ(first->Height(), 100);
    EXPECT_EQ(first->GetPixel(100, 50), kRed);
    EXPECT_EQ(first->GetPixel(10, 90), kBlue);

    // A later capture is a picture of its own frame; the first one keeps what it saw.
    square->SetColor(Color::Green());
    runtime.Step();
    Texture2D* second = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_NE(second, nullptr);
    // The changed colour shows in a new texture, so the two captures can be compared side by side.
    EXPECT_EQ(second->GetPixel(100, 50), kGreen);
    EXPECT_EQ(first->GetPixel(100, 50), kRed);
}

} // namespace
