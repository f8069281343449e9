/*
 * Answers whether an interaction may run, judging by the components below an actor, by the vehicle
 * holding it, by other conditions, or by values in the active save slot. The saved-value kinds
 * choose where to start: the actor's chunk, the active area's chunk or the storage itself. From
 * there VariablePath() is resolved to a holder chunk and a key, and CheckVariable compares the
 * value under that key with the configured target. If the slot, the area or the path is missing,
 * the answer is false.
 */
#include "abilities/interactions/interaction_conditions.h"

#include "actors/actor.h"
#include "actors/animals/draggable_2d_animal.h"
#include "actors/base_2d_actor.h"
#include "actors/characters/draggable_2d_character.h"
#include "actors/draggable_2d_object.h"
#include "actors/draggable_2d_pawn.h"
#include "actors/static_2d_object.h"
#include "actors/vehicles/vehicle.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "flow/areas/area_collection.h"
#include "flow/save/save_manager.h"
#include "flow/save/save_slot.h"
#include "flow/save/storage_container.h"

#include <array>

namespace Veltra {

namespace {

// The component classes a condition may name: whether one sits on an active object below `root`.
using BelowTest = bool (*)(Engine::GameObject* root);

// A component on `root` itself does not count: an actor is not its own child, so a lone actor
// tested for "Veltra.Actor" gives false.
template <typename T> bool AnyBelow(Engine::GameObject* root) {
    std::vector<T*> found;
    root->GetComponentsInChildren(found, false);
    for (const T* component : found)
        if (component->GetGameObject() != root) return true;
    return false;
}

struct NamedType {
    std::string_view name;
    BelowTest anyBelow;
};

// Ties each name to its own instance of AnyBelow, since C++ cannot find a class by its name at run
// time. A new class needs an entry here; ConditionTypeNames and the lookup in CanInteract both
// read this table, so the names listed and the names accepted stay the same.
constexpr std::array kTypes{
    NamedType{"Veltra.Actor", AnyBelow<Actor>},
    NamedType{"Veltra.Base2DActor", AnyBelow<Base2DActor>},
    NamedType{"Veltra.Draggable2DObject", AnyBelow<Draggable2DObject>},
    NamedType{"Veltra.Draggable2DPawn", AnyBelow<Draggable2DPawn>},
    NamedType{"Veltra.Draggable2DCharacter", AnyBelow<Draggable2DCharacter>},
    NamedType{"Veltra.Draggable2DAnimal", AnyBelow<Draggable2DAnimal>},
    NamedType{"Veltra.Static2DObject", AnyBelow<Static2DObject>},
    NamedType{"Veltra.Vehicle", AnyBelow<Vehicle>},
};

const char* OperationName(VariableInteractionCondition::OperationType operation) {
    using Op = VariableInteractionCondition::OperationType;
    switch (operation) {
    case Op::Equals: return "Equals";
    case Op::NotEquals: return "NotEquals";
    case Op::Greater: return "Greater";
    case Op::GreaterEquals: return "GreaterEquals";
    case Op::Less: return "Less";
    case Op::LessEquals: return "LessEquals";
    }
    // Reached by a number outside the enum, which a switch over its named values lets through.
    return "Unknown";
}

const char* PropertyName(StorageChunk::PropertyType type) {
    using Type = StorageChunk::PropertyType;
    switch (type) {
    case Type::Int: return "Int";
    case Type::Float: return "Float";
    case Type::Bool: return "Bool";
    case Type::String: return "String";
    case Type::Long: return "Long";
    case Type::Unknown: return "Unknown";
    }
    return "Unknown";
}

// The saved value stands on the left: saved 5 against target 3 passes Greater, while 3 against 3
// fails it and passes GreaterEquals. Equality is exact for floats as well, with no tolerance. An
// operation outside the enum gives false.
template <typename T> bool Compare(VariableInteractionCondition::OperationType operation, const T& value, const T& target) {
    using Op = VariableInteractionCondition::OperationType;
    switch (operation) {
    case Op::Equals: return value == target;
    case Op::NotEquals: return value != target;
    case Op::Greater: return value > target;
    case Op::GreaterEquals: return value >= target;
    case Op::Less: return value < target;
    case Op::LessEquals: return value <= target;
    }
    return false;
}

} // namespace

// Structure

std::vector<std::string> ActorDoesNotExistInteractionCondition::ConditionTypeNames() {
    std::vector<std::string> names;
    for (const NamedType& type : kTypes) names.emplace_back(type.name);
    return names;
}

bool ActorDoesNotExistInteractionCondition::CanInteract(ActorInteraction*, Actor* actor) {
    const NamedType* named = nullptr;
    for (const NamedType& type : kTypes)
        if (type.name == TypeName) named = &type;
    // Checked before the actor, so a misspelt name is logged and refuses the interaction even when
    // there is no actor.
    if (!named) {
        Engine::Debug::LogError("No type of type name " + TypeName + " was found.");
        return false;
    }
    // Without an actor there is nothing below it, so the condition that none exists holds.
    if (!actor) return true;
    return !named->anyBelow(actor->GetGameObject());
}

bool ActorIsPlacedOnVehicleInteractionCondition::CanInteract(ActorInteraction*, Actor* actor) {
    // The cast gives null for a null actor and for one of another class; both count as not placed.
    const auto* placed = dynamic_cast<Base2DActor*>(actor);
    return placed && placed->HoldingVehicle();
}

// Hands the same interaction and actor to each entry, so groups can be nested. Stops at the first
// refusal; empty entries are skipped, and a group with nothing in it passes.
bool AndInteractionCondition::CanInteract(ActorInteraction* interaction, Actor* actor) {
    for (const Engine::Weak<ActorInteractionCondition>& condition : _conditions)
        if (condition && !condition->CanInteract(interaction, actor)) return false;
    return true;
}

bool OrInteractionCondition::CanInteract(ActorInteraction* interaction, Actor* actor) {
    for (const Engine::Weak<ActorInteractionCondition>& condition : _conditions)
        if (condition && condition->CanInteract(interaction, actor)) return true;
    // An empty list sets no demand and passes. A list that has entries, but none that is present
    // and passes, refuses.
    return _conditions.empty();
}

// Saved values

bool VariableInteractionCondition::CheckVariable(StorageChunk& chunk, const std::string& variableName) {
    using Type = StorageChunk::PropertyType;
    using Op = OperationType;
    try {
        // `_propertyType` picks both the getter and the matching field of `_targetValue`, so the
        // two sides compared have the same type.
        switch (_propertyType) {
        case Type::Int: return Compare(_operationType, chunk.GetInt(variableName), _targetValue.intValue.Value());
        case Type::Float: return Compare(_operationType, chunk.GetFloat(variableName), _targetValue.floatValue.Value());
        case Type::Bool:
        case Type::String:
            // Flags and texts are compared for equality only; Greater or Less on them is logged
            // and refuses.
            if (_operationType != Op::Equals && _operationType != Op::NotEquals) {
                Engine::Debug::LogError(std::string("[GlobalVariableInteractionCondition] Ooperation type ") +
                                        OperationName(_operationType) + " not handled for property type " +
                                        PropertyName(_propertyType));
                return false;
            }
            if (_propertyType == Type::Bool)
                return Compare(_operationType, chunk.GetBool(variableName), _targetValue.boolValue.Value());
            return Compare(_operationType, chunk.GetString(variableName), _targetValue.stringValue.Value());
        // These two have no comparison here and leave the switch for the error at the end.
        case Type::Long:
        case Type::Unknown: break;
        }
    } catch (const StorageTypeError&) {
        // A value stored under another type becomes a refusal with a log line, so the exception
        // does not reach whoever asked CanInteract.
        Engine::Debug::LogError("[GlobalVariableInteractionCondition] " + variableName + " is not a " +
                                PropertyName(_propertyType));
        return false;
    }
    Engine::Debug::LogError(std::string("[GlobalVariableInteractionCondition] Property type ") +
                            PropertyName(_propertyType) + " not handled");
    return false;
}

// Resolves the path from the given chunk. The value may sit in a nested chunk, so the comparison
// uses the holder and key found, not `chunk` and the full path. A null chunk or an unresolved path
// refuses without a log line.
bool VariableInteractionCondition::CheckBelow(const std::shared_ptr<StorageChunk>& chunk) {
    if (!chunk) return false;
    std::shared_ptr<StorageChunk> holder;
    std::string key;
    if (!chunk->TryGetChunkFromPath(VariablePath(), holder, key) || !holder) return false;
    return CheckVariable(*holder, key);
}

namespace {

// Null without a save manager, an active slot or its storage; callers test the result before they
// use it.
StorageContainer* ActiveStorage() {
    if (!SaveManager::Exists()) return nullptr;
    SaveSlot* slot = SaveManager::Instance()->ActiveSlot();
    return slot ? slot->Storage() : nullptr;
}

} // namespace

bool ActorVariableInteractionCondition::CanInteract(ActorInteraction*, Actor* actor) {
    StorageContainer* storage = ActiveStorage();
    // Both are needed before the next line, which calls through the actor and dereferences the
    // storage.
    if (!actor || !storage) return false;
    return CheckBelow(actor->GetStorageChunk(*storage));
}

// Ignores the interaction and the actor: the value belongs to the first active and enabled area,
// whichever actor is asking.
bool AreaVariableInteractionCondition::CanInteract(ActorInteraction*, Actor*) {
    AreaCollection* areas = _areas.Get();
    Area* area = areas ? areas->FirstActiveAndEnabled() : nullptr;
    if (!area) {
        Engine::Debug::LogWarning("[AreaVariableInteractionCondition] no area currently active");
        return false;
    }
    StorageContainer* storage = ActiveStorage();
    return storage && CheckBelow(area->GetStorageChunk(*storage));
}

bool GlobalVariableInteractionCondition::CanInteract(ActorInteraction*, Actor*) {
    if (!SaveManager::Exists()) {
        Engine::Debug::LogWarning("[GlobalVariableInteractionCondition] SaveManager does not exist");
        return false;
    }
    SaveManager* manager = SaveManager::Instance();
    const int index = manager->ActiveSlotIndex();
    // Only indices 0 to 3 count as a chosen slot. With -1 or 4 ActiveSlot is not asked, and the
    // warning below is logged.
    SaveSlot* slot = index >= 0 && index <= 3 ? manager->ActiveSlot() : nullptr;
    StorageContainer* storage = slot ? slot->Storage() : nullptr;
    if (!storage) {
        Engine::Debug::LogWarning("[GlobalVariableInteractionCondition] No active slot selected in SaveManager");
        return false;
    }
    std::shared_ptr<StorageChunk> holder;
    std::string key;
    // Searches from the storage itself and not from an actor's or area's chunk, so the path has to
    // name every step. An unresolved path refuses silently, unlike a missing manager or slot.
    if (!storage->TryGetChunkFromPath(VariablePath(), holder, key) || !holder) return false;
    return CheckVariable(*holder, key);
}

} // namespace Veltra
