/*
 * Checks how actors are written to storage chunks and brought back, with their place, current
 * state, state data and blackboard. Saving and loading run as routines that return promises, so a
 * test starts them, steps the runtime until the promises settle, and only then inspects the
 * actors, the chunks and the log. A load uses the actor in the area if its id is found there, and
 * otherwise makes one from the chunk's "factory_key". Helper states and blackboards hold their
 * promises open so that progress, order and interruption can be observed.
 */
#include "flow/save/storage_chunk_helper.h"

#include "actors/drag/hoistel.h"
#include "actors/drag/hoistel_config.h"
#include "core/state_machines/state.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "flow/save/storage_container.h"
#include "tests/support/actor_world.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using namespace Veltra;
using Farmyard::Testing::ActorKind;
using Farmyard::Testing::ActorWorld;
using Farmyard::Testing::EatingState;
using Farmyard::Testing::HungerBlackboard;
using Farmyard::Testing::StepUntil;

// Searches the actor's own state machine by type, not by id, and returns null when no state
// matches. The tests use the result without a null check, so their actor kinds need such a state.
EatingState* Eating(Actor* actor) {
    for (const auto& state : actor->StateMachine()->States())
        if (auto* eating = dynamic_cast<EatingState*>(state.Get())) return eating;
    return nullptr;
}

HungerBlackboard* Hunger(Actor* actor) { return dynamic_cast<HungerBlackboard*>(actor->StateMachine()->Blackboard()); }

// A rejected promise counts as settled, so a caller that needs success has to check for it
// separately. An empty list is settled at once.
template <typename T> bool AllSettled(const std::vector<Promise<T>>& promises) {
    for (const auto& p : promises)
        if (p.IsPending()) return false;
    return true;
}

// The runtime comes first because the kinds and the world below are created inside it. The storage
// starts empty, and tests name an actor's chunk "actor:" followed by its id.
class StorageChunkHelperTest : public ::testing::Test {
protected:
    Runtime runtime;
    LogCapture log;
    ActorKind cows = ActorKind::Make("Cow", "actors/cow");
    ActorKind hens = ActorKind::Make("Hen", "actors/hen");
    ActorWorld world = ActorWorld::Build();
    std::shared_ptr<StorageContainer> storage = std::make_shared<StorageContainer>();

    // Loads of `count` calves the factory makes, "calf0" on, each at `place(i)`.
    std::vector<Promise<Base2DActor*>> LoadCalves(int count, const std::function<Vector2(int)>& place) {
        std::vector<Promise<Base2DActor*>> loads;
        for (int i = 0; i < count; ++i) {
            const std::string id = "calf" + std::to_string(i);
            auto chunk = storage->GetChunk("actor:" + id);
            chunk->SetString("id", id);
            chunk->SetString("factory_key", "actors/cow");
            auto position = chunk->GetChunk("position");
            position->SetFloat("x", place(i).x);
            position->SetFloat("y", place(i).y);
            // The load has only been requested at this point; the calf appears during later steps,
            // once its share of the work comes up.
            loads.push_back(world.area->LoadActor(chunk, false));
        }
        return loads;
    }
};

TEST_F(StorageChunkHelperTest, AreaSavedAndLoadedIntoAFreshSceneRestoresEveryActor) {
    // One row is both the input for the save and the expectation after the load, so the two cannot
    // drift apart.
    struct Saved {
        std::string id;
        const ActorKind* kind;
        Vector3 position;
        float turn;
        std::string state;
        int meals;
        float hunger;
    };
    const std::vector<Saved> actors = {
        {"so:cow", &cows, {1, 2, 0}, 30, "eating", 3, 0.5f},
        {"cow-2", &cows, {-4, 0, 1}, 0, "idle", 0, 0.0f},
        {"hen-1", &hens, {7.5f, -1, 0}, 90, "eating", 1, 2.25f},
    };
    for (const Saved& s : actors) {
        Base2DActor* actor = s.kind->Spawn(s.id, s.position);
        actor->GetTransform()->SetRotation(Quaternion::Euler(0, 0, s.turn));
        world.area->AddActor(actor);
    }
    runtime.Step(); // every actor enters its default state
    // These values are set after the step, because entering the default state first would
    // otherwise come later and replace the chosen state.
    for (const Saved& s : actors) {
        Base2DActor* actor = world.area->FindActor(s.id);
        actor->ChangeState(s.state);
        Eating(actor)->meals = s.meals;
        Hunger(actor)->hunger = s.hunger;
    }

    std::vector<Promise<void>> saves;
    for (const auto& actor : world.area->Actors())
        saves.push_back(world.area->SaveActor(actor->GetStorageChunk(*storage), actor.Get()));
    // The saves run side by side, one promise for each actor, and the storage is complete only
    // when all have settled.
    ASSERT_TRUE(StepUntil(runtime, [&] { return AllSettled(saves); }));
    for (const auto& save : saves) EXPECT_TRUE(save.IsResolved());

    // The id itself contains a colon. It is kept whole after the prefix, giving "actor:so:cow",
    // and the id is read from the chunk's own value.
    auto cowChunk = storage->GetChunk("actor:so:cow");
    EXPECT_EQ(cowChunk->GetString("id"), "so:cow");
    EXPECT_EQ(cowChunk->GetString("factory_key"), "actors/cow");
    EXPECT_EQ(cowChunk->GetChunk("position")->GetFloat("y"), 2.0f);
    EXPECT_EQ(cowChunk->GetString("current_state"), "eating");
    EXPECT_EQ(cowChunk->GetChunk("state:eating")->GetInt("meals"), 3);
    EXPECT_TRUE(cowChunk->HasChunk("state:idle")); // a plain state keeps an empty chunk
    EXPECT_EQ(cowChunk->GetChunk("state:idle")->Values().size(), 0u);
    EXPECT_EQ(cowChunk->GetChunk("__blackboard")->GetFloat("hunger"), 0.5f);

    // Through the slot image, into a fresh scene: every actor must be made again from its key.
    auto reread = std::make_shared<StorageContainer>();
    reread->Load(storage->Save());
    // Weak references show below that the old area and cow are really gone. If they survived, a
    // load could find the old actors and never use the factory.
    Weak<Area> oldArea = world.area;
    Weak<Base2DActor> oldCow = world.area->FindActor("so:cow");
    Scenes::Register({"Meadow", -1, [](Scene) {}});
    Scenes::Load("Meadow");
    runtime.Step();
    ASSERT_FALSE(oldArea);
    ASSERT_FALSE(oldCow);
    ActorWorld fresh = ActorWorld::Build();
    std::vector<Promise<Base2DActor*>> loads;
    for (const Saved& s : actors) {
        loads.push_back(fresh.area->LoadActor(reread->GetChunk("actor:" + s.id), false));
        Weak<Area> area = fresh.area;
        // The test adds the finished actor to the area itself. The weak reference guards against
        // an area destroyed before the promise settles, and `made` is null when a load produced no
        // actor.
        loads.back().Then([area](Base2DActor* made) {
            if (area && made) area->AddActor(made);
        });
    }
    ASSERT_TRUE(StepUntil(runtime, [&] { return AllSettled(loads); }));

    for (const Saved& s : actors) {
        SCOPED_TRACE(s.id);
        Base2DActor* actor = fresh.area->FindActor(s.id);
        ASSERT_NE(actor, nullptr);
        EXPECT_EQ(actor->Template(), s.kind->kind);
        // The restored actor hangs under the area's transform, yet the position compared next has
        // to equal the one it was spawned with.
        EXPECT_EQ(actor->GetTransform()->Parent(), fresh.area->GetTransform());
        EXPECT_EQ(actor->GetTransform()->Position(), s.position);
        EXPECT_EQ(actor->GetTransform()->Rotation(), Quaternion::Euler(0, 0, s.turn));
        EXPECT_EQ(actor->StateMachine()->CurrentState()->ID(), s.state);
        EXPECT_EQ(Eating(actor)->meals, s.meals);
        EXPECT_EQ(Hunger(actor)->hunger, s.hunger);
    }
    runtime.StepFrames(2); // the id survives the new actors' start
    EXPECT_NE(fresh.area->FindActor("hen-1", true), nullptr);
    // Covers the whole round trip, save and load alike, so an error that did not change a compared
    // value still fails the test.
    for (const auto& entry : log.Entries()) EXPECT_NE(entry.level, LogLevel::Error) << entry.message;
}

