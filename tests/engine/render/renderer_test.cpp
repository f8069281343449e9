/*
 * Checks the objects that renderers draw with, without drawing a frame: sprites, materials,
 * property blocks, textures, lines, meshes and particle systems. The tests set values, read back
 * bounds, counts or copies, and use the log capture to confirm that bad input was refused with a
 * message. Two themes recur. Shared data must stay unchanged when one renderer alters its own
 * copy, and a refused call must leave the object as it was. The particle tests also step the
 * runtime, because their counts depend on time passing.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/material_property_block.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

class RendererTest : public ::testing::Test {
protected:
    // The sprite may be null, which the material and property block tests use because they need a
    // renderer but no picture.
    SpriteRenderer* MakeSprite(const char* name, Sprite* sprite) {
        auto* renderer = GameObject::Create(name)->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        return renderer;
    }

    Runtime runtime;
    LogCapture log;
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Around its pivot the sprite spans -0.5 to 1.5 in x. Scale 2 makes that -1 to 3, and position 10
// gives 9 to 13. Flipping mirrors it about the pivot, not the centre: -1.5 to 0.5 becomes -3 to 1,
// so the left edge moves to 7.
TEST_F(RendererTest, SpriteBoundsFollowPivotScaleAndFlip) {
    // 200 x 100 pixels at 100 per unit, pivot a quarter in from the left.
    Sprite* sprite = Sprite::Create(nullptr, {0, 0, 200, 100}, {0.25f, 0.5f}, 100);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Pivot(), Vector2(50, 50));
    EXPECT_EQ(sprite->Size(), Vector2(2, 1));
    SpriteRenderer* renderer = MakeSprite("wide", sprite);
    renderer->GetTransform()->SetPosition({10, 0, 1});
    renderer->GetTransform()->SetLocalScale({2, 2, 1});
    ExpectNear(renderer->GetBounds().Min(), {9, -1, 1});
    ExpectNear(renderer->GetBounds().Max(), {13, 1, 1});
    renderer->SetFlipX(true);
    ExpectNear(renderer->GetBounds().Min(), {7, -1, 1});
    renderer->SetDrawMode(SpriteDrawMode::Sliced);
    // On switching to sliced drawing the size starts out as the sprite's own 2 x 1. A size set by
    // hand is still scaled by the transform, so 4 x 1 gives bounds of 8 x 2.
    EXPECT_EQ(renderer->Size(), Vector2(2, 1));
    renderer->SetSize({4, 1});
    ExpectNear(renderer->GetBounds().Size(), {8, 2, 0});
}

TEST_F(RendererTest, SpriteCreationRefusesBadInput) {
    Texture2D* texture = Assets::Create<Texture2D>("small", 4, 4);
    // Three refusals, one error apiece: a rect that ends at 6 in a texture 4 wide, a rect of zero
    // width, and zero pixels per unit. The last call shows that the full rect of the same texture
    // is accepted.
    EXPECT_EQ(Sprite::Create(texture, {2, 2, 4, 4}), nullptr);
    EXPECT_EQ(Sprite::Create(texture, {0, 0, 0, 4}), nullptr);
    EXPECT_EQ(Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 0), nullptr);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 3);
    EXPECT_NE(Sprite::Create(texture, {0, 0, 4, 4}), nullptr);
}

TEST_F(RendererTest, OwnMaterialIsACopyThatChangesOneRendererOnly) {
    auto* shared = Assets::Create<Material>("Outline", "Sprites/Outline");
    shared->SetColor("_Color", Color::Red());
    shared->SetFloat("_Outline_Thickness", 2);
    SpriteRenderer* a = MakeSprite("a", nullptr);
    SpriteRenderer* b = MakeSprite("b", nullptr);
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first GetMaterial call copies the shared material and puts the copy on this renderer
    // alone. Later calls return the same copy, so asking again neither makes another nor loses
    // changes. Afterwards a's SharedMaterial also returns the copy, while b still has the
    // original.
    Material* own = a->GetMaterial();
    ASSERT_NE(own, shared);
    EXPECT_EQ(a->GetMaterial(), own); // made once
    EXPECT_EQ(own->GetName(), "Outline (Instance)");
    EXPECT_EQ(own->ShaderName(), "Sprites/Outline");
    EXPECT_EQ(own->GetFloat("_Outline_Thickness"), 2);
    own->SetColor("_Color", Color::Green());
    EXPECT_EQ(shared->GetColor("_Color"), Color::Red());
    EXPECT_EQ(b->SharedMaterial(), shared);
    EXPECT_EQ(a->SharedMaterial(), own);

    Material* clone = Assets::Clone(shared);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetColor("_Color"), Color::Red());
    EXPECT_FALSE(clone->HasProperty("_Missing"));
    // A colour that was not set reads as white, so HasProperty is the way to tell a missing one
    // from a white one.
    EXPECT_EQ(clone->GetColor("_Missing"), Color::White());
}

TEST_F(RendererTest, PropertyBlockIsCopiedInAndOut) {
    SpriteRenderer* renderer = MakeSprite("tv", nullptr);
    MaterialPropertyBlock block;
    // Reading from a renderer that has no block leaves the caller's block empty.
    renderer->GetPropertyBlock(block);
    EXPECT_TRUE(block.IsEmpty());
    block.SetFloat("_Static", 1);
    block.SetColor("_Outline_Color", Color::Yellow());
    renderer->SetPropertyBlock(block);
    block.SetFloat("_Static", 0); // the renderer keeps its own copy
    MaterialPropertyBlock read;
    renderer->GetPropertyBlock(read);
    EXPECT_EQ(read.GetFloat("_Static"), 1);
    EXPECT_EQ(read.GetColor("_Outline_Color"), Color::Yellow());
    EXPECT_TRUE(renderer->HasPropertyBlock());
}

// The four errors counted at the end are the oversized texture, the write at x = 2 in a texture 2
// wide, one pixel offered where four are needed, and the 0 x 0 render target. Reading outside the
// texture is no error: GetPixel clamps the coordinates.
TEST_F(RendererTest, TexturesCheckSizesAndPixelIndices) {
    Texture2D tooBig(Texture::MaxSize + 1, 4);
    EXPECT_EQ(tooBig.Width(), 0);
    Texture2D texture(2, 2);
    EXPECT_FALSE(texture.HasPixels());
    texture.SetPixel(1, 0, Color32(9, 9, 9));
    texture.SetPixel(2, 0, Color32(1, 1, 1));
    EXPECT_FALSE(texture.SetPixels({Color32()}));
    EXPECT_EQ(texture.GetPixel(1, 0), Color32(9, 9, 9));
    EXPECT_EQ(texture.GetPixel(5, -3), Color32(9, 9, 9)); // clamped to (1, 0)
    // The first SetPixel call gives the texture its pixels, and those not written are transparent
    // black.
    EXPECT_EQ(texture.GetPixel(0, 1), Color32(0, 0, 0, 0));
    RenderTexture target(0, 0);
    EXPECT_FALSE(target.Create());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 4);
}

TEST_F(RendererTest, LineBoundsCoverItsPointsAndWidth) {
    auto* line = GameObject::Create("rope")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {-1, 0, 0});
    line->SetPosition(1, {3, 2, 0});
    // SetPosition does not grow the line. Index 2 is refused with an error and the two existing
    // points stay as they are.
    line->SetPosition(2, {0, 0, 0});
    line->SetStartWidth(0.5f);
    EXPECT_TRUE(log.Contains("[LineRenderer] point 2 is outside the 2 points", LogLevel::Error));
    // Half of the 0.5 width is added on all three axes, z included, so x = -1 becomes -1.25 and a
    // flat line still has depth 0.5.
    ExpectNear(line->GetBounds().Min(), {-1.25f, -0.25f, -0.25f});
    ExpectNear(line->GetBounds().Max(), {3.25f, 2.25f, 0.25f});
    // The points run from -1 to 3 in x, with their centre at 1. Once they are taken as local, the
    // transform's 10 is added, giving 11.
    line->SetUseWorldSpace(false);
    line->GetTransform()->SetPosition({10, 0, 0});
    EXPECT_NEAR(line->GetBounds().center.x, 11, 1e-4f);
}

TEST_F(RendererTest, MeshRefusesTrianglesThatNameNoVertex) {
    auto* mesh = Assets::Create<Mesh>("quad");
    const Vector3 vertices[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    mesh->SetVertices(vertices);
    // The three vertices have indices 0 to 2, so 3 names none. The other list has two indices, and
    // a triangle takes three.
    const int bad[] = {0, 1, 3};
    const int partial[] = {0, 1};
    EXPECT_FALSE(mesh->SetTriangles(bad));
    EXPECT_FALSE(mesh->SetTriangles(partial));
    const int good[] = {0, 1, 2};
    EXPECT_TRUE(mesh->SetTriangles(good));
    ExpectNear(mesh->GetBounds().Max(), {1, 1, 0});
    // Shrinking the vertices is allowed, but the triangle that used index 2 would then point past
    // the end. The mesh drops it and logs a warning, not an error.
    mesh->SetVertices(std::span<const Vector3>(vertices, 2)); // the triangle loses a corner
    EXPECT_TRUE(mesh->Triangles().empty());
    EXPECT_TRUE(log.Contains("[Mesh] 'quad' dropped 1 triangles", LogLevel::Warning));
}

// Ten per second for 0.5 s gives 5 particles. With a lifetime of one second the count then levels
// off at 10 * 1 = 10, however long the system runs.
TEST_F(RendererTest, ParticleCountFollowsEmissionAndLifetime) {
    auto* particles = GameObject::Create("smoke")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(particles->IsPlaying()); // plays on awake
    particles->Main().startLifetime = 1.0f;
    particles->Emission().rateOverTime = 10;
    runtime.StepSeconds(0.5, 0.1);
    EXPECT_EQ(particles->ParticleCount(), 5);
    runtime.StepSeconds(2.0, 0.1);
    EXPECT_EQ(particles->ParticleCount(), 10); // as many die as are born
    particles->Stop();
    // A plain Stop ends emission but leaves living particles to run out, so the system is stopped
    // and alive at once. One more lifetime empties it.
    EXPECT_TRUE(particles->IsStopped());
    EXPECT_TRUE(particles->IsAlive());
    runtime.StepSeconds(1.0, 0.1);
    EXPECT_EQ(particles->ParticleCount(), 0);

    // Without looping, emission ends after 0.3 s, which gives 10 * 0.3 = 3 particles. At 0.5 s
    // they are still living; once they have died the system no longer counts as playing.
    particles->Main().loop = false;
    particles->Main().duration = 0.3f;
    particles->Play();
    runtime.StepSeconds(0.5, 0.1);
    EXPECT_FALSE(particles->IsEmitting());
    EXPECT_EQ(particles->ParticleCount(), 3);
    runtime.StepSeconds(1.0, 0.1);
    EXPECT_FALSE(particles->IsPlaying());

    // The limit applies to Emit as well as to timed emission: ten are asked for and four are made.
    particles->Main().maxParticles = 4;
    particles->Emit(10);
    EXPECT_EQ(particles->ParticleCount(), 4);
    particles->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(particles->ParticleCount(), 0);
}

// Stop reaches the child by default, because it is parented under the system's transform. Passing
// false to Play confines the call to the parent, so the child remains stopped.
TEST_F(RendererTest, ParticleCallsReachChildSystems) {
    auto* parent = GameObject::Create("burst")->AddComponent<ParticleSystem>();
    auto* child = GameObject::Create("sparks", parent->GetTransform())->AddComponent<ParticleSystem>();
    parent->Stop();
    EXPECT_TRUE(child->IsStopped());
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
}

} // namespace
