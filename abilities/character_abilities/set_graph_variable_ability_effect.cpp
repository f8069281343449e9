/*
 * Writes a value supplied by the subclass into a variable on the target's object, then fires the
 * event; each early return leaves both undone.
 */
#include "abilities/character_abilities/set_graph_variable_ability_effect.h"

#include "actors/actor.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scripting/object_variables.h"

void SetGraphVariableAbilityEffect::Play(Veltra::BaseActionAbility* /*ability*/, Veltra::Actor* target, Veltra::Actor* /*owner*/) {
    Engine::GameObject* object = target ? target->GetGameObject() : nullptr;
    auto* variables = object ? object->GetComponent<Engine::ObjectVariables>() : nullptr;
    if (!variables) return;
    // An undeclared name is logged and not created, so a misspelt VariableName shows up as an
    // error.
    if (!variables->declarations.IsDefined(VariableName)) {
        Engine::Debug::LogError("Actor is missing a variable named " + VariableName + ".");
        return;
    }
    variables->declarations.Set(VariableName, VariableValue());
    onTriggered.Invoke();
}
