/*
 * Records how fast a pawn is dragged, and writes the pawn to its storage chunk and reads it back.
 * The movement record grows by one entry per grabbed frame and is emptied when the pawn is not
 * grabbed. Saving and loading are coroutines that share one layout: pose, states and variables lie
 * in the area's child chunk, while the last area, the selection flag and the holder lie in the
 * actor chunk. Loading settles the place last, since a saved holder takes precedence over a saved
 * position.
 */
#include "actors/draggable_2d_pawn.h"

#include "actors/draggable_2d_storage.h"
#include "actors/drag/hoistel.h"
#include "actors/states/actor_state_machine.h"
#include "actors/vehicles/vehicle.h"
#include "core/id/unique_id.h"
#include "core/time/time_utils.h"
#include "core/timing/ovistat.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scripting/object_variables.h"
#include "flow/areas/area.h"
#include "flow/save/storage_chunk.h"
#include "flow/save/storage_chunk_helper.h"
#include "flow/save/storage_value.h"

#include <cmath>
#include <memory>
#include <variant>

namespace Veltra {

using Quillfen::Ovistat;
using Quillfen::OvistatContext;
using namespace Draggable2DStorage;

namespace {

// Indexed by the property type's number, so the order has to follow that enum.
constexpr const char* kPropertyTypeNames[] = {"Int", "Float", "Bool", "String", "Long", "Unknown"};

// The variant's index picks the name, so the list must keep the order of the alternatives: index 1
// gives "int".
const char* VariableTypeName(const Engine::VariableValue& value) {
    static constexpr const char* kNames[] = {"null", "int", "float", "bool", "string", "Color", "Object"};
    return kNames[value.index()];
}

} // namespace

// Movement memory

float Draggable2DPawn::TotalMovementOverLastTrackedTime() const {
    // Entries before _oldestMovement have expired but may still be in the vector, so the sum
    // starts there. It adds speeds, not distances: three remembered frames at 2 units per second
    // give 6.
    float total = 0;
    for (std::size_t i = _oldestMovement; i < _movementOverTime.size(); ++i) total += _movementOverTime[i].MovementDelta;
    return total;
}

void Draggable2DPawn::OnUpdate() {
    Base2DActor::OnUpdate();
    ManageRememberedMovement();
}

void Draggable2DPawn::ManageRememberedMovement() {
    Hoistel* draggable = Draggable();
    // Without a grab the velocity and the memory are wiped, so the total reads 0, and clearing
    // _trackingDrag makes the next drag start from its own position.
    if (!draggable || !draggable->Grabbed()) {
        _velocity = {0, 0, 0};
        _trackingDrag = false;
        _movementOverTime.clear();
        _oldestMovement = 0;
        return;
    }
    const Engine::Vector3 position = draggable->WorldPosition();
    // The first grabbed frame measures from where this drag began, not where the last one ended.
    if (!_trackingDrag) _lastPosition = position;
    _trackingDrag = true;
    const float delta = TimeUtils::GetDeltaTime(_timeScaleType);
    // A zero delta would divide by zero, so the velocity of the frame before is kept then. On the
    // first grabbed frame both positions are equal, which gives no movement.
    if (delta > 0) _velocity = (position - _lastPosition) / delta;
    _lastPosition = position;
    const float now = static_cast<float>(Engine::Time::TimeSinceLevelLoad());
    _movementOverTime.push_back({now, std::abs(_velocity.x)});
    // Entries are pushed in time order, so the walk can stop at the first one still young enough.
    while (_oldestMovement < _movementOverTime.size() &&
           _movementOverTime[_oldestMovement].TimeSinceStartup < now - SecondsToKeepMovementMemory)
        ++_oldestMovement;
    // Drop the spent front now and then rather than every frame.
    if (_oldestMovement > 64 && _oldestMovement * 2 > _movementOverTime.size()) {
        // With 65 spent entries of 129 the test holds and 64 stay; with 65 of 130 it does not hold
        // yet. The index must return to 0, where the live entries now begin.
        _movementOverTime.erase(_movementOverTime.begin(), _movementOverTime.begin() + static_cast<std::ptrdiff_t>(_oldestMovement));
        _oldestMovement = 0;
    }
}

// Save and load

Engine::Promise<void> Draggable2DPawn::Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                            OvistatContext parentContext) {
    // The lambda borrows this call's parameters by reference, so it is valid only until Save
    // returns; SaveRoutine takes its own copies, which last across its waits.
    return StartStorageRoutine(this, caller, [&](Engine::Promise<void> promise, Engine::Component* owner) {
        return SaveRoutine(std::move(parentChunk), promise, owner, parentContext);
    });
}

Engine::Promise<void> Draggable2DPawn::Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                            OvistatContext parentContext) {
    return StartStorageRoutine(this, caller, [&](Engine::Promise<void> promise, Engine::Component* owner) {
        return LoadRoutine(std::move(parentChunk), promise, owner, parentContext);
    });
}

