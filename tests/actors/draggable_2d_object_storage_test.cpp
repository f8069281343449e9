/*
 * Runs draggable objects through saving and loading against an in-memory storage container, then
 * checks the attacher and the spawner, which put objects in place by other means. Each object has
 * a chunk of its own for state, parent and last area, and inside it a chunk per area for its place
 * and rotation override. Most tests save or write chunks by hand, change the live object, load,
 * and step frames before looking. The change matters: without it a load that did nothing would
 * pass too.
 */
#include "actors/characters/draggable_2d_character.h"
#include "actors/draggable_2d_object.h"
#include "actors/draggable_2d_object_attacher.h"
#include "actors/draggable_2d_object_spawner.h"
#include "actors/states/actor_state_machine.h"
#include "core/id/unique_id.h"
#include "engine/assets/object_template.h"
#include "flow/save/storage_container.h"
#include "tests/actors/actor_2d_world.h"
#include "tests/support/actor_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Engine;
using Farmyard::Testing::Actor2DWorld;
using Farmyard::Testing::EatingState;
using Veltra::Draggable2DObject;
using Veltra::StorageChunk;

// Serves both as the id of the area's root scene and as the key of the area's chunk inside each
// object's chunk, so the two must stay the same.
constexpr const char* kPen = "0d4a6f2c-5b1e-4c3d-9a8f-7e6b5c4d3a21";

class ObjectStorageTest : public Actor2DWorld {
protected:
    ObjectStorageTest() {
        area->_rootScene = AssetReference(kPen, "scenes/pen");
        Ground(-10, 10, -3);
    }

    // Puts the id on the actor before the area gets it. This id is what a saved "parent_draggable"
    // names, for example "so:crate".
    template <typename T = Draggable2DObject>
    T* WithId(T* actor, const std::string& id) {
        actor->GetGameObject()->template AddComponent<Veltra::ID::UniqueID>()->SetID(id);
        area->AddActor(actor);
        return actor;
    }

    // "apple-1" at (-3, -3), of a kind whose machine has a plain idle state and an eating one.
    Draggable2DObject* AppleWithStates() {
        Veltra::ActorTemplate* kind = Kind("apple");
        Farmyard::Testing::GiveIdleAndEatingStates(*kind, "AppleMachine");
        return WithId(Actor("apple", {-3, -3, 0}, {0.5f, 0.5f}, nullptr, kind), "apple-1");
    }

    // Waits only for the promise to leave the pending state, so a rejected one passes here and
    // callers check the outcome themselves. A failed ASSERT leaves just this helper: the test is
    // marked failed, but Save or Load still returns and the test runs on.
    void Settle(Promise<void> promise) {
        ASSERT_TRUE(Farmyard::Testing::StepUntil(runtime, [&] { return !promise.IsPending(); }));
    }
    Promise<void> Save(Draggable2DObject* object) {
        Promise<void> saved = object->Save(object->GetStorageChunk(storage), area, {});
        Settle(saved);
        return saved;
    }
    // Reads the same chunk that Save writes, since both ask the one container for it. Nothing has
    // to be carried from one to the other.
    Promise<void> Load(Draggable2DObject* object) {
        Promise<void> loaded = object->Load(object->GetStorageChunk(storage), area, {});
        Settle(loaded);
        return loaded;
    }
    // GetChunk gives a usable child even before the first save, which is why tests can write into
    // it at once. To ask whether a chunk exists, use HasChunk.
    std::shared_ptr<StorageChunk> InPen(Draggable2DObject* object) {
        return object->GetStorageChunk(storage)->GetChunk(kPen);
    }
    // Writes a place in the form a load reads: a "position" chunk with three floats. Whether the
    // chunk passed in is the object's own or the area's decides which of the two places is set.
    static void WritePosition(StorageChunk& chunk, Vector2 at) {
        auto position = chunk.GetChunk("position");
        position->SetFloat("x", at.x);
        position->SetFloat("y", at.y);
        position->SetFloat("z", 0);
    }

    // The fixture is built anew for each test, so no saved chunk leaks from one test into another.
    Veltra::StorageContainer storage;
};

