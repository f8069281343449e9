/*
 * Times saving and loading an area of 500 actors, and finding one actor by id among 1000. Farm
 * fills the area; SaveAll starts one promise per actor, and Settle steps the runtime until none is
 * pending. The direct save writes its keys without stepping a frame, so the gap between the two
 * save timings shows what the routine costs. The id lookup is set beside a plain hash map in the
 * same way.
 */
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "flow/save/storage_container.h"
#include "tests/support/actor_world.h"

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorKind;
using Farmyard::Testing::ActorWorld;

constexpr int kAreaActors = 500;
constexpr int kRegistryActors = 1000;

// A play area's animals: cows and hens spread along the farm, some of them eating.
struct Farm {
    // Members are built in this order and destroyed in reverse, so the log capture and the runtime
    // are there for the whole life of the kinds and the world.
    LogCapture quiet;
    Runtime runtime;
    ActorKind cows = ActorKind::Make("Cow", "actors/cow");
    ActorKind hens = ActorKind::Make("Hen", "actors/hen");
    ActorWorld world = ActorWorld::Build();

    Farm() { Scenes::Register({"Farm", -1, [](Scene) {}}); }

    void Populate(int count) {
        for (int i = 0; i < count; ++i) {
            // Every third actor is a hen: 500 actors make 167 hens and 333 cows.
            const ActorKind& kind = i % 3 == 0 ? hens : cows;
            // Actors stand 0.25 apart in x while y cycles through seven rows from 0 to 3: actor 8
            // lands at (2, 0.5).
            Vector3 place(static_cast<float>(i) * 0.25f, static_cast<float>(i % 7) * 0.5f, 0);
            world.area->AddActor(kind.Spawn("actor-" + std::to_string(100000 + i), place));
        }
        runtime.Step();
        // Every second actor, starting with the first, is sent to eating, so the saves meet a mix
        // of states.
        int i = 0;
        for (const auto& actor : world.area->Actors())
            if (i++ % 2 == 0) actor->ChangeState("eating");
    }

    // Steps whole frames until every promise has settled; the frames it took.
    template <typename T> int Settle(const std::vector<Promise<T>>& promises) {
        int frames = 0;
        auto pending = [&] {
            for (const auto& p : promises)
                if (p.IsPending()) return true;
            return false;
        };
        // Gives 0 when the list is empty or already settled. There is no frame limit, so every
        // promise passed in has to settle in the end.
        while (pending()) {
            runtime.Step();
            ++frames;
        }
        return frames;
    }

    // Only starts the saves: Settle has to run before the container is read or goes out of scope.
    std::vector<Promise<void>> SaveAll(StorageContainer& storage) {
        std::vector<Promise<void>> saves;
        saves.reserve(kAreaActors);
        for (const auto& actor : world.area->Actors())
            saves.push_back(world.area->SaveActor(actor->GetStorageChunk(storage), actor.Get()));
        return saves;
    }
};

// Every actor of the area saved into its own chunk through the save routine, frames included.
void BM_AreaSaveThroughRoutines(benchmark::State& state) {
    Farm farm;
    farm.Populate(kAreaActors);
    int frames = 0;
    for (auto _ : state) {
        // A new container each time, so that no iteration finds chunks left by the one before.
        StorageContainer storage;
        frames = farm.Settle(farm.SaveAll(storage));
        benchmark::DoNotOptimize(storage.ChunkCount());
    }
    state.counters["frames"] = frames;
    state.counters["actors"] = kAreaActors;
}
BENCHMARK(BM_AreaSaveThroughRoutines)->Unit(benchmark::kMillisecond);