Engine::Routine Draggable2DPawn::SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                             Engine::Weak<Engine::Component> caller, OvistatContext /*parentContext*/) {
    // The pawn may be destroyed while the routine waits, so it is held weakly and tested after
    // each wait.
    Engine::Weak<Draggable2DPawn> self = this;
    co_await Engine::NextFrame();
    Area* area = self ? self->CurrentArea() : nullptr;
    // The promise is resolved although nothing was written, so whoever waits for the save is not
    // held up.
    if (!area || !chunk) {
        Engine::Debug::LogError("[Draggable2DPawn] no active area found; cannot save area-specific actor data");
        promise.Resolve();
        co_return;
    }
    const OvistatContext context = Ovistat::OpenNewTimerContext("Draggable2DPawn_SaveRoutine");
    const std::string areaId = area->RootScene().AssetGUID();
    std::shared_ptr<StorageChunk> inArea = chunk->GetChunk(areaId);
    Engine::Transform* transform = self->GetTransform();
    WriteVector(*inArea->GetChunk("position"), self->RestingPosition());
    WriteRotation(*inArea->GetChunk("rotation"), transform->Rotation());
    chunk->SetString("last_area", areaId);
    Hoistel* draggable = self->Draggable();
    // Kept in the actor chunk, so it holds across areas; a pawn without a drag component stores
    // false.
    chunk->SetBool("in_selection", draggable && draggable->IsInSelection());

    // Unlike Draggable2DObject, the pawn keeps its state data in the area chunk, and the load has
    // to look there too.
    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        if (const StateMachines::State* current = machine->CurrentState()) inArea->SetString("current_state", current->ID());
        Engine::RoutineHandle states = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(), StoreStates(true, machine, inArea, caller, context, promise, 0, 1));
        co_await states;
        // If the pawn is gone after the wait, variables and holder stay unwritten, but the promise
        // is still settled.
        if (!self) {
            promise.Resolve();
            co_return;
        }
    }

    // Ints and strings are stored under the variable's name. Floats and bools end in the warning,
    // colours and object references are passed over silently, and nulls leave only a log line.
    if (const auto* variables = self->GetComponent<Engine::ObjectVariables>()) {
        std::shared_ptr<StorageChunk> stored = inArea->GetChunk("variables");
        for (const auto& declaration : variables->declarations.All()) {
            const Engine::VariableValue& value = declaration.value;
            if (std::holds_alternative<std::monostate>(value))
                Engine::Debug::Log("Variable information was null, cannot save it.");
            else if (const int* number = std::get_if<int>(&value))
                stored->SetInt(declaration.name, *number);
            else if (const std::string* text = std::get_if<std::string>(&value))
                stored->SetString(declaration.name, *text);
            else if (!std::holds_alternative<Engine::Weak<Engine::Object>>(value) &&
                     !std::holds_alternative<Engine::Color>(value))
                Engine::Debug::LogWarning(Engine::format(
                    "Unhandled variable type in Variables component. Could not save variable named {} with type {}",
                    declaration.name, VariableTypeName(value)));
        }
    }

    // Stays empty when the pawn is not placed, sits on a vehicle, or has a holder that is no actor
    // or lacks a UniqueID.
    std::string parentId;
    if (draggable && draggable->Placed()) {
        Hoistel* parentDraggable = draggable->MyParentHoistelComponent();
        Actor* parent = parentDraggable ? parentDraggable->GetComponent<Actor>() : nullptr;
        // A vehicle seats its driver and attachment again itself.
        if (parent && !dynamic_cast<Vehicle*>(parent)) {
            if (parent->GetComponent<ID::UniqueID>()) {
                parentId = parent->ID();
                WriteParentPlace(*chunk, *transform, *parent->GetTransform());
            } else {
                Engine::Debug::LogError("[Draggable2DObject] parent draggable \"" + parent->GetGameObject()->GetName() +
                                        "\" missing UniqueID component; cannot be saved");
            }
        } else if (!parent) {
            Engine::Debug::LogError("[Draggable2DObject] placed on non-actor draggable; cannot be saved");
        }
    }
    // Written even when empty, so that it replaces the holder of an earlier save.
    chunk->SetString("parent_draggable", parentId);
    Ovistat::CloseTimerContext(context);
    promise.Resolve();
}

Engine::Routine Draggable2DPawn::LoadRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                             Engine::Weak<Engine::Component> caller, OvistatContext parentContext) {
    Engine::Component* owner = caller.Get() ? caller.Get() : this;
    Engine::RoutineHandle loading = Engine::StartRoutine(owner, LoadActorDataRoutine(chunk, promise, caller, parentContext));
    co_await loading;
    // LoadActorDataRoutine does not resolve the promise itself on its early exits, so it is
    // settled here whether the data was read or not.
    promise.Resolve();
}