// Saved in a bucket on a crate, eating, with both animations off and a dragging rotation, then
// carried off and changed: loaded, it is in the bucket again with all of it.
TEST_F(ObjectStorageTest, SavedAndLoadedItComesBackWithPoseStateParentAndAnimationFlags) {
    auto* crate = WithId(Surface("crate", {3, -3, 0}, {2, 1}), "so:crate");
    Draggable2DObject* apple = AppleWithStates();
    runtime.StepFrames(2);
    ASSERT_TRUE(crate->Draggable()->TryPlace({0, 0, 0}, apple->Draggable(), true));
    // Gives the apple time to come to rest, as its position is taken below as the reference for
    // both the saved and the loaded place.
    runtime.StepSeconds(1);
    apple->ChangeState("eating");
    static_cast<EatingState*>(apple->StateMachine()->CurrentState())->meals = 3;
    apple->SetRotationAnimationEnabled(false);
    apple->SetScaleAnimationEnabled(false);
    apple->SetOverrideDraggingRotation({0, 0, 30});
    apple->SetOverrideTargetRotationEnabled(true);
    apple->PreviousSceneId = "so:apple";
    const Vector3 onCrate = At(apple);

    Save(apple);
    std::shared_ptr<StorageChunk> chunk = apple->GetStorageChunk(storage);
    EXPECT_EQ(chunk->GetString("parent_draggable"), "so:crate");
    EXPECT_EQ(chunk->GetString("current_state"), "eating");
    EXPECT_EQ(chunk->GetString("previous_scene_id"), "so:apple");
    EXPECT_EQ(chunk->GetString("last_area"), kPen);
    EXPECT_FALSE(chunk->HasChunk("position")) << "the place is kept per area";
    // The place and the override flag are looked for in the area's chunk, while parent, state and
    // scene id above are in the object's own.
    EXPECT_NEAR(InPen(apple)->GetChunk("position")->GetFloat("x"), onCrate.x, 1e-3f);
    EXPECT_TRUE(InPen(apple)->GetBool("override_target_rotation_enabled"));

    Carry(apple, -5, 0);
    runtime.StepSeconds(1);
    ASSERT_EQ(apple->HoldingObject(), nullptr);
    // The meals must be cleared while "eating" is still the current state. After the change to
    // "idle", CurrentState would be another type and the cast would be wrong.
    static_cast<EatingState*>(apple->StateMachine()->CurrentState())->meals = 0;
    apple->ChangeState("idle");
    apple->SetRotationAnimationEnabled(true);
    apple->SetScaleAnimationEnabled(true);
    apple->SetOverrideTargetRotationEnabled(false);
    apple->PreviousSceneId.clear();

    EXPECT_TRUE(Load(apple).IsResolved());
    runtime.StepSeconds(1);
    EXPECT_EQ(apple->HoldingObject(), crate);
    EXPECT_NEAR(At(apple).x, onCrate.x, 0.05f);
    EXPECT_NEAR(At(apple).y, onCrate.y, 0.05f);
    EXPECT_EQ(apple->StateMachine()->CurrentState()->ID(), "eating");
    // The count was set to 0 before the load, so 3 can only come from the chunk.
    EXPECT_EQ(static_cast<EatingState*>(apple->StateMachine()->CurrentState())->meals, 3);
    EXPECT_FALSE(apple->RotationAnimationEnabled());
    EXPECT_FALSE(apple->ScaleAnimationEnabled());
    EXPECT_TRUE(apple->OverrideTargetRotationEnabled());
    EXPECT_NEAR(apple->OverrideDraggingRotation().z, 30, 1e-3f);
    EXPECT_EQ(apple->PreviousSceneId, "so:apple");
}

