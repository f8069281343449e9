#include "engine/async/routine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <benchmark/benchmark.h>

namespace {

class Host : public Engine::Component {};

Engine::Routine Tick(int* ticks) {
    for (;;) {
        co_await Engine::NextFrame();
        benchmark::DoNotOptimize(++*ticks);
    }
}

// One frame step with N routines waiting for the next frame, spread over N/10 components;
// per_routine is the time each routine costs a frame (the step's own fixed cost included).
void BM_RoutinesNextFrame(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    int ticks = 0;
    Host* host = nullptr;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0) host = Engine::GameObject::Create("host")->AddComponent<Host>();
        Engine::StartRoutine(host, Tick(&ticks));
    }
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.counters["per_routine"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutinesNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
