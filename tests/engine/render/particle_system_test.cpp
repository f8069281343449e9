/*
 * Runs particle systems without a window and checks their particles as data, as mesh vertices and
 * as drawn pixels. The seed test builds a puff full of random ranges in two separate runtimes and
 * compares snapshots of the results. The drawing tests share a fixture and set most ranges to
 * fixed values, so that positions, sizes and colours can be worked out by hand. Particles come
 * either from Emit, at once, or from the emission module as the runtime steps time forward.
 */
#include "engine/render/particle_system.h"

#include "engine/assets/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/screen.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// A puff with every random range in use, as the farm's landing dust has.
ParticleSystem* Puff(const char* name) {
    auto* system = GameObject::Create(name)->AddComponent<ParticleSystem>();
    ParticleSystem::MainModule& main = system->Main();
    main.startLifetime = {0.5f, 1.5f};
    main.startSpeed = {1, 3};
    main.startSize = {0.2f, 0.4f};
    main.startRotation = {0, 90};
    main.startColor = {Color::Red(), Color::Yellow()};
    main.gravityModifier = 0.5f;
    system->Emission().rateOverTime = 20;
    system->Emission().bursts = {{0.1f, 5}};
    system->Shape().radius = 0.5f;
    system->GetGameObject()->AddComponent<ParticleSystemRenderer>();
    return system;
}

// The defaulted comparison is exact, float by float with no tolerance, so the slightest drift
// between two runs makes the snapshots differ.
struct Snapshot {
    int count = 0;
    std::vector<float> values;
    bool operator==(const Snapshot&) const = default;
};

// One headless run of a puff, from the engine's seed to `frames` frames in.
Snapshot RunPuff(int frames) {
    // The runtime is local, so a second call starts from a new one. The seed is set before the
    // puff is made, so that random values drawn while it is created or stepped come from the same
    // sequence.
    Runtime runtime;
    LogCapture log;
    Random::InitState(1234);
    ParticleSystem* system = Puff("puff");
    runtime.StepFrames(frames);
    Snapshot snapshot;
    snapshot.count = system->ParticleCount();
    // Six floats are stored per particle, in this order. Index 2 is therefore the first particle's
    // size and index 8 (6 + 2) the second's, which is what the seed test compares.
    for (const auto& particle : system->Particles())
        snapshot.values.insert(snapshot.values.end(), {particle.position.x, particle.position.y, particle.size, particle.rotation,
                                                       particle.color.g, particle.remaining});
    return snapshot;
}

TEST(ParticleSystemTest, TwoRunsFromOneSeedGiveTheSameParticles) {
    const Snapshot first = RunPuff(45);
    const Snapshot second = RunPuff(45);
    // The burst alone gives five particles, so more than five means the steady rate added some
    // too.
    EXPECT_GT(first.count, 5);
    EXPECT_EQ(first, second);
    // The ranges are drawn from, not taken at one end.
    ASSERT_GE(first.values.size(), 12u);
    EXPECT_NE(first.values[2], first.values[8]);
}

class ParticleDrawTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
};

TEST_F(ParticleDrawTest, EachParticleIsASquareOfItsSizeAndColour) {
    Screen::SetResolution(200, 100); // ten pixels per unit, world (0, 0) at pixel (100, 50)
    auto* eye = GameObject::Create("Eye");
    eye->GetTransform()->SetPosition({0, 0, -10});
    eye->AddComponent<Camera>()->SetBackgroundColor(Color::Blue());
    auto* system = GameObject::Create("spark")->AddComponent<ParticleSystem>();
    system->Main().startSpeed = 0;
    system->Main().startSize = 2;
    system->Main().startColor = Color::Green();
    // With no steady emission the first step leaves the system empty, and the renderer must then
    // report that it has nothing to draw.
    system->Emission().rateOverTime = 0;
    auto* renderer = system->GetGameObject()->AddComponent<ParticleSystemRenderer>();
    renderer->SetSortingOrder(3);
    runtime.Step();
    EXPECT_FALSE(renderer->Draws());

    system->Emit(1);
    runtime.Step();
    ASSERT_TRUE(renderer->Draws());
    EXPECT_EQ(renderer->GetMesh()->VertexCount(), 4);
    FrameDrawer drawer(200, 100);
    drawer.Draw();
    // Size 2 at ten pixels per unit makes a square 20 pixels wide, covering about 40 to 60 in y.
    // Pixel 62 is just past its edge and shows the camera's blue.
    EXPECT_EQ(drawer.GetPixel(100, 50), Color32(0, 255, 0));
    EXPECT_EQ(drawer.GetPixel(100, 62), Color32(0, 0, 255)); // 2 units across: 10 pixels each way
}