// A chunk that never saw a save (written by hand, or before the object had states) gains no
// state chunks from a load; the save that follows writes them all, a plain state's empty.
TEST_F(ObjectStorageTest, ALoadAddsNoStateChunksAndTheSaveWritesThem) {
    Draggable2DObject* apple = AppleWithStates();
    runtime.StepFrames(2);
    std::shared_ptr<StorageChunk> chunk = apple->GetStorageChunk(storage);
    WritePosition(*InPen(apple), {2, -3});
    // Counted after the place is written, so the area's chunk made for it is already included and
    // only additions by the load would show.
    const std::size_t children = chunk->GetAllChunks().size();

    EXPECT_TRUE(Load(apple).IsResolved());
    EXPECT_EQ(chunk->GetAllChunks().size(), children);
    EXPECT_FALSE(chunk->HasChunk("state:idle"));
    EXPECT_FALSE(chunk->HasChunk("state:eating"));

    apple->ChangeState("eating");
    static_cast<EatingState*>(apple->StateMachine()->CurrentState())->meals = 2;
    EXPECT_TRUE(Save(apple).IsResolved());
    // The apple is eating when saved, so a chunk for "idle" shows that the save covers every state
    // and not just the current one.
    ASSERT_TRUE(chunk->HasChunk("state:idle"));
    EXPECT_EQ(chunk->GetChunk("state:idle")->Values().size(), 0u);
    EXPECT_EQ(chunk->GetChunk("state:eating")->GetInt("meals"), 2);
}

// An override once saved stays off after it was turned off; a chunk from before the flag
// still turns it on by its rotation alone.
TEST_F(ObjectStorageTest, AnOverrideRotationComesBackOnlyWhileItWasOn) {
    auto* apple = WithId(Actor("apple", {-3, -3, 0}, {0.5f, 0.5f}), "apple-1");
    runtime.StepFrames(2);
    apple->SetOverrideDraggingRotation({0, 0, 30});
    apple->SetOverrideTargetRotationEnabled(true);
    Save(apple);
    apple->SetOverrideTargetRotationEnabled(false);
    // The second save turns the stored flag off but leaves the rotation from the first one in
    // place, so the chunk now holds a rotation of 30 with its override off.
    Save(apple);
    ASSERT_TRUE(InPen(apple)->HasChunk("override_target_rotation")) << "values are never deleted";
    // Turned on in memory again, so that finding it off afterwards proves the load did it.
    apple->SetOverrideTargetRotationEnabled(true);
    Load(apple);
    EXPECT_FALSE(apple->OverrideTargetRotationEnabled());

    // Without the flag the chunk looks like an older one. The override is off at this point, so
    // the load has to turn it on from the rotation that is left.
    InPen(apple)->DeleteKey("override_target_rotation_enabled");
    Load(apple);
    EXPECT_TRUE(apple->OverrideTargetRotationEnabled());
}

// A slot from before places were kept per area has them in the actor chunk: read when the
// area's chunk has none, and the area's own place wins when there is one.
TEST_F(ObjectStorageTest, AnOldSlotsPlaceInTheActorChunkIsReadWhenTheAreaHasNone) {
    auto* apple = WithId(Actor("apple", {-3, -3, 0}, {0.5f, 0.5f}), "apple-1");
    runtime.StepFrames(2);
    WritePosition(*apple->GetStorageChunk(storage), {4, -3});
    Load(apple);
    runtime.StepFrames(5);
    EXPECT_NEAR(At(apple).x, 4, 1e-3f);

    // Both chunks now hold a place, x = 4 in the object's own and x = -2 in the area's, and the
    // load must pick -2.
    WritePosition(*InPen(apple), {-2, -3});
    Load(apple);
    runtime.StepFrames(5);
    EXPECT_NEAR(At(apple).x, -2, 1e-3f);
}

// A place that cannot be read is named, leaves the object where it is and rejects the load.
TEST_F(ObjectStorageTest, APlaceOfTheWrongKindRejectsTheLoad) {
    auto* apple = WithId(Actor("apple", {-3, -3, 0}, {0.5f, 0.5f}), "apple-1");
    runtime.StepFrames(2);
    WritePosition(*InPen(apple), {4, -3});
    // Only x becomes text while y and z stay floats: one unreadable coordinate is enough to refuse
    // the whole place.
    InPen(apple)->GetChunk("position")->SetString("x", "four");
    EXPECT_TRUE(Load(apple).IsRejected());
    EXPECT_TRUE(log.Contains("could not read the place of actor:apple-1", LogLevel::Error));
    EXPECT_NEAR(At(apple).x, -3, 1e-3f);
}

// Where the saved parent sends a loaded object saved at (-2, -3).
TEST_F(ObjectStorageTest, TheSavedParentDecidesWhereItLands) {
    struct Case {
        const char* name;
        const char* parent;
        enum { SavedPose, OnCrate, Unmoved } lands;
        // Text of the warning the case must log, or null when none is looked for. A case with a
        // warning must also have waited for the parent.
        const char* logged;
    };
    // The numbers tell the sources apart: each apple starts at x = -5, the area's chunk says -2
    // and the object's own says 8. Ending at -2 means the area's place was used, -5 that the apple
    // was left alone, and 8 would mean the old place had won.
    const Case cases[] = {
        {"no parent", "", Case::SavedPose, nullptr},
        {"a parent on the crate", "so:crate", Case::OnCrate, nullptr},
        {"a character parent", "so:farmer", Case::Unmoved, nullptr},
        {"a parent that never appears", "so:nobody", Case::SavedPose, "unable to find an object with this id after timeout"},
    };
    // The crate and the farmer are shared by all cases, so each case has to clear its apple away
    // at the end.
    auto* crate = WithId(Surface("crate", {3, -3, 0}, {2, 1}), "so:crate");
    WithId(Actor<Veltra::Draggable2DCharacter>("farmer", {7, -3, 0}), "so:farmer");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name makes the id unique, which gives every apple a fresh chunk in the shared
        // container.
        auto* apple = WithId(Actor("apple", {-5, -3, 0}, {0.5f, 0.5f}), std::string("apple-") + c.name);
        runtime.StepFrames(2);
        std::shared_ptr<StorageChunk> chunk = apple->GetStorageChunk(storage);
        WritePosition(*InPen(apple), {-2, -3});
        chunk->SetString("parent_draggable", c.parent);
        WritePosition(*chunk, {8, -3}); // an old slot's place, which the area's place overrides
        chunk->GetChunk("parent_local_position")->SetFloat("y", 1);
        // Drops earlier messages, so the warning and the error count below belong to this case
        // alone.
        log.Clear();
        const double began = Time::TimeSinceLevelLoad();
        Load(apple);
        runtime.StepFrames(5);
        switch (c.lands) {
        case Case::SavedPose:
            EXPECT_NEAR(At(apple).x, -2, 1e-3f);
            EXPECT_EQ(apple->GetTransform()->Parent(), area->GetTransform());
            break;
        case Case::OnCrate:
            EXPECT_EQ(apple->HoldingObject(), crate);
            break;
        case Case::Unmoved:
            EXPECT_NEAR(At(apple).x, -5, 1e-3f);
            break;
        }
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged, LogLevel::Warning));
            // Load steps frames while it waits, so game time shows how long it held out for the
            // parent. The five frames after it add only 5/60, about 0.08 seconds, and could not
            // reach 0.2 alone.
            EXPECT_GE(Time::TimeSinceLevelLoad() - began, 0.2);
        }
        // Even a parent that never turns up is reported as a warning and not as an error.
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        area->RemoveActor(apple);
        Object::Destroy(apple->GetGameObject());
        // Lets the destruction take effect before the next apple is made.
        runtime.Step();
    }
}

// Held by something without an id, it saves no parent, with the error, and loads where it was.
TEST_F(ObjectStorageTest, OnAParentWithoutAnIdItIsSavedWithoutParent) {
    auto* crate = Surface("crate", {3, -3, 0}, {2, 1});
    // Added by hand instead of through WithId, so the crate belongs to the area but has no id that
    // a save could name.
    area->AddActor(crate);
    auto* apple = WithId(Actor("apple", {-3, -3, 0}, {0.5f, 0.5f}), "apple-1");
    runtime.StepFrames(2);
    ASSERT_TRUE(crate->Draggable()->TryPlace({0, 0, 0}, apple->Draggable(), true));
    runtime.StepSeconds(1);
    const Vector3 onCrate = At(apple);
    Save(apple);
    EXPECT_EQ(apple->GetStorageChunk(storage)->GetString("parent_draggable"), "");
    EXPECT_TRUE(log.Contains("parent draggable \"crate\" missing UniqueID component; cannot be saved", LogLevel::Error));
    Load(apple);
    runtime.StepFrames(5);
    EXPECT_NEAR(At(apple).x, onCrate.x, 1e-3f);
}

