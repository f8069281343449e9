#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public Engine::Component {
protected:
    void OnUpdate() override { benchmark::DoNotOptimize(++ticks); }
    int ticks = 0;
};

// One frame step over N components that take the per-frame call; per_component is the time
// each one costs a frame.
void BM_FrameStep(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) Engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.counters["per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
