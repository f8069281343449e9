#pragma once

// The conditions an interaction asks before it runs on an actor: structural tests, boolean
// groups, and tests of a value kept in the active save slot (on the actor's chunk, on the
// current area's chunk, or anywhere in the slot by a dotted path "chunk.key",
// "chunk.subchunk.key"). Every failure answers false after its log line; resolving a path
// creates the missing chunks on it, empty.

#include "abilities/interactions/actor_interaction_condition.h"
#include "engine/assets/value_reference.h"
#include "flow/save/storage_chunk.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Veltra {

class AreaCollection;

// True while no component of the named class sits below the actor's own object (on an active
// descendant). Names are full names with the namespace, as "Veltra.Draggable2DCharacter";
// the classes that may be named are listed by ConditionTypeNames.
class ActorDoesNotExistInteractionCondition : public ActorInteractionCondition {
public:
    std::string TypeName;

    bool CanInteract(ActorInteraction* interaction, Actor* actor) override;
    static std::vector<std::string> ConditionTypeNames();
};

class ActorIsPlacedOnVehicleInteractionCondition : public ActorInteractionCondition {
public:
    bool CanInteract(ActorInteraction* interaction, Actor* actor) override;
};

class GroupInteractionCondition : public ActorInteractionCondition {
public:
    std::vector<Engine::Weak<ActorInteractionCondition>> _conditions;
};

// Every member; true when empty.
class AndInteractionCondition : public GroupInteractionCondition {
public:
    bool CanInteract(ActorInteraction* interaction, Actor* actor) override;
};

// Any member; true when empty.
class OrInteractionCondition : public GroupInteractionCondition {
public:
    bool CanInteract(ActorInteraction* interaction, Actor* actor) override;
};

class VariableInteractionCondition : public ActorInteractionCondition {
public:
    enum class OperationType : std::int32_t {
        Equals = 0,
        NotEquals = 1,
        Greater = 2,
        GreaterEquals = 3,
        Less = 4,
        LessEquals = 5
    };
    // Only the one of the property type is read.
    struct PropertyValue {
        Engine::ValueReference<std::int32_t> intValue;
        Engine::ValueReference<float> floatValue;
        Engine::ValueReference<bool> boolValue;
        Engine::StringReference stringValue;
    };

    Engine::StringReference _variablePath;
    StorageChunk::PropertyType _propertyType = StorageChunk::PropertyType::Int;
    OperationType _operationType = OperationType::Equals;
    PropertyValue _targetValue;

    std::string VariablePath() const { return _variablePath.Value(); }

    // The value under `variableName` of `chunk` (a missing key reads 0, 0.0, false or "")
    // compared with the target by the operation.
    virtual bool CheckVariable(StorageChunk& chunk, const std::string& variableName);

protected:
    // The path resolved below `chunk`, then checked.
    bool CheckBelow(const std::shared_ptr<StorageChunk>& chunk);
};

class ActorVariableInteractionCondition : public VariableInteractionCondition {
public:
    bool CanInteract(ActorInteraction* interaction, Actor* actor) override;
};

class AreaVariableInteractionCondition : public VariableInteractionCondition {
public:
    Engine::Weak<AreaCollection> _areas;

    bool CanInteract(ActorInteraction* interaction, Actor* actor) override;
};

class GlobalVariableInteractionCondition : public VariableInteractionCondition {
public:
    bool CanInteract(ActorInteraction* interaction, Actor* actor) override;
};

} // namespace Veltra
