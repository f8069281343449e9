#include "flow/save/storage_container.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Veltra::StorageChunk;
using Veltra::StorageContainer;

// A full play area's slot: the game mode's counts, the area's actor list, and per actor a chunk
// of 10 to 20 mixed values with its placement sub-chunks. About 1.2 MB.
constexpr int kActors = 2700;

void AddActorValues(StorageChunk& actor, int i) {
    // The keys an actor's components save, in the order they save them; each actor has a prefix.
    actor.SetString("template", i % 3 == 0 ? "Characters/Hen" : "Vehicles/Tractor");
    actor.SetBool("isCharacter", i % 3 == 0);
    actor.SetBool("isVehicle", i % 3 != 0);
    actor.SetLong("createdAt", 638400000000000000LL + i);
    actor.SetInt("sortingOrder", i % 40);
    actor.SetFloat("scale", 1.0f + static_cast<float>(i % 7) * 0.1f);
    actor.SetBool("facingRight", i % 2 == 0);
    actor.SetInt("variant", i % 5);
    actor.SetString("colour", "#a0522d");
    actor.SetFloat("hunger", static_cast<float>(i % 100) * 0.01f);
    const int extra = i % 11;
    if (extra > 0) actor.SetFloat("happiness", 0.75f);
    if (extra > 1) actor.SetString("heldBy", "");
    if (extra > 2) actor.SetLong("lastFedAt", 638400000000001234LL + i);
    if (extra > 3) actor.SetInt("age", i % 300);
    if (extra > 4) actor.SetString("mood", "content");
    if (extra > 5) actor.SetFloat("speed", 2.5f);
    if (extra > 6) actor.SetFloat("growth", static_cast<float>(i % 10) * 0.1f);
    if (extra > 7) actor.SetFloat("water", 0.4f);
    if (extra > 8) actor.SetString("displayName", "Henrietta the Brave");
    if (extra > 9) actor.SetBool("sleeping", false);
}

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
        AddActorValues(*actor, i);
        auto placement = actor->GetChunk("area:farm_day");
        placement->GetChunk("position")->SetFloat("x", static_cast<float>(i) * 0.25f);
        placement->GetChunk("position")->SetFloat("y", 3.5f);
        placement->GetChunk("rotation")->SetFloat("z", static_cast<float>(i % 360));
        actor->GetChunk("state:Idle")->SetFloat("elapsed", 0.5f);
    }
    return slot;
}

void MeasureSaves(benchmark::State& state, StorageContainer& slot) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::vector<std::uint8_t> image = slot.Save();
        bytes = image.size();
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["image_bytes"] = static_cast<double>(bytes);
}

// The slot as play built it up, value by value: its chunks are spread through memory.
void BM_StorageSave(benchmark::State& state) { MeasureSaves(state, *BuildSlot(kActors)); }
BENCHMARK(BM_StorageSave)->Unit(benchmark::kMillisecond);

// The same slot as the game mostly has it when it saves: read at start-up, then played (every
// actor has moved). Its chunks lie together in memory, as a load builds them.
void BM_StorageSaveAfterLoad(benchmark::State& state) {
    auto slot = std::make_shared<StorageContainer>();
    slot->Load(BuildSlot(kActors)->Save());
    for (int i = 0; i < kActors; ++i)
        slot->GetChunk("actor:actor-" + std::to_string(100000 + i))
            ->GetChunk("area:farm_day")
            ->GetChunk("position")
            ->SetFloat("x", static_cast<float>(i) * 0.5f);
    MeasureSaves(state, *slot);
}
BENCHMARK(BM_StorageSaveAfterLoad)->Unit(benchmark::kMillisecond);

// Each load replaces the tree the one before built, so freeing a tree is part of every load.
void BM_StorageLoad(benchmark::State& state) {
    const std::vector<std::uint8_t> image = BuildSlot(kActors)->Save();
    auto slot = std::make_shared<StorageContainer>();
    slot->Load(image);
    for (auto _ : state) {
        slot->Load(image);
        benchmark::DoNotOptimize(slot->ChunkCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_StorageLoad)->Unit(benchmark::kMillisecond);

// The floors both are measured against: copying the same bytes at once, and appending them to
// a buffer one at a time as a byte-wise writer would.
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

void BM_StorageImageAppendLoop(benchmark::State& state) {
    const std::vector<std::uint8_t> image = BuildSlot(kActors)->Save();
    for (auto _ : state) {
        std::vector<std::uint8_t> copy;
        for (const std::uint8_t byte : image) copy.push_back(byte);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_StorageImageAppendLoop)->Unit(benchmark::kMicrosecond);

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
