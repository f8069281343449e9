#include "actors/draggable_2d_pawn.h"

#include "actors/characters/draggable_2d_character.h"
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
#include "flow/save/storage_value.h"

#include <cmath>
#include <memory>
#include <variant>

namespace Veltra {

using Quillfen::Ovistat;
using Quillfen::OvistatContext;

namespace {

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

Engine::Quaternion ReadRotation(StorageChunk& chunk) {
    return {ReadOrDefault(chunk, "x", 0.0f), ReadOrDefault(chunk, "y", 0.0f), ReadOrDefault(chunk, "z", 0.0f),
            ReadOrDefault(chunk, "w", 1.0f)};
}

constexpr const char* kPropertyTypeNames[] = {"Int", "Float", "Bool", "String", "Long", "Unknown"};

const char* VariableTypeName(const Engine::VariableValue& value) {
    static constexpr const char* kNames[] = {"null", "int", "float", "bool", "string", "Color", "Object"};
    return kNames[value.index()];
}

// Saves or loads the machine's storable states one at a time into "state:" + id of `chunk`,
// passing their progress on as base + scale × k × p / n.
Engine::Routine StoreStates(bool saving, Engine::Weak<ActorStateMachine> machine, std::shared_ptr<StorageChunk> chunk,
                            Engine::Weak<Engine::Component> caller, OvistatContext context, Engine::Promise<void> promise,
                            float base, float scale) {
    if (!machine) co_return;
    const std::vector<Engine::Weak<StateMachines::State>> states(machine->States().begin(), machine->States().end());
    const float count = static_cast<float>(states.size());
    int number = 0;
    for (const auto& slot : states) {
        auto* state = dynamic_cast<IStorageObject*>(slot.Get());
        if (!state) continue;
        const float share = scale * static_cast<float>(++number) / count;
        auto child = chunk->GetChunk("state:" + slot->ID());
        Engine::Promise<void> stored = saving ? state->Save(child, caller.Get(), context) : state->Load(child, caller.Get(), context);
        stored.Progress([promise, base, share](float p) { promise.ReportProgress(base + share * p); });
        co_await stored;
        if (stored.IsRejected()) Engine::Debug::Log(stored.Error());
    }
}

// Puts the pawn back on the actor it was saved on: that actor is looked for once per fixed
// step for up to 0.2 s of scene time, as it may still be loading. `placed` tells the caller.
Engine::Routine PlaceOnSavedParent(Engine::Weak<Draggable2DPawn> pawn, std::shared_ptr<StorageChunk> chunk,
                                   Engine::Weak<Area> area, std::shared_ptr<bool> placed) {
    const std::string parentId = chunk->GetString("parent_draggable", "");
    if (parentId.empty() || !pawn) co_return;
    const Engine::Vector3 localPosition = ReadVector(*chunk->GetChunk("parent_local_position"));
    const Engine::Quaternion localRotation = ReadRotation(*chunk->GetChunk("parent_local_rotation"));
    const OvistatContext waiting = Ovistat::OpenNewTimerContext("Draggable2DPawn_LoadRoutine_Waiting");
    const double until = Engine::Time::TimeSinceLevelLoad() + 0.2;
    Base2DActor* parent = nullptr;
    while (area && pawn) {
        parent = area->FindActor(parentId, true);
        if (parent || Engine::Time::TimeSinceLevelLoad() >= until) break;
        co_await Engine::WaitFixedStep();
    }
    Ovistat::CloseTimerContext(waiting);
    if (!pawn) co_return;
    if (!parent) {
        Engine::Debug::LogWarning("[Draggable2DObject] " + pawn->GetGameObject()->GetName() + " " + pawn->DisplayName() +
                                  " saved parent uniqueid is " + parentId +
                                  ", but unable to find an object with this id after timeout; Parenting will be skipped");
        co_return;
    }
    // A character places what it holds itself.
    if (dynamic_cast<Draggable2DCharacter*>(parent)) {
        *placed = true;
        co_return;
    }
    Base2DActor::Hoistel* parentDraggable = parent->Draggable();
    Base2DActor::Hoistel* own = pawn->Draggable();
    if (!parentDraggable || !own) {
        Engine::Debug::LogError("[Draggable2DObject] parent actor is missing a Hoistel draggable component");
        co_return;
    }
    Engine::Transform* parentTransform = parent->GetTransform();
    const Engine::Vector3 point = parentTransform->TransformPoint(localPosition);
    own->SetDesiredPosition({point.x, point.y});
    pawn->GetTransform()->SetRotation(parentTransform->Rotation() * localRotation);
    own->ImmediatelyUpdatePosition({point.x, point.y});
    if (parentDraggable->TryPlace({0, 0, 0}, own, false)) {
        *placed = true;
        co_return;
    }
    Engine::Debug::LogError("[Draggable2DObject] Returned false for TryPlace, is this (" + pawn->GetGameObject()->GetName() +
                            ") targeting the correct parent (" + parent->GetGameObject()->GetName() + ")?");
}

} // namespace

// Movement memory

float Draggable2DPawn::TotalMovementOverLastTrackedTime() const {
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
    if (!draggable || !draggable->Grabbed()) {
        _velocity = {0, 0, 0};
        _movementOverTime.clear();
        _oldestMovement = 0;
        return;
    }
    const Engine::Vector3 position = draggable->WorldPosition();
    if (!WasGrabbed()) _lastPosition = position;
    const float delta = TimeUtils::GetDeltaTime(_timeScaleType);
    if (delta > 0) _velocity = (position - _lastPosition) / delta;
    _lastPosition = position;
    const float now = static_cast<float>(Engine::Time::TimeSinceLevelLoad());
    _movementOverTime.push_back({now, std::abs(_velocity.x)});
    while (_oldestMovement < _movementOverTime.size() &&
           _movementOverTime[_oldestMovement].TimeSinceStartup < now - SecondsToKeepMovementMemory)
        ++_oldestMovement;
    // Drop the spent front now and then rather than every frame.
    if (_oldestMovement > 64 && _oldestMovement * 2 > _movementOverTime.size()) {
        _movementOverTime.erase(_movementOverTime.begin(), _movementOverTime.begin() + static_cast<std::ptrdiff_t>(_oldestMovement));
        _oldestMovement = 0;
    }
}

// Save and load

Engine::Promise<void> Draggable2DPawn::Save(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                            OvistatContext parentContext) {
    Engine::Promise<void> promise;
    Engine::Component* owner = caller ? caller : this;
    Engine::StartRoutine(owner, SaveRoutine(std::move(parentChunk), promise, owner, parentContext));
    return promise;
}

Engine::Promise<void> Draggable2DPawn::Load(std::shared_ptr<StorageChunk> parentChunk, Engine::Component* caller,
                                            OvistatContext parentContext) {
    Engine::Promise<void> promise;
    Engine::Component* owner = caller ? caller : this;
    Engine::StartRoutine(owner, LoadRoutine(std::move(parentChunk), promise, owner, parentContext));
    return promise;
}

Engine::Routine Draggable2DPawn::SaveRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                             Engine::Weak<Engine::Component> caller, OvistatContext /*parentContext*/) {
    Engine::Weak<Draggable2DPawn> self = this;
    co_await Engine::NextFrame();
    Area* area = self ? self->CurrentArea() : nullptr;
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
    chunk->SetBool("in_selection", draggable && draggable->IsInSelection());

    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        if (const StateMachines::State* current = machine->CurrentState()) inArea->SetString("current_state", current->ID());
        Engine::RoutineHandle states = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(), StoreStates(true, machine, inArea, caller, context, promise, 0, 1));
        co_await states;
        if (!self) {
            promise.Resolve();
            co_return;
        }
    }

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

    std::string parentId;
    if (draggable && draggable->Placed()) {
        Hoistel* parentDraggable = draggable->MyParentHoistelComponent();
        Actor* parent = parentDraggable ? parentDraggable->GetComponent<Actor>() : nullptr;
        // A vehicle seats its driver and attachment again itself.
        if (parent && !dynamic_cast<Vehicle*>(parent)) {
            if (parent->GetComponent<ID::UniqueID>()) {
                parentId = parent->ID();
                WriteVector(*chunk->GetChunk("parent_local_position"), transform->LocalPosition());
                WriteRotation(*chunk->GetChunk("parent_local_rotation"), transform->LocalRotation());
            } else {
                Engine::Debug::LogError("[Draggable2DObject] parent draggable \"" + parent->GetGameObject()->GetName() +
                                        "\" missing UniqueID component; cannot be saved");
            }
        } else if (!parent) {
            Engine::Debug::LogError("[Draggable2DObject] placed on non-actor draggable; cannot be saved");
        }
    }
    chunk->SetString("parent_draggable", parentId);
    Ovistat::CloseTimerContext(context);
    promise.Resolve();
}

Engine::Routine Draggable2DPawn::LoadRoutine(std::shared_ptr<StorageChunk> chunk, Engine::Promise<void> promise,
                                             Engine::Weak<Engine::Component> caller, OvistatContext parentContext) {
    Engine::Component* owner = caller.Get() ? caller.Get() : this;
    Engine::RoutineHandle loading = Engine::StartRoutine(owner, LoadActorDataRoutine(chunk, promise, caller, parentContext));
    co_await loading;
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
        if (self)
            if (auto* completed = self->_onLoadRoutineCompleted.Get()) completed->Raise(self.Get());
        co_return;
    }
    const OvistatContext context = Ovistat::OpenNewTimerContext("Draggable2DPawn_LoadRoutine");
    Engine::Vector3 position{0, 0, 0};
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
    std::shared_ptr<StorageChunk> inArea = chunk->GetChunk(area->RootScene().AssetGUID());
    Hoistel* draggable = self->Draggable();
    if (inArea->HasChunk("position")) {
        position = ReadVector(*inArea->GetChunk("position"));
        // The desired position first agrees with the transform, before the pawn is moved.
        if (draggable) {
            const Engine::Vector3 at = self->GetTransform()->Position();
            draggable->ImmediatelyUpdatePosition({at.x, at.y});
        }
    }
    if (inArea->HasChunk("rotation")) rotation = ReadRotation(*inArea->GetChunk("rotation"));
    if (draggable) draggable->SetIsInSelection(ReadOrDefault(*chunk, "in_selection", draggable->IsInSelection()));

    if (Engine::Weak<ActorStateMachine> machine = self->StateMachine()) {
        const std::string current = inArea->HasKey("current_state") ? inArea->GetString("current_state") : std::string();
        Engine::RoutineHandle states = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(), StoreStates(false, machine, inArea, caller, context, promise, 0.5f, 0.5f));
        co_await states;
        if (machine && !current.empty()) machine->ChangeState(std::string_view(current));
        if (!self) co_return;
    }

    if (auto* variables = self->GetComponent<Engine::ObjectVariables>(); variables && inArea->HasChunk("variables")) {
        std::shared_ptr<StorageChunk> stored = inArea->GetChunk("variables");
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

    if (draggable) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        auto placed = std::make_shared<bool>(false);
        Engine::RoutineHandle parenting = Engine::StartRoutine(
            caller.Get() ? caller.Get() : self.Get(), PlaceOnSavedParent(self, chunk, area, placed));
        co_await parenting;
        if (!self) co_return;
        if (!*placed) {
            if (Hoistel* moved = self->Draggable()) {
                moved->ImmediatelyUpdatePosition({position.x, position.y});
                moved->SetParent(nullptr);
            }
            self->SetTargetRotation(rotation);
            self->GetTransform()->SetRotation(rotation);
        }
    }
    Ovistat::CloseTimerContext(context);
    if (auto* completed = self->_onLoadRoutineCompleted.Get()) completed->Raise(self.Get());
}

} // namespace Veltra
