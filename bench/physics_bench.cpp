/*
 * Times two workloads, a physics step and a batch of circle overlap queries, each once through the
 * engine and once on a bare b2World. Layout and QueryPoints hold the shared input, generated from
 * fixed seeds, and the two scene builders turn the same spawns into engine objects or Box2D
 * bodies. Each benchmark builds its own scene and steps it a little before the timed loop, so
 * setup stays out of the measurement. A change to shapes, materials, walls or creation order in
 * one builder needs the same change in the other, or the two times stop being comparable.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <random>
#include <vector>

// The same 1,000 bodies through our physics layer and through Box2D alone: a closed box without
// gravity where circles and boxes keep bouncing (no friction, full restitution), so every step
// does the same amount of work however many steps the benchmark runs.
namespace {

constexpr int kBodies = 1000;
constexpr int kQueries = 1000;
constexpr float kHalfSize = 40.0f;
constexpr float kStep = 0.02f;

struct Spawn {
    float x, y, vx, vy;
    bool circle;
};

// Built on the first call and then shared by reference, so both builders read the very same
// spawns. The braces below draw x, y, vx and vy in that order.
const std::vector<Spawn>& Layout() {
    static const std::vector<Spawn> layout = [] {
        std::mt19937 random(7);
        // Centres stay within 39 of the middle. The walls' inner faces are at 39.5 and a body
        // reaches 0.25 from its centre, so none starts inside a wall. Spawns are not checked
        // against each other, so two bodies may start overlapping.
        std::uniform_real_distribution<float> place(-kHalfSize + 1.0f, kHalfSize - 1.0f);
        std::uniform_real_distribution<float> speed(-5.0f, 5.0f);
        std::vector<Spawn> spawns;
        for (int i = 0; i < kBodies; ++i)
            spawns.push_back({place(random), place(random), speed(random), speed(random), i % 2 == 0});
        return spawns;
    }();
    return layout;
}

// Spread over the whole box up to 40, so some query circles reach the walls as well. Like the
// spawns, the points are made once and shared by both overlap benchmarks.
const std::vector<b2Vec2>& QueryPoints() {
    static const std::vector<b2Vec2> points = [] {
        std::mt19937 random(11);
        std::uniform_real_distribution<float> place(-kHalfSize, kHalfSize);
        std::vector<b2Vec2> result;
        for (int i = 0; i < kQueries; ++i) result.emplace_back(place(random), place(random));
        return result;
    }();
    return points;
}

const Engine::PhysicsMaterial2D kBouncy{0.0f, 1.0f};

// Bodies first, then the walls, in the same order in both builds: Box2D's tree, and so its
// query speed, depends on the order proxies arrive in.
void BuildEngineScene() {
    using namespace Engine;
    Physics2D::SetGravity({0, 0});
    for (const Spawn& spawn : Layout()) {
        GameObject* object = GameObject::Create("body");
        object->GetTransform()->SetPosition({spawn.x, spawn.y});
        auto* body = object->AddComponent<Rigidbody2D>();
        // Matches the Box2D side, where b2BodyDef leaves angular damping at 0; with drag the spin
        // would fade over a long run.
        body->SetAngularDrag(0.0f);
        body->SetVelocity({spawn.vx, spawn.vy});
        // Held through the base type so that the material is set in one place for either shape.
        Collider2D* collider = nullptr;
        if (spawn.circle) {
            auto* circle = object->AddComponent<CircleCollider2D>();
            circle->SetRadius(0.25f);
            collider = circle;
        } else {
            auto* box = object->AddComponent<BoxCollider2D>();
            box->SetSize({0.5f, 0.5f});
            collider = box;
        }
        collider->SetMaterial(kBouncy);
    }
    // Centre and full size of each wall, where the Box2D table below has half extents: {80, 1}
    // here is 40 and 0.5 there. The walls overlap at the corners, which closes the box.
    const Vector2 walls[4][2] = {{{0, -kHalfSize}, {2 * kHalfSize, 1}},
                                 {{0, kHalfSize}, {2 * kHalfSize, 1}},
                                 {{-kHalfSize, 0}, {1, 2 * kHalfSize}},
                                 {{kHalfSize, 0}, {1, 2 * kHalfSize}}};
    for (const auto& wall : walls) {
        GameObject* object = GameObject::Create("wall");
        object->GetTransform()->SetPosition(wall[0]);
        auto* box = object->AddComponent<BoxCollider2D>();
        box->SetSize(wall[1]);
        box->SetMaterial(kBouncy);
    }
}

void BuildBox2DScene(b2World& world) {
    for (const Spawn& spawn : Layout()) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(spawn.x, spawn.y);
        def.linearVelocity.Set(spawn.vx, spawn.vy);
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.25f;
        b2PolygonShape box;
        box.SetAsBox(0.25f, 0.25f);
        b2FixtureDef fixture;
        fixture.shape = spawn.circle ? static_cast<const b2Shape*>(&circle) : &box;
        fixture.density = 1.0f;
        fixture.friction = 0.0f;
        fixture.restitution = 1.0f;
        body->CreateFixture(&fixture);
        b2MassData mass;
        body->GetMassData(&mass);
        // Must come before mass.mass is overwritten. A 0.5 by 0.5 box has a computed mass of 0.25,
        // so its inertia is multiplied by 4.
        mass.I /= mass.mass; // 1 kg, as the engine's bodies are by default
        mass.mass = 1.0f;
        body->SetMassData(&mass);
    }
    // One static body at the origin holds all four walls, each placed by the centre passed to
    // SetAsBox; the engine scene has a separate object for each wall.
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    const float walls[4][4] = {{0, -kHalfSize, kHalfSize, 0.5f},
                               {0, kHalfSize, kHalfSize, 0.5f},
                               {-kHalfSize, 0, 0.5f, kHalfSize},
                               {kHalfSize, 0, 0.5f, kHalfSize}};
    for (const auto& wall : walls) {
        b2PolygonShape shape;
        shape.SetAsBox(wall[2], wall[3], b2Vec2(wall[0], wall[1]), 0.0f);
        b2FixtureDef def;
        def.shape = &shape;
        def.friction = 0.0f;
        def.restitution = 1.0f;
        ground->CreateFixture(&def);
    }
}

void BM_PhysicsStep_Engine(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    BuildEngineScene();
    const Engine::PhysicsScene2D scene = Engine::Physics2D::DefaultPhysicsScene();
    // Ten untimed steps, as in the Box2D benchmark, so that both start measuring at the same point
    // of the motion.
    for (int i = 0; i < 10; ++i) scene.Simulate(kStep);
    for (auto _ : state) scene.Simulate(kStep);
}
BENCHMARK(BM_PhysicsStep_Engine)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_Box2D(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, 0.0f));
    BuildBox2DScene(world);
    // 8 velocity and 3 position iterations, the same counts the engine's solver uses; other values
    // would change the work in each step.
    for (int i = 0; i < 10; ++i) world.Step(kStep, 8, 3);
    for (auto _ : state) world.Step(kStep, 8, 3);
}
BENCHMARK(BM_PhysicsStep_Box2D)->Unit(benchmark::kMicrosecond);

// 1,000 circle overlaps of radius 1 at scattered points.
void BM_PhysicsOverlap_Engine(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    BuildEngineScene();
    // Both overlap benchmarks step once and then leave the scene alone, so every pass of the timed
    // loop asks the same questions of the same scene.
    Engine::Physics2D::DefaultPhysicsScene().Simulate(kStep);
    std::vector<Engine::Collider2D*> found;
    found.reserve(64);
    for (auto _ : state) {
        int total = 0;
        for (const b2Vec2& p : QueryPoints()) total += Engine::Physics2D::OverlapCircleAll({p.x, p.y}, 1.0f, found);
        // Keeps the sum observable, so the compiler can't drop the queries as unused work.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PhysicsOverlap_Engine)->Unit(benchmark::kMicrosecond);

void BM_PhysicsOverlap_Box2D(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, 0.0f));
    BuildBox2DScene(world);
    world.Step(kStep, 8, 3);
    // QueryAABB reports fixtures whose bounding boxes in the tree overlap the query box, and those
    // boxes are larger than the shapes. The exact shape test here keeps only those that the circle
    // really touches. Child index 0 is enough because circles and polygons have a single child.
    struct Collect final : b2QueryCallback {
        b2CircleShape circle;
        b2Transform at;
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* fixture) override {
            if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, at, fixture->GetBody()->GetTransform()))
                found.push_back(fixture);
            // True carries on with the query; false would end it at the first candidate.
            return true;
        }
    } collect;
    collect.circle.m_radius = 1.0f;
    collect.found.reserve(64);
    for (auto _ : state) {
        int total = 0;
        for (const b2Vec2& p : QueryPoints()) {
            // Empties the list but keeps its capacity; without this, total would count earlier
            // hits again.
            collect.found.clear();
            // The circle's own centre is at zero, so this transform alone moves it to the query
            // point.
            collect.at.Set(p, 0.0f);
            b2AABB box;
            // The smallest box around a circle of radius 1, so a change of radius must be made
            // here too.
            box.lowerBound = p - b2Vec2(1.0f, 1.0f);
            box.upperBound = p + b2Vec2(1.0f, 1.0f);
            world.QueryAABB(&collect, box);
            total += static_cast<int>(collect.found.size());
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PhysicsOverlap_Box2D)->Unit(benchmark::kMicrosecond);

} // namespace
