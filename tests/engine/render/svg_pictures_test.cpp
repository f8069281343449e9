/*
 * Turns SVG text into sprites and checks the result from the loaded texture through to drawn
 * pixels. A picture is registered under a name and drawn on its first Load; later loads return the
 * same sprite. A picture that is missing or broken gives a visible placeholder and an error, so
 * callers still get a sprite. The outline tests reuse the fixture and draw frames to show how an
 * outline material rims a sprite or reduces a mesh to its silhouette. They work out their expected
 * pixels from a scale of ten per world unit.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/svg_pictures.h"
#include "engine/render/texture_2d.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// 2 x 1 world units, pivot at the bottom centre: red on the left half, blue on the right.
constexpr const char* kTwoHalves = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100" viewBox="-100 -100 200 100">
  <rect x="-100" y="-100" width="100" height="100" fill="#ff0000"/>
  <rect x="0" y="-100" width="100" height="100" fill="#0000ff"/>
</svg>
)";

class SvgPicturesTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

// The text is 200 x 100 SVG units for 2 x 1 world units, so at 50 pixels per unit the texture is
// 100 x 50. The viewBox runs from -100 to 100 in x and from -100 to 0 in y. Its origin is
// therefore halfway across and, as SVG's y points down, on the bottom edge: pivot (0.5, 0).
TEST_F(SvgPicturesTest, DrawsAtTheRunsResolutionWithTheViewBoxOriginAsPivot) {
    SvgPictures::Register("halves", kTwoHalves);
    // The resolution has to be set before the first Load, because that is when the picture is
    // drawn.
    SvgPictures::SetPixelsPerUnit(50);
    Sprite* sprite = SvgPictures::Load("halves");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(SvgPictures::IsPlaceholder(sprite));
    EXPECT_EQ(sprite->GetName(), "halves");
    EXPECT_EQ(Assets::Find<Sprite>("halves"), sprite);
    EXPECT_FLOAT_EQ(sprite->Size().x, 2.0f);
    EXPECT_FLOAT_EQ(sprite->Size().y, 1.0f);
    EXPECT_FLOAT_EQ(sprite->NormalizedPivot().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite->NormalizedPivot().y, 0.0f);
    const Texture2D* texture = sprite->GetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 100);
    EXPECT_EQ(texture->Height(), 50);
    EXPECT_EQ(texture->GetPixel(25, 25), Color32(255, 0, 0));
    EXPECT_EQ(texture->GetPixel(75, 25), Color32(0, 0, 255));
    // Drawn once per run: a later resolution leaves the loaded picture alone.
    SvgPictures::SetPixelsPerUnit(200);
    EXPECT_EQ(SvgPictures::Load("halves"), sprite);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SvgPicturesTest, BadPicturesGiveThePlaceholderAndALogLineNamingThem) {
    // Each row gives a name, the text to register and a fragment of the reason the error must
    // state. The rows range from no text at all, through bad or absurd sizes, to a valid element
    // with nothing in it to draw.
    const struct {
        const char* name;
        const char* text; // none: never registered
        const char* why;
    } cases[] = {
        {"missing", nullptr, "no SVG file is registered"},
        {"not svg", "just some words", "no <svg> element"},
        {"cut off", R"(<svg width="100" height="100"><rect width="100" height="100" fill="red"/>)", "cut off"},
        {"no size", R"(<svg><rect width="10" height="10"/></svg>)", "no positive width and height"},
        {"centimetres", R"(<svg width="3cm" height="3cm"><rect width="10" height="10"/></svg>)", "not a number"},
        {"oversized", R"(<svg width="100000" height="100000"><rect width="10" height="10"/></svg>)", "asks for"},
        {"empty", R"(<svg width="100" height="100"></svg>)", "draws nothing"},
        {"garbage inside", R"(<svg width="100" height="100"><<<&&& not a shape</svg>)", "draws nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.text) SvgPictures::Register(c.name, c.text);
        // Clearing after Register means the count below covers the two Load calls alone. A message
        // left from an earlier row would otherwise break the count of one.
        log.Clear();
        Sprite* sprite = SvgPictures::Load(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(SvgPictures::IsPlaceholder(sprite));
        EXPECT_EQ(Assets::Find<Sprite>(c.name), sprite); // skeleton attachments find it by name
        // The placeholder is one world unit wide even where the text asked for another size, such
        // as the oversized picture.
        EXPECT_FLOAT_EQ(sprite->Size().x, 1.0f);
        EXPECT_TRUE(log.Contains(std::string("'") + c.name + "'", LogLevel::Error));
        EXPECT_TRUE(log.Contains(c.why, LogLevel::Error));
        // Logged once: the placeholder is kept for the run.
        EXPECT_EQ(SvgPictures::Load(c.name), sprite);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    }
}

// The placeholder is one unit, or ten pixels, across, so it reaches about five pixels from (100,
// 50). The two points at 96 and 98 fall in neighbouring squares of its pattern, and 110 lies
// outside, on the black background.
TEST_F(SvgPicturesTest, APlaceholderIsDrawnVisibly) {
    Screen::SetResolution(200, 100);
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
    GameObject::Create("broken")->AddComponent<SpriteRenderer>()->SetSprite(SvgPictures::Load("nowhere"));
    runtime.Step();
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // A world unit is ten pixels: magenta and white squares where the picture would be.
    const Color32 corner = drawer.GetPixel(96, 46), next = drawer.GetPixel(98, 46);
    EXPECT_EQ(corner, Color32(255, 0, 255));
    EXPECT_EQ(next, Color32(255, 255, 255));
    EXPECT_EQ(drawer.GetPixel(110, 50), Color32(0, 0, 0));
}

// A 200 x 100 screen, ten pixels per world unit, world (0, 0) at pixel (100, 50).
class OutlineTest : public SvgPicturesTest {
protected:
    // The base fixture's runtime and log exist before SetUp runs, so objects can be created here.
    // The outline width is in world units: 0.5 comes to five pixels on this screen.
    void SetUp() override {
        Screen::SetResolution(200, 100);
        auto* eye = GameObject::Create("Eye");
        eye->GetTransform()->SetPosition({0, 0, -10});
        eye->AddComponent<Camera>()->SetBackgroundColor(Color::Black());
        outline = Assets::Create<Material>("outline", Material::OutlineShaderName);
        outline->SetColor("_Color", Color::Red());
        outline->SetFloat(Material::OutlineWidthProperty, 0.5f);
    }

    // A white 4 x 4 picture, 4 x 4 world units, centred at the origin.
    Sprite* WhiteSquare() {
        auto* texture = Assets::Create<Texture2D>("white", 4, 4);
        texture->Fill(Color32(255, 255, 255));
        return Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 1.0f);
    }

    Material* outline = nullptr;
};

TEST_F(OutlineTest, ASpriteWithAnOutlineMaterialIsRimmedOutsideAndUntouchedInside) {
    auto* sprite = GameObject::Create("square")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(WhiteSquare());
    auto* plain = Assets::Create<Material>("plain");
    // The plain material draws the picture and the outline material adds the rim. With the outline
    // alone the inside would be filled too, as the mesh test below shows.
    sprite->SetSharedMaterials({plain, outline});
    runtime.Step();
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // The square covers pixels 80..119 across and 30..69 up; the rim is five pixels wide.
    for (auto [x, y] : {std::pair{77, 50}, {122, 50}, {100, 27}, {100, 72}}) EXPECT_EQ(drawer.GetPixel(x, y), Color32(255, 0, 0)) << x << "," << y;
    // These points lie one pixel inside the edges, plus the centre. A rim that grew inwards, or
    // was painted over the picture, would turn them red.
    for (auto [x, y] : {std::pair{81, 50}, {118, 50}, {100, 31}, {100, 68}, {100, 50}})
        EXPECT_EQ(drawer.GetPixel(x, y), Color32(255, 255, 255)) << x << "," << y;
    // The rim should end five pixels out, at 75 on the left and 124 on the right, so 70 and 130
    // must still be background.
    for (auto [x, y] : {std::pair{70, 50}, {130, 50}, {100, 20}, {100, 80}}) EXPECT_EQ(drawer.GetPixel(x, y), Color32(0, 0, 0)) << x << "," << y;
}

TEST_F(OutlineTest, AMeshRendererWithOnlyOutlineMaterialsDrawsTheSilhouetteAlone) {
    // The outline object's way: the character's mesh again, drawn with outline materials only.
    auto* texture = Assets::Create<Texture2D>("green", 2, 2);
    // Green appears nowhere in the expected pixels, so if the mesh's own picture were drawn it
    // would be easy to tell from the red silhouette.
    texture->Fill(Color32(0, 255, 0));
    auto* mesh = Assets::Create<Mesh>("quad");
    const Vector3 corners[] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    const Vector2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    // One run covers all six indices, which are the two triangles of the square, with the green
    // texture.
    const MeshTextureRun runs[] = {{0, 6, texture}};
    // Vertices go in before triangles, because SetTriangles refuses indices that name no existing
    // vertex.
    mesh->SetVertices(corners);
    mesh->SetUvs(uvs);
    mesh->SetTriangles(triangles);
    mesh->SetTextureRuns(runs);
    auto* object = GameObject::Create("outline");
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    // The filter supplies the mesh and the renderer the materials. Both slots hold the outline, so
    // no material is left that would draw the picture itself.
    object->AddComponent<MeshRenderer>()->SetSharedMaterials({outline, outline});
    runtime.Step();
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // The square's left edge is at pixel 80, so 77 is in the rim. It is red like the centre, which
    // shows that rim and inside form one shape.
    EXPECT_EQ(drawer.GetPixel(77, 50), Color32(255, 0, 0));
    EXPECT_EQ(drawer.GetPixel(100, 50), Color32(255, 0, 0)); // the silhouette, not the picture
    EXPECT_EQ(drawer.GetPixel(130, 50), Color32(0, 0, 0));
}

} // namespace
