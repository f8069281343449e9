#include "bench/hopping_bodies_scene.h"
#include "bench/alternating_turns.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <vector>

// The play area's physics step through the engine beside Box2D alone stepping the same bodies
// with the same iterations, and the engine's whole frame over it. Each step the same actors hop
// on both sides, so the areas stay alike however many steps a benchmark runs.
namespace {

using bench::PlayAreaLayout;
using Clock = std::chrono::steady_clock;

class EngineArea {
public:
    EngineArea(PlayAreaLayout layout, int actors) { bench::BuildEnginePlayArea(layout, actors, _bodies); }

    void Step() {
        for (std::size_t i = 0; i < _bodies.size(); ++i)
            if (bench::HopsAt(static_cast<int>(i), _tick))
                _bodies[i]->AddForce({0.0f, bench::kHopImpulse}, Engine::ForceMode2D::Impulse);
        ++_tick;
        _scene.Simulate(bench::kPlayAreaStep);
    }
    int Awake() const {
        int awake = 0;
        for (const Engine::Rigidbody2D* body : _bodies) awake += body->IsAwake() ? 1 : 0;
        return awake;
    }

private:
    Engine::LogCapture _quiet;
    Engine::Runtime _runtime;
    std::vector<Engine::Rigidbody2D*> _bodies;
    Engine::PhysicsScene2D _scene = Engine::Physics2D::DefaultPhysicsScene();
    std::int64_t _tick = 0;
};

class Box2DArea {
public:
    Box2DArea(PlayAreaLayout layout, int actors) { bench::BuildBox2DPlayArea(_world, layout, actors, _bodies); }

    void Step() {
        for (std::size_t i = 0; i < _bodies.size(); ++i)
            if (bench::HopsAt(static_cast<int>(i), _tick))
                _bodies[i]->ApplyLinearImpulseToCenter(b2Vec2(0.0f, bench::kHopImpulse), true);
        ++_tick;
        _world.Step(bench::kPlayAreaStep, bench::kVelocityIterations, bench::kPositionIterations);
    }
    int Awake() const {
        int awake = 0;
        for (const b2Body* body : _bodies) awake += body->IsAwake() ? 1 : 0;
        return awake;
    }

private:
    b2World _world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> _bodies;
    std::int64_t _tick = 0;
};

// Both step the same area in turns of a few steps each, so that whatever else loads the machine
// falls on both alike. engine_us and box2d_us are per step; ratio is the engine's over Box2D's.
void BM_HoppingBodiesStep(benchmark::State& state, PlayAreaLayout layout) {
    constexpr int kTurn = 8;
    const int actors = static_cast<int>(state.range(0));
    EngineArea engine(layout, actors);
    Box2DArea box2d(layout, actors);
    for (int i = 0; i < bench::SettleSteps(layout); ++i) {
        engine.Step();
        box2d.Step();
    }
    bench::AlternatingTurns(state, kTurn, [&] { engine.Step(); }, [&] { box2d.Step(); });
    // Bodies awake at the end: the two sides should show about the same.
    state.counters["awake_engine"] = engine.Awake();
    state.counters["awake_box2d"] = box2d.Awake();
}
BENCHMARK_CAPTURE(BM_HoppingBodiesStep, platforms, PlayAreaLayout::Platforms)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HoppingBodiesStep, pile, PlayAreaLayout::Pile)
    ->Arg(300)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// One whole headless frame at 60 frames a second: fixed steps with physics, frame hooks (the
// hops), late hooks and destruction.
void BM_HoppingBodiesFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    std::vector<Engine::Rigidbody2D*> bodies;
    bench::BuildEnginePlayArea(PlayAreaLayout::Platforms, static_cast<int>(state.range(0)), bodies);
    runtime.StepFrames(bench::SettleSteps(PlayAreaLayout::Platforms));
    for (auto _ : state) runtime.Step();
}
BENCHMARK(BM_HoppingBodiesFrame)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

} // namespace
