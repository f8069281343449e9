/*
 * Gives a draggable actor its inventory identity, passes grab changes on to graph events, and
 * saves and loads it through coroutines. A save writes the pose into a sub-chunk keyed by the
 * current area, then the machine's states, then the parent the object is placed on. A load keeps
 * that order: it reads the pose, restores the states, and only then puts the object on its parent
 * or moves it to the pose. Both can span several frames, so they hold the object weakly, test it
 * again after waits and settle the caller's promise at the end.
 */
#include "actors/draggable_2d_object.h"

#include "actors/actor_template.h"
#include "actors/draggable_2d_object_attacher.h"
#include "actors/draggable_2d_storage.h"
#include "actors/drag/hoistel.h"
#include "actors/states/actor_state_machine.h"
#include "actors/vehicles/vehicle.h"
#include "actors/vehicles/vehicle_with_holder.h"
#include "core/id/unique_id.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scripting/custom_event.h"
#include "flow/areas/area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_chunk_helper.h"
#include "flow/save/storage_value.h"

#include <vector>

namespace Veltra {

using Quillfen::Ovistat;
using Quillfen::OvistatContext;
using namespace Draggable2DStorage;

namespace {

// Keys inside the area's sub-chunk, shared by save and load; renaming one leaves the values in
// existing saves unread.
const char* const kOverrideRotation = "override_target_rotation";
const char* const kOverrideRotationEnabled = "override_target_rotation_enabled";

} // namespace

std::optional<std::string> Draggable2DObject::InventoryID() {
    const ActorTemplate* kind = Template();
    if (!kind) return std::nullopt;
    std::string id = kind->InventoryID().Value();
    // An empty template id counts as having none, which makes IsInventoryIDValid return false.
    if (id.empty()) return std::nullopt;
    return id;
}

bool Draggable2DObject::IsInventoryIDValid() { return InventoryID().has_value(); }

Engine::Sprite* Draggable2DObject::InventoryItemSprite() {
    const ActorTemplate* kind = Template();
    return kind ? kind->previewSprite.Get() : nullptr;
}

bool Draggable2DObject::IsPlaced() {
    Hoistel* draggable = Draggable();
    return draggable && draggable->Placed();
}

const Draggable2DObject::GraphEvents& Draggable2DObject::GetGraphEvents() const {
    // One shared empty set stands in for objects without events, so reading allocates nothing. A
    // reference to it does not follow a later EditGraphEvents, which creates the object's own set.
    static const GraphEvents none;
    return _graphEvents ? *_graphEvents : none;
}

Draggable2DObject::GraphEvents& Draggable2DObject::EditGraphEvents() {
    if (!_graphEvents) _graphEvents = std::make_unique<GraphEvents>();
    return *_graphEvents;
}

void Draggable2DObject::OnGrabbedChanged() {
    Base2DActor::OnGrabbedChanged();
    const std::string& name = GetGraphEvents()._graphGrabChangedEventName;
    if (name.empty()) return;
    Hoistel* draggable = Draggable();
    // The argument is the grabbed state at this moment; it is false when there is no drag
    // component.
    Engine::CustomEvent::Trigger(GetGameObject(), name, draggable && draggable->Grabbed());
}

void Draggable2DObject::OnDestroy() {
    Base2DActor::OnDestroy();
    // LoadRoutine reads this flag before it touches the attachers.
    hasBeenDestroyed = true;
}


// Save and load

Engine::Promise<void> Draggable2DObject::Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                              OvistatContext parentContext) {
    // The lambda captures the parameters by reference, so it has to run before Save returns, and
    // only once, since it moves the chunk out. The coroutine takes its arguments by value and so
    // keeps its own share of the chunk across waits.
    return StartStorageRoutine(this, caller, [&](Engine::Promise<void> promise, Engine::Component* owner) {
        return SaveRoutine(std::move(parentChunk), promise, owner, parentContext);
    });
}

Engine::Promise<void> Draggable2DObject::Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                              OvistatContext parentContext) {
    return StartStorageRoutine(this, caller, [&](Engine::Promise<void> promise, Engine::Component* owner) {
        return LoadRoutine(std::move(parentChunk), promise, owner, parentContext);
    });
}

