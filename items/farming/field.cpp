/*
 * Keeps a field's state machine in step with the plant on it, and saves and loads both.
 * SetPlantedActor changes the plant, the state and the event together. A load restores the states
 * first, then searches the area for the plant by its saved id, since that actor may appear later
 * than the field. Each exit of the two storage routines resolves the promise, including those
 * where the field is gone or the plant is not found.
 */
#include "items/farming/field.h"

#include "actors/drag/hoistel.h"
#include "actors/draggable_2d_storage.h"
#include "actors/states/actor_state_machine.h"
#include "core/state_machines/state.h"
#include "engine/core/log.h"
#include "flow/areas/area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_chunk_helper.h"
#include "items/farming/area_lookup.h"
#include "items/farming/planted_2d_object.h"

namespace Veltra {

using Quillfen::OvistatContext;

namespace {

constexpr const char* kPlantedActor = "planted_actor";
constexpr const char* kCurrentState = "current_state";
constexpr float kLookupSeconds = 1;

// A key that is absent and a value that is not text both read as empty, which the load takes as no
// plant or no saved state.
std::string ReadString(StorageChunk& chunk, const char* key) {
    try {
        return chunk.HasKey(key) ? chunk.GetString(key) : std::string();
    } catch (const StorageTypeError&) {
        Engine::Debug::LogWarning(std::string("[Field] ") + key + " is not text; read as none");
        return {};
    }
}

} // namespace

// Null empties the field. The plant is stored before the state changes and the event fires, so
// code run by either already sees the new one.
void Field::SetPlantedActor(Planted2DObject* planted) {
    _plantedActor = planted;
    if (ActorStateMachine* machine = StateMachine())
        machine->ChangeState(std::string_view(planted ? _plantedStateID.Value() : _unplantedStateID.Value()));
    if (planted)
        onPlanted.Invoke();
    else
        onUnPlanted.Invoke();
}

void Field::OnStart() {
    Static2DObject::OnStart();
    // Changes the state directly instead of calling SetPlantedActor, so starting the scene does
    // not raise a planted or unplanted event.
    if (ActorStateMachine* machine = StateMachine())
        machine->ChangeState(std::string_view(_plantedActor ? _plantedStateID.Value() : _unplantedStateID.Value()));
}

Engine::Promise<void> Field::Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                  OvistatContext parentContext) {
    return StartStorageRoutine(this, caller, [&](Engine::Promise<void> promise, Engine::Component* owner) {
        return SaveRoutine(this, std::move(parentChunk), promise, owner, parentContext);
    });
}

Engine::Promise<void> Field::Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                  OvistatContext parentContext) {
    return StartStorageRoutine(this, caller, [&](Engine::Promise<void> promise, Engine::Component* owner) {
        return LoadRoutine(this, std::move(parentChunk), promise, owner, parentContext);
    });
}

Engine::Routine Field::SaveRoutine(Engine::Weak<Field> self, std::shared_ptr<StorageChunk> chunk,
                                   Engine::Promise<void> promise, Engine::Weak<Engine::Component> caller,
                                   OvistatContext context) {
    co_await Engine::NextFrame();
    // The field may have been destroyed during the frame's wait, hence the weak handle and the
    // test after it.
    if (!self || !chunk) {
        promise.Resolve();
        co_return;
    }
    Planted2DObject* planted = self->PlantedActor();
    // An empty id is written for an empty field, so the id of an earlier plant does not stay in
    // the chunk and come back on load.
    chunk->SetString(kPlantedActor, planted ? planted->ID() : std::string());
    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        if (const StateMachines::State* current = machine->CurrentState()) chunk->SetString(kCurrentState, current->ID());
        // Runs on the caller while it still exists, otherwise on the field. Waiting for it keeps
        // the promise from being resolved here before the states are stored.
        const Engine::RoutineHandle states = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(),
            Draggable2DStorage::StoreStates(true, machine, chunk, caller, context, promise, 0, 1));
        co_await states;
    }
    promise.Resolve();
}

Engine::Routine Field::LoadRoutine(Engine::Weak<Field> self, std::shared_ptr<StorageChunk> chunk,
                                   Engine::Promise<void> promise, Engine::Weak<Engine::Component> caller,
                                   OvistatContext context) {
    co_await Engine::NextFrame();
    if (!self || !chunk) {
        promise.Resolve();
        co_return;
    }
    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        const std::string current = ReadString(*chunk, kCurrentState);
        const Engine::RoutineHandle states = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(),
            Draggable2DStorage::StoreStates(false, machine, chunk, caller, context, promise, 0.5f, 0.5f));
        // The states' own data is read back before the change below, so the saved state is entered
        // with its data in place.
        co_await states;
        // Either object may have gone during the wait. A save without a state name falls back to
        // the unplanted state.
        if (self && machine)
            machine->ChangeState(std::string_view(current.empty() ? self->_unplantedStateID.Value() : current));
    }
    // Read with or without a machine: the save writes it either way.
    const std::string plantedId = ReadString(*chunk, kPlantedActor);
    // With no plant saved the load ends here: the state set above stays and no unplanted event is
    // raised.
    if (!self || plantedId.empty()) {
        promise.Resolve();
        co_return;
    }
    // A routine returns no value, so the lookup leaves its result in this shared handle, read once
    // the wait is over.
    auto found = std::make_shared<Engine::Weak<Base2DActor>>();
    const Engine::RoutineHandle lookup = Engine::StartRoutine(
        caller.Get() ? caller.Get() : self.Get(), Farming::FindInArea(self->CurrentArea(), plantedId, kLookupSeconds, found));
    co_await lookup;
    if (!self) {
        promise.Resolve();
        co_return;
    }
    if (Base2DActor* actor = found->Get()) {
        // An actor of another type turns into null here, which leaves the field unplanted.
        self->SetPlantedActor(dynamic_cast<Planted2DObject*>(actor));
        const Engine::Vector3 at = self->GetTransform()->Position();
        // Puts the plant on the field's own position; an actor without a drag component stays
        // where it is.
        if (Hoistel* draggable = actor->Draggable()) draggable->ImmediatelyUpdatePosition({at.x, at.y});
    } else {
        // The field keeps its restored state and the promise still resolves, so one lost plant
        // does not hold up the rest of the load.
        Engine::Debug::LogError("[Field] failed to find planted actor with id " + plantedId + " in area");
    }
    promise.Resolve();
}

} // namespace Veltra
