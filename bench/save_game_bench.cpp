#include "engine/core/log.h"
#include "flow/save/storage_container.h"
#include "tests/support/play_area_world.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorKind;
using Farmyard::Testing::PlayAreaWorld;

constexpr int kAreaActors = 300;

// A unit play area (templates of its own, not the shipped farm) a child has played on: its
// animals placed by the scene and others made at run time, some of them eating, the current
// game mode counting what was stored.
struct UnitArea {
    LogCapture quiet;
    Runtime runtime;
    ActorKind cows = ActorKind::Make("Cow", "actors/cow");
    ActorKind hens = ActorKind::Make("Hen", "actors/hen");
    PlayAreaWorld world = PlayAreaWorld::Build();

    UnitArea() {
        for (const char* id : {"egg", "milk", "carrot", "wool"}) world.modes.Count(id, 1, 0, 99);
        MenuGameMode* mode = world.modes.MakeMode();
        mode->_collection = world.gameModes;
        world.gameModes->Add(mode);
        mode->Initialize("");
        for (int i = 0; i < kAreaActors; ++i) {
            const ActorKind& kind = i % 3 == 0 ? hens : cows;
            const std::string id = (i % 2 == 0 ? "so:farm.animal-" : "animal-") + std::to_string(100000 + i);
            Vector3 place(static_cast<float>(i) * 0.25f, static_cast<float>(i % 7) * 0.5f, 0);
            world.area->AddActor(kind.Spawn(id, place));
        }
        runtime.Step();
        int i = 0;
        for (const auto& actor : world.area->Actors())
            if (i++ % 2 == 0) actor->ChangeState("eating");
    }

    // Steps whole frames until the promise has settled; the frames it took.
    int Settle(const Promise<void>& promise) {
        int frames = 0;
        for (; promise.IsPending(); ++frames) runtime.Step();
        return frames;
    }
};

// The save routine as leaving the farm runs it: the game mode and every actor into the active
// slot's container, under the saving tag, then the slot file written to disk.
void BM_SaveGameOverUnitArea(benchmark::State& state) {
    UnitArea farm;
    int frames = 0;
    for (auto _ : state) {
        Promise<void> saved = farm.world.saver->Save();
        frames = farm.Settle(saved);
        if (!saved.IsResolved()) state.SkipWithError("the save was rejected");
    }
    state.counters["frames"] = frames;
    state.counters["actors"] = kAreaActors;
    state.counters["bytes"] = static_cast<double>(farm.world.Storage().Save().size());
}
BENCHMARK(BM_SaveGameOverUnitArea)->Unit(benchmark::kMillisecond);

// The floor: the same container turned into its slot-file image, with no routine, no frame and
// no file.
void BM_SlotImageEncodeAlone(benchmark::State& state) {
    UnitArea farm;
    farm.Settle(farm.world.saver->Save());
    StorageContainer& storage = farm.world.Storage();
    for (auto _ : state) {
        std::vector<std::uint8_t> image = storage.Save();
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["bytes"] = static_cast<double>(storage.Save().size());
}
BENCHMARK(BM_SlotImageEncodeAlone)->Unit(benchmark::kMillisecond);

// What the same frames cost the farm without a save, to read the save's own share.
void BM_UnitAreaFramesWithoutSave(benchmark::State& state) {
    UnitArea farm;
    const int frames = farm.Settle(farm.world.saver->Save());
    for (auto _ : state) farm.runtime.StepFrames(frames);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_UnitAreaFramesWithoutSave)->Unit(benchmark::kMillisecond);

} // namespace