Engine::Routine Draggable2DObject::SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                               Engine::Weak<Engine::Component> caller, OvistatContext /*parentContext*/) {
    // The object may be destroyed during a wait, so from here on the coroutine reaches it through
    // the weak reference and not through `this`.
    Engine::Weak<Draggable2DObject> self = this;
    co_await Engine::NextFrame();
    // A save with nothing to write still resolves, so whoever waits on the promise can go on.
    if (!self || !chunk) {
        Engine::Debug::LogWarning("[Draggable2DObject] object no longer exists, can not save.");
        promise.Resolve();
        co_return;
    }
    const OvistatContext context = Ovistat::OpenNewTimerContext("Draggable2DObject_SaveRoutine");
    if (Area* area = self->CurrentArea()) {
        const std::string areaId = area->RootScene().AssetGUID();
        // The pose and the rotation override are kept per area, while the animation flags, the
        // state and the parent go into the object's own chunk.
        std::shared_ptr<StorageChunk> inArea = chunk->GetChunk(areaId);
        chunk->SetString("previous_scene_id", self->PreviousSceneId);
        // Not in mid-air: where it is about to come to rest.
        WriteVector(*inArea->GetChunk("position"), self->RestingPosition());
        WriteRotation(*inArea->GetChunk("rotation"), self->GetTransform()->Rotation());
        chunk->SetString("last_area", areaId);
        chunk->SetBool("rotation_animated_enabled", self->RotationAnimationEnabled());
        chunk->SetBool("scale_animated_enabled", self->ScaleAnimationEnabled());
        // Whether it is on, so that an override once saved does not come back on at every load.
        const bool overriding = self->OverrideTargetRotationEnabled();
        // The flag is written in both cases. If an earlier save left a rotation chunk here, a
        // false flag now makes the load ignore it.
        inArea->SetBool(kOverrideRotationEnabled, overriding);
        if (overriding) WriteVector(*inArea->GetChunk(kOverrideRotation), self->OverrideDraggingRotation());
    } else {
        Engine::Debug::LogError("[Draggable2DObject] no active area found; cannot save area-specific actor data");
    }

    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        if (const StateMachines::State* current = machine->CurrentState()) chunk->SetString("current_state", current->ID());
        // Started on the caller while it lives, otherwise on this object.
        Engine::RoutineHandle states = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(), StoreStates(true, machine, chunk, caller, context, promise, 0, 1));
        co_await states;
        // The object may have gone while the states were stored. The timer context is open by now,
        // so this exit closes it as well as resolving.
        if (!self) {
            Ovistat::CloseTimerContext(context);
            promise.Resolve();
            co_return;
        }
    }

    // Stays empty unless a parent can be named, and is written even then, so an object since
    // lifted off does not keep the parent id of an earlier save.
    std::string parentId;
    Hoistel* draggable = self->Draggable();
    if (draggable && draggable->Placed()) {
        Hoistel* parentDraggable = draggable->MyParentHoistelComponent();
        Actor* parent = parentDraggable ? parentDraggable->GetComponent<Actor>() : nullptr;
        // What lies on a vehicle's holder names the vehicle, which takes it on again at load.
        const auto* truck = dynamic_cast<VehicleWithHolder*>(parent);
        // The direct parent of the transform tells lying on the holder from being mounted: only
        // the first is saved under the vehicle's id.
        const bool onHolder = truck && truck->HolderTransform() && self->GetTransform()->Parent() == truck->HolderTransform();
        if (!parent) {
            Engine::Debug::LogError("[Draggable2DObject] placed on non-actor draggable; cannot be saved");
        } else if (dynamic_cast<Vehicle*>(parent) && !onHolder) {
            // A vehicle mounts its attachment again itself, on its mount point.
        } else if (!parent->GetComponent<ID::UniqueID>()) {
            Engine::Debug::LogError("[Draggable2DObject] parent draggable \"" + parent->GetGameObject()->GetName() +
                                    "\" missing UniqueID component; cannot be saved");
        } else {
            parentId = parent->ID();
            WriteParentPlace(*chunk, *self->GetTransform(), *parent->GetTransform());
        }
    }
    chunk->SetString("parent_draggable", parentId);
    // Triggered before the promise resolves, with the chunk's id as its argument.
    if (const std::string& name = self->GetGraphEvents()._graphSaveEventName; !name.empty())
        Engine::CustomEvent::Trigger(self->GetGameObject(), name, chunk->ID());
    Ovistat::CloseTimerContext(context);
    promise.Resolve();
}