// The floor: the same keys written straight into the chunks, with no routine and no frame.
void BM_AreaSaveDirect(benchmark::State& state) {
    Farm farm;
    farm.Populate(kAreaActors);
    for (auto _ : state) {
        StorageContainer storage;
        for (const auto& slot : farm.world.area->Actors()) {
            Base2DActor* actor = slot.Get();
            auto chunk = actor->GetStorageChunk(storage);
            chunk->SetString("id", actor->ID());
            chunk->SetString("factory_key", actor->Template()->addressableLocation);
            const Vector3 p = actor->GetTransform()->Position();
            const Quaternion r = actor->GetTransform()->Rotation();
            auto position = chunk->GetChunk("position");
            position->SetFloat("x", p.x);
            position->SetFloat("y", p.y);
            position->SetFloat("z", p.z);
            auto rotation = chunk->GetChunk("rotation");
            rotation->SetFloat("w", r.w);
            rotation->SetFloat("x", r.x);
            rotation->SetFloat("y", r.y);
            rotation->SetFloat("z", r.z);
            chunk->SetString("current_state", actor->StateMachine()->CurrentState()->ID());
            // Within this loop the name state means an actor's state and hides the benchmark's.
            // Each state, and the blackboard after it, must implement IStorageObject, because the
            // cast's result is used directly.
            for (const auto& state : actor->StateMachine()->States())
                dynamic_cast<IStorageObject*>(state.Get())
                    ->Save(chunk->GetChunk("state:" + state->ID()), farm.world.area, {});
            dynamic_cast<IStorageObject*>(actor->StateMachine()->Blackboard())
                ->Save(chunk->GetChunk("__blackboard"), farm.world.area, {});
        }
        benchmark::DoNotOptimize(storage.ChunkCount());
    }
}
BENCHMARK(BM_AreaSaveDirect)->Unit(benchmark::kMillisecond);

// The saved area restored into a fresh scene: every actor made again from its factory key.
void BM_AreaLoadIntoFreshScene(benchmark::State& state) {
    Farm farm;
    farm.Populate(kAreaActors);
    auto storage = std::make_shared<StorageContainer>();
    std::vector<std::string> ids;
    // The ids are copied out so the loop can still ask for each chunk after the scene has been
    // changed.
    for (const auto& actor : farm.world.area->Actors()) ids.push_back(actor->ID());
    farm.Settle(farm.SaveAll(*storage));
    int frames = 0;
    for (auto _ : state) {
        // The scene change, its frame and the new empty world are kept off the clock; what is
        // timed is starting the loads, stepping until they settle and adding the actors.
        state.PauseTiming();
        Scenes::Load("Farm");
        farm.runtime.Step();
        ActorWorld fresh = ActorWorld::Build();
        state.ResumeTiming();
        std::vector<Promise<Base2DActor*>> loads;
        loads.reserve(ids.size());
        for (const std::string& id : ids) {
            loads.push_back(fresh.area->LoadActor(storage->GetChunk("actor:" + id), false));
            Weak<Area> area = fresh.area;
            // The area is held weakly, so a callback that comes after it is gone, or for a load
            // that made no actor, does nothing.
            loads.back().Then([area](Base2DActor* made) {
                if (area && made) area->AddActor(made);
            });
        }
        frames = farm.Settle(loads);
        benchmark::DoNotOptimize(fresh.area->Actors().size());
    }
    state.counters["frames"] = frames;
    state.counters["actors"] = kAreaActors;
}
BENCHMARK(BM_AreaLoadIntoFreshScene)->Unit(benchmark::kMillisecond);

// FindActor by id among 1000 registered actors, each id asked in turn (cached after its first).
void BM_FindActorById(benchmark::State& state) {
    LogCapture quiet;
    Runtime runtime;
    ActorWorld world = ActorWorld::Build();
    auto* kind = Assets::Create<ActorTemplate>("Cow");
    std::vector<std::string> ids;
    for (int i = 0; i < kRegistryActors; ++i) {
        ids.push_back("so:cow-" + std::to_string(i));
        world.area->AddActor(Farmyard::Testing::MakeActor(kind, ids.back(), i % 5));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.area->FindActor(ids[next]));
        // Wraps from 999 back to 0, so the first 1000 iterations ask for each id once and later
        // ones repeat them.
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_FindActorById);

// The floor: the same ids in a plain hash map of pointers.
void BM_PlainMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, const void*> map;
    std::vector<std::string> ids;
    for (int i = 0; i < kRegistryActors; ++i) {
        ids.push_back("so:cow-" + std::to_string(i));
        // The pointers are only values to hand back. The vector may move its strings as it grows,
        // so they must not be followed.
        map.emplace(ids.back(), &ids.back());
    }
    std::size_t next = 0;
    for (auto _ : state) {
        // Every id asked for was put in the map above, so find has an entry to dereference.
        benchmark::DoNotOptimize(map.find(ids[next])->second);
        next = next + 1 == ids.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_PlainMapLookup);

} // namespace
