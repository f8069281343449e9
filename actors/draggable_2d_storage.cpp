/*
 * Writes and reads the parts of an actor's save that deal with its place, and puts a loaded actor
 * back into the world. On a save, WriteParentPlace stores the pose relative to a parent and
 * StoreStates lets each storable state write its own chunk. On a load, PlaceOnSavedParent waits
 * for the named parent and tries to settle the actor on it; its outcome is passed back through the
 * shared flag `placed`. ReadPose and MoveToLoadedPose supply the actor's own saved place for when
 * no parent took it. The routines hold actors and areas weakly, since either may be destroyed
 * while they wait.
 */
#include "actors/draggable_2d_storage.h"

#include "actors/base_2d_actor.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/drag/hoistel.h"
#include "actors/states/actor_state_machine.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_with_holder.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "flow/areas/area.h"
#include "flow/save/i_storage_object.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_chunk_helper.h"
#include "flow/save/storage_value.h"

#include <string>
#include <vector>

namespace Veltra::Draggable2DStorage {

using Quillfen::Ovistat;
using Quillfen::OvistatContext;

void WriteVector(StorageChunk& chunk, Engine::Vector3 v) {
    chunk.SetFloat("x", v.x);
    chunk.SetFloat("y", v.y);
    chunk.SetFloat("z", v.z);
}

void WriteRotation(StorageChunk& chunk, Engine::Quaternion q) {
    chunk.SetFloat("w", q.w);
    chunk.SetFloat("x", q.x);
    chunk.SetFloat("y", q.y);
    chunk.SetFloat("z", q.z);
}

Engine::Vector3 ReadVector(StorageChunk& chunk) {
    return {ReadOrDefault(chunk, "x", 0.0f), ReadOrDefault(chunk, "y", 0.0f), ReadOrDefault(chunk, "z", 0.0f)};
}

// The quaternion is built in the order x, y, z, w, although w is written first. With w defaulting
// to 1, a chunk without values reads as (0, 0, 0, 1), the identity, and not as an invalid all-zero
// rotation.
Engine::Quaternion ReadRotation(StorageChunk& chunk) {
    return {ReadOrDefault(chunk, "x", 0.0f), ReadOrDefault(chunk, "y", 0.0f), ReadOrDefault(chunk, "z", 0.0f),
            ReadOrDefault(chunk, "w", 1.0f)};
}

// Position and rotation are looked up separately, so an area chunk that holds only "position"
// still takes its rotation from the actor chunk. HasChunk is asked before each GetChunk so that
// reading adds nothing to the save. What neither chunk holds keeps the SavedPose default.
SavedPose ReadPose(StorageChunk& actorChunk, StorageChunk* inArea) {
    SavedPose pose;
    auto from = [&](const char* key) -> StorageChunk* {
        if (inArea && inArea->HasChunk(key)) return inArea;
        return actorChunk.HasChunk(key) ? &actorChunk : nullptr;
    };
    if (StorageChunk* holder = from("position")) {
        auto position = holder->GetChunk("position");
        pose.position = {position->GetFloat("x"), position->GetFloat("y"), position->GetFloat("z")};
    }
    if (StorageChunk* holder = from("rotation")) {
        auto rotation = holder->GetChunk("rotation");
        pose.rotation = Engine::Quaternion(rotation->GetFloat("x"), rotation->GetFloat("y"), rotation->GetFloat("z"),
                                           rotation->GetFloat("w"));
        // All zeros, as a damaged or hand-made chunk may hold, is no rotation.
        pose.rotation = pose.rotation.w == 0 && pose.rotation.x == 0 && pose.rotation.y == 0 && pose.rotation.z == 0
                            ? Engine::Quaternion::Identity()
                            : pose.rotation.Normalized();
    }
    return pose;
}

// PlaceOnSavedParent undoes this with parent rotation * local rotation, so the order of the
// product matters. For a parent turned 90° about z and an actor turned 120°, the stored turn is
// 30°, and 90° + 30° gives 120° again on loading.
void WriteParentPlace(StorageChunk& chunk, const Engine::Transform& self, const Engine::Transform& parent) {
    WriteVector(*chunk.GetChunk("parent_local_position"), parent.InverseTransformPoint(self.Position()));
    WriteRotation(*chunk.GetChunk("parent_local_rotation"), Engine::Quaternion::Inverse(parent.Rotation()) * self.Rotation());
}

std::shared_ptr<StorageChunk> StateChunk(StorageChunk& actorChunk, std::string_view stateId, bool saving) {
    std::string id = "state:" + std::string(stateId);
    if (saving || actorChunk.HasChunk(id)) return actorChunk.GetChunk(id);
    // The loose chunk gets the same parent as the actor chunk, so a state that loads from it can
    // still reach the container through Parent().
    return std::make_shared<StorageChunk>(actorChunk.Parent(), std::move(id));
}

Engine::Routine StoreStates(bool saving, Engine::Weak<ActorStateMachine> machine, std::shared_ptr<StorageChunk> chunk,
                            Engine::Weak<Engine::Component> caller, OvistatContext context, Engine::Promise<void> promise,
                            float base, float scale) {
    if (!machine) co_return;
    // Weak copies of the list, because other code may change or destroy the machine and its states
    // while a state's promise is awaited.
    const std::vector<Engine::Weak<StateMachines::State>> states(machine->States().begin(), machine->States().end());
    const float count = static_cast<float>(states.size());
    int number = 0;
    for (const auto& slot : states) {
        auto* state = dynamic_cast<IStorageObject*>(slot.Get());
        if (!state) continue;
        // `count` covers every state, `number` only the storable ones. With base 0.5, scale 0.4
        // and four states of which two are storable, the shares are 0.1 and 0.2, so the second
        // reports 0.5 + 0.2 × p and ends at 0.7.
        const float share = scale * static_cast<float>(++number) / count;
        auto child = StateChunk(*chunk, slot->ID(), saving);
        Engine::Promise<void> stored = saving ? state->Save(child, caller.Get(), context) : state->Load(child, caller.Get(), context);
        stored.Progress([promise, base, share](float p) { promise.ReportProgress(base + share * p); });
        co_await stored;
        // One state's failure is only logged; the states after it are still saved or loaded.
        if (stored.IsRejected()) Engine::Debug::Log(stored.Error());
    }
}

// `placed` is written only where the parent has taken the actor or will take it. On the other ways
// out it keeps the caller's value, which tells the caller to place the actor itself.
Engine::Routine PlaceOnSavedParent(Engine::Weak<Base2DActor> actor, std::shared_ptr<StorageChunk> chunk,
                                   Engine::Weak<Area> area, bool muteSound, bool jumpAfterPlacing,
                                   std::shared_ptr<bool> placed) {
    const std::string parentId = ReadOrDefault(*chunk, "parent_draggable", std::string());
    if (parentId.empty() || !actor) co_return;
    const Engine::Vector3 localPosition = ReadVector(*chunk->GetChunk("parent_local_position"));
    const Engine::Quaternion localRotation = ReadRotation(*chunk->GetChunk("parent_local_rotation"));
    // Near its parent, as it was saved: a place off in the distance is not one on it.
    if (!StorageChunkHelper::IsPlaceInWorld(nullptr, localPosition) || !StorageChunkHelper::IsRotation(localRotation)) {
        Engine::Debug::LogWarning("[Draggable2DObject] the saved place of " + chunk->ID() +
                                  " on its parent is not one; it keeps its own");
        co_return;
    }
    const OvistatContext waiting = Ovistat::OpenNewTimerContext("Draggable2DObject_LoadRoutine_Waiting");
    const double until = Engine::Time::TimeSinceLevelLoad() + 0.2;
    Base2DActor* parent = nullptr;
    // The search comes before the time check, so the parent is looked for at least once. With a
    // fixed step of 0.02 s that makes about ten tries. The loop also ends when the area or the
    // actor is gone, and the timer context is closed in each case.
    while (area && actor) {
        parent = area->FindActor(parentId, true);
        if (parent || Engine::Time::TimeSinceLevelLoad() >= until) break;
        co_await Engine::WaitFixedStep();
    }
    Ovistat::CloseTimerContext(waiting);
    if (!actor) co_return;
    if (!parent) {
        Engine::Debug::LogWarning("[Draggable2DObject] " + actor->GetGameObject()->GetName() + " " + actor->DisplayName() +
                                  " saved parent uniqueid is " + parentId +
                                  ", but unable to find an object with this id after timeout; Parenting will be skipped");
        co_return;
    }
    if (IsSelfOrResting(*parent, *actor)) {
        Engine::Debug::LogWarning("[Draggable2DObject] " + actor->ID() + " is not put on " + parentId +
                                  " saved under parent_draggable: it is the actor itself or rests on it");
        co_return;
    }
    // Only what lay on a vehicle's holder names the vehicle; a holder already taken leaves it
    // at its own saved place.
    if (auto* truck = dynamic_cast<VehicleWithHolder*>(parent)) {
        // This branch comes before the Vehicle test below: a VehicleWithHolder that is also a
        // Vehicle would otherwise be reported as placed without its holder having been tried.
        const Engine::Transform* holder = truck->HolderTransform();
        if (!holder || holder->ChildCount() > 0) co_return;
        // BeginHold returns nothing that is used here, so success is read from the hierarchy: the
        // actor must still exist and now hang directly under the holder.
        truck->BeginHold(actor.Get(), true, true, muteSound);
        *placed = actor && actor->GetTransform()->Parent() == holder;
        co_return;
    }
    // A character places what it holds itself, a vehicle its riders.
    if (dynamic_cast<Draggable2DCharacter*>(parent) || dynamic_cast<Vehicle*>(parent)) {
        *placed = true;
        co_return;
    }
    Base2DActor::Hoistel* parentDraggable = parent->Draggable();
    Base2DActor::Hoistel* own = actor->Draggable();
    if (!parentDraggable || !own) {
        Engine::Debug::LogError("[Draggable2DObject] parent actor is missing a Hoistel draggable component");
        co_return;
    }
    Engine::Transform* parentTransform = parent->GetTransform();
    // The saved offset is turned back into a world point. For an unscaled parent at (10, 5) turned
    // 90° about z, the offset (2, 0) gives (10, 7). Only x and y are used from here on.
    const Engine::Vector3 point = parentTransform->TransformPoint(localPosition);
    own->SetDesiredPosition({point.x, point.y});
    actor->GetTransform()->SetRotation(parentTransform->Rotation() * localRotation);
    own->ImmediatelyUpdatePosition({point.x, point.y});
    // The actor is moved and turned before the parent is asked to take it. If TryPlace refuses,
    // the actor stays at that point with `placed` unset until the caller moves it. It is looked up
    // again afterwards because placing may have run other code.
    if (parentDraggable->TryPlace({0, 0, 0}, own, muteSound)) {
        if (jumpAfterPlacing && actor)
            if (Base2DActor::Hoistel* moved = actor->Draggable()) moved->ImmediatelyUpdatePosition({point.x, point.y});
        *placed = true;
        co_return;
    }
    Engine::Debug::LogError("[Draggable2DObject] Returned false for TryPlace, is this (" + actor->GetGameObject()->GetName() +
                            ") targeting the correct parent (" + parent->GetGameObject()->GetName() + ")?");
}

// Walks from the parent up to the root. If a crate rests on a cow and the cow's save names the
// crate as its parent, the walk goes crate, then cow, and returns true; parenting them would close
// a loop in the hierarchy.
bool IsSelfOrResting(const Base2DActor& parent, const Base2DActor& actor) {
    for (const Engine::Transform* up = parent.GetTransform(); up; up = up->Parent())
        if (up == actor.GetTransform()) return true;
    return false;
}

// Without a draggable only the rotation is applied, and position and parent stay as they are.
// Position z is not used. A null area leaves the actor without a parent.
void MoveToLoadedPose(Base2DActor& actor, Area* area, Engine::Vector3 position, Engine::Quaternion rotation) {
    if (Base2DActor::Hoistel* draggable = actor.Draggable()) {
        draggable->ImmediatelyUpdatePosition({position.x, position.y});
        // Out of whatever held it, into the area as a thing let go of.
        draggable->SetParent(area ? area->GetTransform() : nullptr);
    }
    // Target and current rotation get the same value, so the actor does not start out with a
    // target that differs from its loaded pose.
    actor.SetTargetRotation(rotation);
    actor.GetTransform()->SetRotation(rotation);
}

} // namespace Veltra::Draggable2DStorage
