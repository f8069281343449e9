#include "flow/save/storage_container.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Veltra::StorageChunk;
using Veltra::StorageContainer;

// A full play area's slot: the game mode's counts, the area's actor list, and per actor a
// chunk of mixed values with its placement and state sub-chunks. About 1 MB at 4000 actors.
std::shared_ptr<StorageContainer> BuildSlot(int actorCount) {
    auto slot = std::make_shared<StorageContainer>();
    auto mode = slot->GetChunk("__game_mode");
    mode->SetString("version", "1.4.2");
    for (int i = 0; i < 60; ++i) mode->SetInt("inventory:item_" + std::to_string(i), i * 3);
    auto area = slot->GetChunk("area:farm_day");
    area->SetInt("dynamic_count", actorCount);
    for (int i = 0; i < actorCount; ++i) {
        const std::string id = "actor-" + std::to_string(100000 + i);
        area->SetString("actor_" + std::to_string(i), id);
        auto actor = slot->GetChunk("actor:" + id);
        actor->SetString("template", i % 3 == 0 ? "Characters/Hen" : "Vehicles/Tractor");
        actor->SetBool("isCharacter", i % 3 == 0);
        actor->SetBool("isVehicle", i % 3 != 0);
        actor->SetLong("createdAt", 638400000000000000LL + i);
        actor->SetInt("sortingOrder", i % 40);
        actor->SetFloat("scale", 1.0f + static_cast<float>(i % 7) * 0.1f);
        auto placement = actor->GetChunk("area:farm_day");
        placement->GetChunk("position")->SetFloat("x", static_cast<float>(i) * 0.25f);
        placement->GetChunk("position")->SetFloat("y", 3.5f);
        placement->GetChunk("rotation")->SetFloat("z", static_cast<float>(i % 360));
        actor->GetChunk("state:Idle")->SetFloat("elapsed", 0.5f);
    }
    return slot;
}

constexpr int kActors = 4000;

void BM_StorageSave(benchmark::State& state) {
    auto slot = BuildSlot(kActors);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> image = slot->Save();
        bytes = image.size();
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["image_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StorageSave)->Unit(benchmark::kMillisecond);

void BM_StorageLoad(benchmark::State& state) {
    const std::vector<std::uint8_t> image = BuildSlot(kActors)->Save();
    // Into an empty slot, as at start-up; freeing the tree is not part of the load.
    for (auto _ : state) {
        state.PauseTiming();
        auto slot = std::make_shared<StorageContainer>();
        state.ResumeTiming();
        slot->Load(image);
        benchmark::DoNotOptimize(slot->ChunkCount());
        state.PauseTiming();
        slot.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_StorageLoad)->Unit(benchmark::kMillisecond);

// The floor both are measured against: copying the same bytes.
void BM_StorageImageMemcpy(benchmark::State& state) {
    const std::vector<std::uint8_t> image = BuildSlot(kActors)->Save();
    std::vector<std::uint8_t> copy(image.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_StorageImageMemcpy)->Unit(benchmark::kMicrosecond);

void BM_StorageGetChunkById(benchmark::State& state) {
    auto parent = std::make_shared<StorageChunk>(std::weak_ptr<StorageContainer>(), "area:farm_day");
    std::vector<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        ids.push_back("actor-" + std::to_string(100000 + i));
        parent->GetChunk(ids.back());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parent->GetChunk(ids[next]).get());
        next = (next + 7) % ids.size();
    }
}
BENCHMARK(BM_StorageGetChunkById);

} // namespace