// The burst is due at 0.25 s, so nothing exists at 0.2 s and it has fired by 0.3 s. Half a second
// later the particles are halfway through their one-second life: gravity has given -9.81 * 0.5,
// alpha has gone from 1 to 0.5 and the size factor from 1 to 2. Another 0.6 s takes them past
// their lifetime.
TEST_F(ParticleDrawTest, BurstsGravityAndLifetimeModulesShapeTheParticles) {
    auto* system = GameObject::Create("burst")->AddComponent<ParticleSystem>();
    system->Main().startSpeed = 0;
    system->Main().startLifetime = 1;
    system->Main().gravityModifier = 1;
    system->Main().maxParticles = 3;
    system->Emission().rateOverTime = 0;
    system->Emission().bursts = {{0.25f, 5}};
    system->ColorOverLifetime() = {true, Color::White(), Color(1, 1, 1, 0)};
    system->SizeOverLifetime() = {true, 1, 3};
    runtime.StepSeconds(0.2, 0.1);
    EXPECT_EQ(system->ParticleCount(), 0);
    runtime.StepSeconds(0.1, 0.1);
    EXPECT_EQ(system->ParticleCount(), 3); // the bound holds a burst of five to three
    runtime.StepSeconds(0.5, 0.1);
    // The reference is read before the next StepSeconds, which removes the particles it points
    // into.
    const ParticleSystem::Particle& particle = system->Particles()[0];
    EXPECT_NEAR(particle.velocity.y, -9.81f * 0.5f, 1e-3f);
    EXPECT_LT(particle.position.y, 0);
    EXPECT_NEAR(particle.CurrentColor(system->ColorOverLifetime()).a, 0.5f, 1e-3f);
    EXPECT_NEAR(particle.CurrentSize(system->SizeOverLifetime()), 2, 1e-3f);
    runtime.StepSeconds(0.6, 0.1);
    EXPECT_EQ(system->ParticleCount(), 0);
}

// A particle is emitted at the origin and the system then moves to x = 5. A world particle stays
// at 0, which is 0 - 5 = -5 in the system's own space, while a local one is carried along and
// stays at 0 there.
TEST_F(ParticleDrawTest, WorldParticlesStayBehindAndLocalOnesMoveWithTheSystem) {
    struct Case {
        ParticleSystemSimulationSpace space;
        float drawnX; // where the particle is drawn, in the moved system's own space
    } cases[] = {{ParticleSystemSimulationSpace::World, -5}, {ParticleSystemSimulationSpace::Local, 0}};
    for (const Case& c : cases) {
        auto* system = GameObject::Create("trail")->AddComponent<ParticleSystem>();
        system->Main().startSpeed = 0;
        system->Main().simulationSpace = c.space;
        system->Emission().rateOverTime = 0;
        auto* renderer = system->GetGameObject()->AddComponent<ParticleSystemRenderer>();
        system->Emit(1);
        system->GetTransform()->SetPosition({5, 0, 0});
        // UpdateMesh is called directly, so the mesh reflects the new position without a step in
        // which the particle could age.
        renderer->UpdateMesh();
        const auto& vertices = renderer->GetMesh()->Vertices();
        ASSERT_EQ(vertices.size(), 4u);
        // Vertices 0 and 2 are opposite corners of the square, so their mean is its centre
        // whatever the particle's size.
        EXPECT_NEAR((vertices[0].x + vertices[2].x) / 2, c.drawnX, 1e-4f);
    }
}

TEST_F(ParticleDrawTest, StoppingKeepsOrClearsTheParticlesAsAsked) {
    auto* system = GameObject::Create("smoke")->AddComponent<ParticleSystem>();
    system->Emission().rateOverTime = 0;
    system->Emit(4);
    system->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    // The step shows that the four particles outlive the stop; the clearing stop below empties the
    // system with no step at all.
    runtime.Step();
    EXPECT_EQ(system->ParticleCount(), 4);
    system->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
}

} // namespace
