/*
 * Compares the frame cost of 10,000 looping move tweens with the same motion computed by hand.
 * Both benchmarks create their movers after the Runtime and report the time per mover; the first
 * calls the tween system's Update directly, so a whole runtime step is not part of its figure.
 */
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/tween/ease.h"
#include "engine/tween/internal/tween_system.h"
#include "engine/tween/tween.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kMovers = 10000;
constexpr double kFrame = 1.0 / 60.0;

std::vector<Engine::Transform*> MakeMovers() {
    std::vector<Engine::Transform*> movers;
    for (int i = 0; i < kMovers; ++i) movers.push_back(Engine::GameObject::Create("mover")->GetTransform());
    return movers;
}

// One tween pass over 10,000 world-space move tweens that never end; per_tween is what each
// costs a frame.
void BM_TweenMoves(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    for (Engine::Transform* t : MakeMovers())
        Engine::Tween::Move(t, {3, 2, 0}, 1.5f).SetEase(Engine::Ease::InOutSine).SetLoops(-1, Engine::LoopType::Yoyo);
    auto& tweens = Engine::internal::TweenSystem::Get();
    // One untimed pass first, so that work done only on a tween's first update stays out of the
    // measurement.
    tweens.Update(kFrame, kFrame);
    for (auto _ : state) tweens.Update(kFrame, kFrame);
    // Counts tweens, not frames: 10 iterations in 0.02 s are 100,000 tween updates, or 200 ns
    // each.
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMovers,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenMoves)->Unit(benchmark::kMicrosecond);

// The same motion written by hand: each mover keeps its own clock and eases its own value.
void BM_PlainMoves(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    struct Mover {
        Engine::Transform* transform;
        double elapsed;
    };
    std::vector<Mover> movers;
    for (Engine::Transform* t : MakeMovers()) movers.push_back({t, 0.0});
    for (auto _ : state) {
        for (Mover& mover : movers) {
            mover.elapsed += kFrame;
            // The whole part counts finished passes and the fraction is the place within the
            // current one; odd passes run backwards. At 2 s, pass is 1.333, loop is 1 and t turns
            // from 0.333 to 0.667, on the way back to the origin.
            const double pass = mover.elapsed / 1.5;
            const auto loop = static_cast<long long>(pass);
            float t = static_cast<float>(pass - static_cast<double>(loop));
            if (loop % 2 == 1) t = 1.0f - t;
            mover.transform->SetPosition(Engine::Vector3(3, 2, 0) * Engine::EaseValue(Engine::Ease::InOutSine, t));
        }
    }
    state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kMovers,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainMoves)->Unit(benchmark::kMicrosecond);

} // namespace
