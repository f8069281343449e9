#include "bench/play_area_scene.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

// The play area's physics step through the engine beside Box2D alone stepping the same bodies
// with the same iterations, and the engine's whole frame over it. Each step the same actors hop
// on both sides, so the areas stay alike however many steps a benchmark runs.
namespace {

using bench::PlayAreaLayout;

// Bodies awake at the end: the two sides of a comparison should show about the same.
template <typename Body, typename IsAwake>
void CountAwake(benchmark::State& state, const std::vector<Body*>& bodies, IsAwake isAwake) {
    int awake = 0;
    for (const Body* body : bodies) awake += isAwake(body) ? 1 : 0;
    state.counters["awake"] = awake;
}

void BM_AreaStep_Engine(benchmark::State& state, PlayAreaLayout layout) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    std::vector<Engine::Rigidbody2D*> bodies;
    bench::BuildEnginePlayArea(layout, static_cast<int>(state.range(0)), bodies);
    const Engine::PhysicsScene2D scene = Engine::Physics2D::DefaultPhysicsScene();
    std::int64_t tick = 0;
    const auto step = [&] {
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bench::HopsAt(static_cast<int>(i), tick))
                bodies[i]->AddForce({0.0f, bench::kHopImpulse}, Engine::ForceMode2D::Impulse);
        ++tick;
        scene.Simulate(bench::kPlayAreaStep);
    };
    for (int i = 0; i < bench::SettleSteps(layout); ++i) step();
    for (auto _ : state) step();
    CountAwake(state, bodies, [](const Engine::Rigidbody2D* body) { return body->IsAwake(); });
}

void BM_AreaStep_Box2D(benchmark::State& state, PlayAreaLayout layout) {
    b2World world(b2Vec2(0.0f, -9.81f));
    std::vector<b2Body*> bodies;
    bench::BuildBox2DPlayArea(world, layout, static_cast<int>(state.range(0)), bodies);
    std::int64_t tick = 0;
    const auto step = [&] {
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bench::HopsAt(static_cast<int>(i), tick))
                bodies[i]->ApplyLinearImpulseToCenter(b2Vec2(0.0f, bench::kHopImpulse), true);
        ++tick;
        world.Step(bench::kPlayAreaStep, bench::kVelocityIterations, bench::kPositionIterations);
    };
    for (int i = 0; i < bench::SettleSteps(layout); ++i) step();
    for (auto _ : state) step();
    CountAwake(state, bodies, [](const b2Body* body) { return body->IsAwake(); });
}

BENCHMARK_CAPTURE(BM_AreaStep_Engine, platforms, PlayAreaLayout::Platforms)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AreaStep_Box2D, platforms, PlayAreaLayout::Platforms)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AreaStep_Engine, pile, PlayAreaLayout::Pile)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_AreaStep_Box2D, pile, PlayAreaLayout::Pile)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One whole headless frame at 60 frames a second: fixed steps with physics, frame hooks (the
// hops), late hooks and destruction.
void BM_AreaFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    std::vector<Engine::Rigidbody2D*> bodies;
    bench::BuildEnginePlayArea(PlayAreaLayout::Platforms, static_cast<int>(state.range(0)), bodies);
    runtime.StepFrames(bench::SettleSteps(PlayAreaLayout::Platforms));
    for (auto _ : state) runtime.Step();
}
BENCHMARK(BM_AreaFrame)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace
