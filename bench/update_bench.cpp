#include "core/update/update_controller.h"
#include "engine/core/log.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Counter : Veltra::Update::IManualUpdate {
    int ticks = 0;
    void ManualUpdate() override { benchmark::DoNotOptimize(++ticks); }
};

// ManualUpdate dispatch over N members of the "always" set, one frame per iteration.
void BM_ManualUpdateDispatch(benchmark::State& state) {
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    auto* controller = Veltra::Update::UpdateController::Instance();
    controller->Initialize(2);
    std::vector<Counter> members(static_cast<std::size_t>(state.range(0)));
    for (auto& member : members) controller->AddUpdate(&member, Veltra::Update::UpdateType::Always, 0);
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.counters["per_member"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ManualUpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The batched path: N members spread over 4 batches, one batch ticked per frame; per_member is
// the time each member costs the frame it is ticked in.
void BM_ManualUpdateBatched(benchmark::State& state) {
    constexpr int kBatches = 4;
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    auto* controller = Veltra::Update::UpdateController::Instance();
    controller->Initialize(kBatches);
    std::vector<Counter> members(static_cast<std::size_t>(state.range(0)));
    for (std::size_t i = 0; i < members.size(); ++i)
        controller->AddUpdate(&members[i], Veltra::Update::UpdateType::Batched, static_cast<int>(i % kBatches));
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.counters["per_member"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) / kBatches,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ManualUpdateBatched)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