// A state whose save the test settles, reporting progress on the way.
class HeldState : public AssetType<HeldState, ActorState> {
public:
    std::optional<Promise<void>> pending;
    Promise<void> Save(std::shared_ptr<StorageChunk>, Component*, Quillfen::OvistatContext) override {
        // A fresh promise is made for each save. The routine waits on the returned copy while the
        // test settles it through `pending`, whose having a value also shows that this save has
        // begun.
        pending.emplace();
        return *pending;
    }
};

class HeldBlackboard : public AssetType<HeldBlackboard, StorageObjectBlackboard> {
public:
    std::optional<Promise<void>> pending;
    Promise<void> Save(std::shared_ptr<StorageChunk>, Component*, Quillfen::OvistatContext) override {
        pending.emplace();
        return *pending;
    }
    // Loading settles immediately, so only saves are held back.
    Promise<void> Load(std::shared_ptr<StorageChunk>, Component*, Quillfen::OvistatContext) override {
        return Farmyard::Testing::Resolved();
    }
};

TEST_F(StorageChunkHelperTest, SaveProgressFollowsEachStorableStateThenTheBlackboard) {
    // Three states of which two are storable, and a storable blackboard.
    auto* plain = Assets::Create<StateMachines::State>("plain");
    plain->SetID("plain");
    auto* first = Assets::Create<HeldState>("first");
    first->SetID("first");
    auto* second = Assets::Create<HeldState>("second");
    second->SetID("second");
    auto* machine = Assets::Create<ActorStateMachine>("Machine");
    machine->SetDefaultStates({plain, first, second});
    machine->SetBlackboard(Assets::Create<HeldBlackboard>("board"));
    cows.kind->stateMachine = machine;
    Base2DActor* cow = cows.Spawn("cow");
    auto* live = cow->StateMachine();
    // Indexes follow SetDefaultStates: 0 is the plain state, 1 and 2 the held ones. The lookup
    // goes through the spawned actor's machine, since that is where the save runs; index 0 would
    // give null.
    auto held = [&](int index) { return dynamic_cast<HeldState*>(live->States()[index].Get()); };
    auto* board = dynamic_cast<HeldBlackboard*>(live->Blackboard());

    Promise<void> saved = world.area->SaveActor(storage->GetChunk("actor:cow"), cow);
    std::vector<float> reports;
    // Listening starts before any step is settled, so the first report cannot be missed.
    saved.Progress([&](float p) { reports.push_back(p); });
    auto settle = [&](std::optional<Promise<void>>& step) {
        // Waiting for the save to begin also checks the order: the routine is held at one step
        // until the test resolves it, so a different order would leave this wait unmet.
        ASSERT_TRUE(StepUntil(runtime, [&] { return step.has_value(); }));
        // Reports of 0.5 and 1 become 0.15 and 0.3 for the first state, 0.3 and 0.6 for the
        // second, then 0.95 and 1 for the blackboard. The overall value therefore never falls.
        step->ReportProgress(0.5f);
        step->ReportProgress(1.0f);
        step->Resolve();
    };
    settle(held(1)->pending);
    settle(held(2)->pending);
    settle(board->pending);
    ASSERT_TRUE(StepUntil(runtime, [&] { return !saved.IsPending(); }));

    // 0.5 of the second state gives 0.3 again, which is not repeated; the final 1 neither.
    const std::vector<float> expected = {0.15f, 0.3f, 0.6f, 0.95f, 1.0f};
    ASSERT_EQ(reports.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(reports[i], expected[i]) << i;
}

TEST_F(StorageChunkHelperTest, LoadThatFindsOrMakesNoActorResolvesWithNone) {
    Farmyard::Testing::TempFolder folder("actor_keys");
    const std::string existingFile = folder.PathOf("cow.tmpl");
    std::ofstream(existingFile) << "not an asset";
    // A template that can be loaded by its key but has no actor component, so creation gets as far
    // as an object and still has to fail.
    ObjectTemplate* bare = ObjectTemplate::Create("Bare", [](GameObject&) {});
    Addressables::RegisterAsset("props/bare", bare);

    // Each row spoils one thing and leaves the rest usable, so the logged error can be tied to
    // that cause.
    struct Case {
        const char* name;
        std::string id;
        std::string factoryKey; // none when empty
        bool withFactory;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no id", "", "actors/cow", true, "[StorageChunkHelper] Failed to find actor unique id  in storage"},
        {"no factory", "cow", "actors/cow", false,
         "[StorageChunkHelper] You must provide a BaseActorFactory to create Actors not present in the scene"},
        {"no key", "cow", "", true, "[StorageChunkHelper] Factory key for dynamic actor not found in chunk actor:no key"},
        {"a path", "cow", existingFile, true, "[StorageChunkHelper] Failed to create an actor with idStr cow"},
        {"a parent path", "cow", "../actors/cow", true, "[StorageChunkHelper] Failed to create an actor with idStr cow"},
        {"no actor in it", "cow", "props/bare", true, "[StorageChunkHelper] Failed to create an actor with idStr cow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three rows expect the same message, so each one has to log it anew.
        log.Clear();
        // The case name becomes part of the chunk id, which is why the "no key" row expects
        // "actor:no key" in its message.
        auto chunk = storage->GetChunk(std::string("actor:") + c.name);
        if (!c.id.empty()) chunk->SetString("id", c.id);
        if (!c.factoryKey.empty()) chunk->SetString("factory_key", c.factoryKey);
        Promise<Base2DActor*> loaded;
        // The routine is started directly and not through LoadActor, so that the factory can be
        // left out. It settles the promise handed to it.
        StartRoutine(world.area, StorageChunkHelper::LoadActorRoutine(world.area, chunk, false, loaded, world.area,
                                                                      c.withFactory ? world.factory : nullptr,
                                                                      nullptr));
        ASSERT_TRUE(StepUntil(runtime, [&] { return !loaded.IsPending(); }));
        // Finding no actor is not a rejection: the promise resolves with null, and callers have to
        // test the value.
        EXPECT_TRUE(loaded.IsResolved());
        EXPECT_EQ(loaded.Value(), nullptr);
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
    }
    // After all rows the scene holds no actor, so a failed creation leaves no half-made one
    // behind.
    EXPECT_EQ(FindObjectOfType<Base2DActor>(), nullptr);
}

TEST_F(StorageChunkHelperTest, ActorInTheAreaIsRestoredWithoutAFactory) {
    Base2DActor* cow = cows.Spawn("so:cow", {5, 5, 0});
    world.area->AddActor(cow);
    auto chunk = storage->GetChunk("actor:so:cow");
    chunk->SetString("id", "so:cow");
    // Only x is written. The cow stands at (5, 5, 0), so a y left at 5 would show that the missing
    // value had been skipped instead of read as 0.
    chunk->GetChunk("position")->SetFloat("x", -3);
    chunk->SetString("current_state", "eating");

    Promise<Base2DActor*> loaded;
    StartRoutine(world.area,
                 StorageChunkHelper::LoadActorRoutine(world.area, chunk, true, loaded, world.area, nullptr, nullptr));
    ASSERT_TRUE(StepUntil(runtime, [&] { return !loaded.IsPending(); }));
    EXPECT_EQ(loaded.Value(), cow);
    EXPECT_EQ(cow->GetTransform()->Position(), Vector3(-3, 0, 0)); // missing values read as 0
    EXPECT_EQ(cow->StateMachine()->CurrentState()->ID(), "eating");
    // A storable state without a chunk in the save loads from a new empty one.
    EXPECT_TRUE(chunk->HasChunk("state:eating"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A place of the wrong kind is not taken for restored: the promise is rejected with the logged
// error, the actor stays where it was, and one made for the chunk is registered all the same.
TEST_F(StorageChunkHelperTest, APlaceThatCannotBeReadRejectsTheRestore) {
    Base2DActor* cow = cows.Spawn("so:cow", {5, 5, 0});
    world.area->AddActor(cow);
    // The first id is already in the area, while the second has to be made from its key, so both
    // ways of getting an actor meet the same bad chunk.
    for (const char* id : {"so:cow", "calf"}) {
        SCOPED_TRACE(id);
        auto chunk = storage->GetChunk(std::string("actor:") + id);
        chunk->SetString("id", id);
        chunk->SetString("factory_key", "actors/cow");
        chunk->GetChunk("position")->SetFloat("x", -3);
        // y is stored as an int where a float is expected. x is readable, but it must not be
        // applied alone: neither actor may end up at x -3.
        chunk->GetChunk("position")->SetInt("y", 2);
        Promise<Base2DActor*> loaded = world.area->LoadActor(chunk, false);
        ASSERT_TRUE(StepUntil(runtime, [&] { return !loaded.IsPending(); }));
        ASSERT_TRUE(loaded.IsRejected());
        EXPECT_TRUE(log.Contains("[StorageChunkHelper] could not read the place of actor:" + std::string(id), LogLevel::Error));
        Base2DActor* restored = world.area->FindActor(id);
        ASSERT_NE(restored, nullptr);
        EXPECT_NE(restored->GetTransform()->Position().x, -3);
    }
    EXPECT_EQ(cow->GetTransform()->Position(), Vector3(5, 5, 0));
}

// Actors made for chunks start at their saved places, while their restores wait for the rest
// to be made: made all at one spot, each body would overlap every other until then. A place
// outside the world starts at the origin, where the restore then leaves it.
TEST_F(StorageChunkHelperTest, ActorsMadeForChunksStartAtTheirSavedPlaces) {
    constexpr int kCount = 120; // more than one frame makes
    const std::vector<Promise<Base2DActor*>> loads = LoadCalves(kCount, [](int i) {
        // Calf 0 gets a place far outside the world; calves 1 to 119 get their own number as x,
        // with y 2.
        return Vector2(i == 0 ? 1e9f : static_cast<float>(i), 2);
    });
    // Stops at the first frame that shows any actor. The check after it that fewer than 120 exist
    // proves that the batch is still in progress, so these are starting places and not restored
    // ones.
    ASSERT_TRUE(StepUntil(runtime, [] { return !FindObjectsOfType<Base2DActor>().empty(); }));
    const std::vector<Base2DActor*> made = FindObjectsOfType<Base2DActor>();
    ASSERT_LT(made.size(), static_cast<std::size_t>(kCount));
    std::set<std::pair<float, float>> places;
    for (const Base2DActor* actor : made) {
        const Vector3 at = actor->GetTransform()->Position();
        EXPECT_TRUE(at == Vector3(0, 0, 0) || (at.y == 2 && at.x >= 1 && at.x < kCount)) << at.x << ", " << at.y;
        places.emplace(at.x, at.y);
    }
    // The set drops duplicates, so equal sizes mean that no two actors share a spot. That also
    // limits the origin to a single actor.
    EXPECT_EQ(places.size(), made.size());
    ASSERT_TRUE(StepUntil(runtime, [&] { return AllSettled(loads); }));
    EXPECT_EQ(world.area->FindActor("calf0")->GetTransform()->Position(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(world.area->FindActor("calf7")->GetTransform()->Position().x, 7);
}

// An area's own share comes in one frame; the frames right after it, costlier as the crowd
// grows, take a smaller one each, until all are there.
TEST_F(StorageChunkHelperTest, ARestoreTakesItsFirstShareInOneFrameAndSmallerOnesAfter) {
    constexpr int kCount = 200;
    const std::vector<Promise<Base2DActor*>> loads =
        LoadCalves(kCount, [](int i) { return Vector2(static_cast<float>(i), 0); });
    std::vector<std::size_t> made;
    // The frame limit turns a load that never finishes into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 30 && !AllSettled(loads); ++frame) {
        runtime.Step(1.0f / 60.0f);
        const std::size_t now = FindObjectsOfType<Base2DActor>().size();
        // Records a total only when it changes, so frames before the first share, or without
        // progress, leave no entry. The expected totals mean 100 actors at first, then 40, 40 and
        // the remaining 20.
        if (now > 0 && (made.empty() || now != made.back())) made.push_back(now);
    }
    EXPECT_TRUE(AllSettled(loads));
    EXPECT_EQ(made, (std::vector<std::size_t>{100, 140, 180, 200}));
}

TEST_F(StorageChunkHelperTest, ActorWithoutIdIsNotSaved) {
    Base2DActor* nameless = Farmyard::Testing::MakeActor(cows.kind, "nameless");
    // Removed at once and not at the end of a frame, so the component is already missing when the
    // save starts.
    Object::DestroyImmediate(nameless->UniqueID());
    auto chunk = storage->GetChunk("actor:nameless");
    Promise<void> saved = world.area->SaveActor(chunk, nameless);
    ASSERT_TRUE(StepUntil(runtime, [&] { return !saved.IsPending(); }));
    // The missing id is reported in the log, yet the promise resolves, so one such actor does not
    // fail a caller waiting on many saves. The chunk stays empty, with no partial record in it.
    EXPECT_TRUE(saved.IsResolved());
    EXPECT_TRUE(log.Contains("[StorageChunkHelper] Cannot save actor without UniqueID component", LogLevel::Error));
    EXPECT_TRUE(chunk->Values().empty());
    EXPECT_EQ(chunk->ChunkCount(), 0);
}

TEST_F(StorageChunkHelperTest, RoutineWhoseCallerGoesAwayRejectsItsPromise) {
    auto* machine = Assets::Create<ActorStateMachine>("Held");
    // Nothing in this test settles the held state, so the save cannot finish by itself.
    machine->SetDefaultStates({Assets::Create<HeldState>("held")});
    cows.kind->stateMachine = machine;
    Base2DActor* cow = cows.Spawn("cow");
    Promise<void> saved = world.area->SaveActor(storage->GetChunk("actor:cow"), cow);

    auto chunk = storage->GetChunk("actor:calf");
    chunk->SetString("id", "calf");
    chunk->SetString("factory_key", "actors/cow");
    // Ten frames of loading outlast the three stepped below, so the load is still waiting when its
    // area is destroyed.
    Addressables::SetLoadFrames(10);
    Promise<Base2DActor*> loaded = world.area->LoadActor(chunk, false);

    runtime.StepFrames(3);
    ASSERT_TRUE(saved.IsPending());
    ASSERT_TRUE(loaded.IsPending());
    // Both routines run on the area, so destroying its object stops them. Their promises have to
    // be rejected then, or whoever waits on them would wait forever.
    Object::Destroy(world.area->GetGameObject());
    runtime.Step();
    EXPECT_TRUE(saved.IsRejected());
    EXPECT_TRUE(loaded.IsRejected());
    EXPECT_TRUE(log.Contains("[Routine] the routine on 'Area' was stopped before it settled its promise"));
}

TEST_F(StorageChunkHelperTest, ARestoredActorStaysWhereItWasSavedUnderItsDragComponent) {
    using Studio::Brackwell::Hoistel::Data::HoistelConfig;
    // Starts at the origin, away from the saved place (5, 2), so that a return to the old spot
    // would be visible.
    Base2DActor* cow = cows.Spawn("so:cow", {0, 0, 0});
    {
        BuildScope building;
        auto* draggable = cow->GetGameObject()->AddComponent<Base2DActor::Hoistel>();
        draggable->_config = HoistelConfig::Create(static_cast<const HoistelConfig*>(nullptr));
    }
    world.area->AddActor(cow);
    runtime.Step(); // the drag component takes its place from the scene
    auto chunk = storage->GetChunk("actor:so:cow");
    chunk->SetString("id", "so:cow");
    auto position = chunk->GetChunk("position");
    position->SetFloat("x", 5);
    position->SetFloat("y", 2);
    Promise<Base2DActor*> loaded = world.area->LoadActor(chunk, true);
    ASSERT_TRUE(StepUntil(runtime, [&] { return !loaded.IsPending(); }));
    // Gives the drag component 60 frames in which it could pull the cow back to the place it took
    // earlier. Checking right after the load would miss that.
    runtime.StepFrames(60);
    EXPECT_FLOAT_EQ(cow->GetTransform()->Position().x, 5);
    EXPECT_FLOAT_EQ(cow->GetTransform()->Position().y, 2);
}

} // namespace