Engine::Routine Draggable2DObject::LoadRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                               Engine::Weak<Engine::Component> caller, OvistatContext /*parentContext*/) {
    Engine::Weak<Draggable2DObject> self = this;
    co_await Engine::NextFrame();
    if (!chunk) {
        Engine::Debug::LogWarning("[Draggable2DObject] StorageChunk is null. This will probably result in problems!");
        promise.Resolve();
        co_return;
    }
    if (!self) {
        promise.Resolve();
        co_return;
    }
    const OvistatContext context = Ovistat::OpenNewTimerContext("Draggable2DObject_LoadRoutine");
    SavedPose pose;
    std::string placeError;
    bool keepScenePlace = false;
    // Held weakly because it is used again after the waits below.
    Engine::Weak<Area> area = self->CurrentArea();
    if (area) {
        std::shared_ptr<StorageChunk> inArea = chunk->GetChunk(area->RootScene().AssetGUID());
        try {
            self->PreviousSceneId = chunk->GetString("previous_scene_id", self->PreviousSceneId);
        } catch (const StorageTypeError&) {
            // A value of the wrong type clears the id and does not stop the rest of the load.
            self->PreviousSceneId.clear();
        }
        try {
            pose = ReadPose(*chunk, inArea.get());
            // A place that can be read but lies outside the world is not an error: the load still
            // resolves. Position and rotation stand or fall together, so a good position is not
            // applied when the rotation is unusable.
            if (!StorageChunkHelper::IsPlaceInWorld(area.Get(), pose.position)) {
                Engine::Debug::LogWarning("[Draggable2DObject] the saved position of " + chunk->ID() +
                                          " is not in the world; it keeps the scene's place");
                keepScenePlace = true;
            }
            if (!StorageChunkHelper::IsRotation(pose.rotation)) {
                Engine::Debug::LogWarning("[Draggable2DObject] the saved rotation of " + chunk->ID() +
                                          " is not a rotation; it keeps the scene's place");
                keepScenePlace = true;
            }
        } catch (const StorageTypeError& error) {
            // The error is remembered and does not end the load: the flags, states and parent are
            // still handled, and the promise is rejected at the end.
            placeError = "[Draggable2DObject] could not read the place of " + chunk->ID() + ": " + error.what();
            Engine::Debug::LogError(placeError);
        }
        self->SetRotationAnimationEnabled(ReadOrDefault(*chunk, "rotation_animated_enabled", true));
        self->SetScaleAnimationEnabled(ReadOrDefault(*chunk, "scale_animated_enabled", true));
        // A chunk saved without the flag: the override is on when its rotation is there.
        const bool overriding = inArea->HasKey(kOverrideRotationEnabled)
                                    ? ReadOrDefault(*inArea, kOverrideRotationEnabled, false)
                                    : inArea->HasChunk(kOverrideRotation);
        // When the flag is on but no rotation was saved, the override is enabled with the rotation
        // the object already has.
        if (overriding && inArea->HasChunk(kOverrideRotation))
            self->SetOverrideDraggingRotation(ReadVector(*inArea->GetChunk(kOverrideRotation)));
        self->SetOverrideTargetRotationEnabled(overriding);
    } else {
        Engine::Debug::LogError("[Draggable2DObject] no active area found; cannot load area-specific actor data");
    }

    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        Engine::Debug::Log("[Draggable2DObject] StateMachine is not null, restoring state");
        const std::string current =
            chunk->HasKey("current_state") ? ReadOrDefault(*chunk, "current_state", std::string()) : std::string();
        Engine::RoutineHandle states = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(), StoreStates(false, machine, chunk, caller, context, promise, 0.5f, 0.5f));
        co_await states;
        // Entered only after StoreStates has finished, as the last step of restoring the machine.
        // An empty id, as when the chunk has no such key, leaves the current state alone.
        if (machine && !current.empty()) machine->ChangeState(std::string_view(current));
    }

    if (self && self->Draggable()) {
        co_await Engine::NextFrame();
        if (self) {
            // Shared ownership keeps the result valid for both coroutines: the placing routine
            // gets it as its output, and this one reads it after the wait.
            auto placed = std::make_shared<bool>(false);
            // The holder's hold step stays silent: nothing was put down.
            Engine::RoutineHandle parenting = Engine::StartRoutine(
                caller.Get() ? caller.Get() : self.Get(), PlaceOnSavedParent(self, chunk, area, true, true, placed));
            co_await parenting;
            // A place that could not be read leaves it where it is.
            if (self && !*placed && placeError.empty() && !keepScenePlace) MoveToLoadedPose(*self, area.Get(), pose.position, pose.rotation);
        }
    }
    // OnDestroy may have run during the waits, and the attachers of such an object are left alone.
    if (self && !self->hasBeenDestroyed) {
        std::vector<Draggable2DObjectAttacher*> attachers;
        self->GetGameObject()->GetComponents(attachers);
        for (Draggable2DObjectAttacher* attacher : attachers) attacher->SetEnabled(false);
    }
    // Also sent when the place could not be read, and before the promise is settled.
    if (self && !self->GetGraphEvents()._graphLoadEventName.empty())
        Engine::CustomEvent::Trigger(self->GetGameObject(), self->GetGraphEvents()._graphLoadEventName, chunk->ID());
    Ovistat::CloseTimerContext(context);
    // Rejecting this late means an unreadable place costs the object its saved position but not
    // its state, and the timer context is already closed.
    if (!placeError.empty()) {
        promise.Reject(placeError);
        co_return;
    }
    promise.Resolve();
}

} // namespace Veltra