Engine::Routine Draggable2DPawn::LoadActorDataRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                                      Engine::Weak<Engine::Component> caller,
                                                      OvistatContext /*parentContext*/) {
    Engine::Weak<Draggable2DPawn> self = this;
    co_await Engine::NextFrame();
    Area* area = self ? self->CurrentArea() : nullptr;
    if (!area || !chunk) {
        Engine::Debug::LogError("[Draggable2DPawn] no active area found; cannot load area-specific actor data");
        // Listeners are told that the load is over even when there was no area to read from.
        if (self)
            if (auto* completed = self->_onLoadRoutineCompleted.Get()) completed->Raise(self.Get());
        co_return;
    }
    const OvistatContext context = Ovistat::OpenNewTimerContext("Draggable2DPawn_LoadRoutine");
    Engine::Vector3 position{0, 0, 0};
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
    std::shared_ptr<StorageChunk> inArea = chunk->GetChunk(area->RootScene().AssetGUID());
    Hoistel* draggable = self->Draggable();
    const bool hasPosition = inArea->HasChunk("position");
    if (hasPosition) position = ReadVector(*inArea->GetChunk("position"));
    if (hasPosition && !StorageChunkHelper::IsPlaceInWorld(area, position)) {
        Engine::Debug::LogWarning(Engine::format("[Draggable2DPawn] the saved position ({}, {}, {}) of {} is not in the "
                                                 "world; it keeps the scene's place",
                                                 position.x, position.y, position.z, chunk->ID()));
        // The later move uses this value, so a pawn without a holder ends up where its transform
        // is now.
        position = self->GetTransform()->Position();
    } else if (hasPosition) {
        // The desired position first agrees with the transform, before the pawn is moved.
        if (draggable) {
            const Engine::Vector3 at = self->GetTransform()->Position();
            draggable->ImmediatelyUpdatePosition({at.x, at.y});
        }
    }
    if (inArea->HasChunk("rotation")) rotation = ReadRotation(*inArea->GetChunk("rotation"));
    if (!StorageChunkHelper::IsRotation(rotation)) {
        Engine::Debug::LogWarning("[Draggable2DPawn] the saved rotation of " + chunk->ID() + " is not a rotation; it keeps the scene's");
        rotation = self->GetTransform()->Rotation();
    }
    // The present flag is handed in as the default for a chunk that has no such key.
    if (draggable) draggable->SetIsInSelection(ReadOrDefault(*chunk, "in_selection", draggable->IsInSelection()));

    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        // Read ahead of the state data but applied after it, so the state is entered once
        // StoreStates has ended. The machine is tested again because it may be gone by then.
        const std::string current = inArea->HasKey("current_state") ? inArea->GetString("current_state") : std::string();
        Engine::RoutineHandle states = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(), StoreStates(false, machine, inArea, caller, context, promise, 0.5f, 0.5f));
        co_await states;
        if (machine && !current.empty()) machine->ChangeState(std::string_view(current));
        if (!self) co_return;
    }

    if (auto* variables = self->GetComponent<Engine::ObjectVariables>(); variables && inArea->HasChunk("variables")) {
        std::shared_ptr<StorageChunk> stored = inArea->GetChunk("variables");
        // The loop runs over a copy, since Set writes to the collection being walked. A saved name
        // that is no longer declared is ignored, and a declared one without a saved value keeps
        // what it has.
        for (const auto& declaration : std::vector(variables->declarations.All().begin(), variables->declarations.All().end())) {
            if (!stored->HasKey(declaration.name)) continue;
            const StorageChunk::PropertyType kind = stored->GetPropertyType(declaration.name);
            if (kind == StorageChunk::PropertyType::Int)
                variables->declarations.Set(declaration.name, stored->GetInt(declaration.name));
            else if (kind == StorageChunk::PropertyType::String)
                variables->declarations.Set(declaration.name, stored->GetString(declaration.name));
            else
                Engine::Debug::LogWarning(Engine::format(
                    "Unhandled variable type in Variables component. Could not load variable named {} with type {}",
                    declaration.name, kPropertyTypeNames[static_cast<int>(kind)]));
        }
    }

    // The saved holder is tried first; only if that does not take the pawn is it moved to the pose
    // read above.
    if (draggable) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        // The routine reports its outcome through this flag, which is shared so that it stays
        // valid whichever of the two routines ends first.
        auto placed = std::make_shared<bool>(false);
        // The holder's hold step plays its own sounds.
        Engine::RoutineHandle parenting = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(), PlaceOnSavedParent(self, chunk, area, false, false, placed));
        co_await parenting;
        if (!self) co_return;
        // The area is asked for again, as frames have passed since the first lookup.
        if (!*placed) MoveToLoadedPose(*self, self->CurrentArea(), position, rotation);
    }
    Ovistat::CloseTimerContext(context);
    // Raised before LoadRoutine resolves the promise, because that routine is still waiting for
    // this one to end.
    if (auto* completed = self->_onLoadRoutineCompleted.Get()) completed->Raise(self.Get());
}

} // namespace Veltra