// Loaded from the save, an object keeps its place: its attachers are off. One never saved is
// put on the target when the area has loaded.
TEST_F(ObjectStorageTest, AnAttacherPlacesOnlyWhatTheSaveDidNotBringBack) {
    auto* crate = WithId(Surface("crate", {3, -3, 0}, {2, 1}), "so:crate");
    auto* saved = WithId(Actor("saved", {-3, -3, 0}, {0.5f, 0.5f}), "saved-1");
    auto* fresh = WithId(Actor("fresh", {-5, -3, 0}, {0.5f, 0.5f}), "fresh-1");
    // Both objects get the same attacher and target; the only difference between them is that one
    // goes through Save and Load.
    for (Draggable2DObject* object : {saved, fresh}) {
        auto* attacher = object->GetGameObject()->AddComponent<Veltra::Draggable2DObjectAttacher>();
        attacher->_draggable = object->Draggable();
        attacher->_targetDraggable = crate->Draggable();
    }
    runtime.StepFrames(2);
    Save(saved);
    Load(saved);
    // Called by hand, and only after the load, because the load is what switches off the saved
    // object's attacher.
    for (Draggable2DObject* object : {saved, fresh})
        object->GetComponent<Veltra::Draggable2DObjectAttacher>()->OnAreaLoaded(area);
    runtime.StepSeconds(1);
    EXPECT_EQ(saved->HoldingObject(), nullptr);
    EXPECT_EQ(fresh->HoldingObject(), crate);
}

// Awake spawns at creation, Start at the first frame, Manual only when asked; the spawned
// object sits still on the spawn point.
TEST_F(ObjectStorageTest, TheSpawnerSpawnsAtItsTrigger) {
    // Registered under the name "Pip", by which the spawner's template is found below. Each copy
    // needs the drag configuration and the areas from the fixture.
    ObjectTemplate::Create("Pip", [this](GameObject& root) {
        root.AddComponent<Veltra::Base2DActor::Hoistel>()->_config = config;
        root.AddComponent<Draggable2DObject>()->_areas = areas;
    });
    using Trigger = Veltra::Draggable2DObjectSpawner::SpawnTrigger;
    struct Case {
        Trigger trigger;
        // Draggables expected under the spawner once it is built, and again after one frame. Awake
        // stays at 1, which shows that it does not spawn a second time at the start.
        int atCreation, atFirstFrame;
    };
    for (const Case& c : {Case{Trigger::Awake, 1, 1}, Case{Trigger::Start, 0, 1}, Case{Trigger::Manual, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.trigger));
        Veltra::Draggable2DObjectSpawner* spawner = nullptr;
        {
            // Template, point and trigger are assigned after AddComponent, so Awake has to wait
            // until this scope closes. Run any earlier, it would find none of them set.
            BuildScope build;
            GameObject* object = GameObject::Create("Spawner", area->GetTransform());
            object->GetTransform()->SetPosition({1, 2, 0});
            GameObject* point = GameObject::Create("Point", object->GetTransform());
            // Half a unit to the right of the spawner, so an object at x = 1.5 was put on the
            // point and not on the spawner itself.
            point->GetTransform()->SetPosition({1.5f, 2, 0});
            spawner = object->AddComponent<Veltra::Draggable2DObjectSpawner>();
            spawner->_spawnTemplate = Assets::Find<ObjectTemplate>("Pip");
            spawner->_spawnPoint = point->GetTransform();
            spawner->_spawnTrigger = c.trigger;
        }
        // Searches the whole subtree, since spawned objects hang under the point, which is itself
        // a child of the spawner.
        auto spawned = [&] {
            std::vector<Draggable2DObject*> made;
            spawner->GetGameObject()->GetComponentsInChildren(made);
            return static_cast<int>(made.size());
        };
        EXPECT_EQ(spawned(), c.atCreation);
        runtime.Step();
        EXPECT_EQ(spawned(), c.atFirstFrame);
        // An explicit call spawns whatever the trigger is. It comes after both counts so that it
        // does not disturb them.
        Draggable2DObject* made = spawner->Spawn();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTransform()->Parent(), spawner->_spawnPoint.Get());
        EXPECT_NEAR(At(made).x, 1.5f, 1e-4f);
        EXPECT_FALSE(made->RotationAnimationEnabled());
        // The spawned objects are below the spawner and go with it, which leaves the area empty of
        // them for the next trigger.
        Object::Destroy(spawner->GetGameObject());
        runtime.Step();
    }
}

} // namespace
