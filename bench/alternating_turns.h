#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace bench {

// Steps `ours` and `baseline` in turns of `turn` steps each, so that whatever else loads the
// machine falls on both alike; the iteration's time is both turns. Sets engine_us and box2d_us
// (microseconds per step) and ratio (ours over the baseline).
template <typename Ours, typename Baseline>
void AlternatingTurns(benchmark::State& state, int turn, Ours&& ours, Baseline&& baseline) {
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, baselineTime{};
    std::int64_t steps = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < turn; ++i) ours();
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < turn; ++i) baseline();
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        baselineTime += end - middle;
        steps += turn;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (steps == 0) return;
    const double oursUs = std::chrono::duration<double, std::micro>(oursTime).count() / static_cast<double>(steps);
    const double baselineUs = std::chrono::duration<double, std::micro>(baselineTime).count() / static_cast<double>(steps);
    state.counters["engine_us"] = oursUs;
    state.counters["box2d_us"] = baselineUs;
    state.counters["ratio"] = oursUs / baselineUs;
}

} // namespace bench
