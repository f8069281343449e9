/*
 * Decides which of two actors pays for an ability and takes the price, here one unit of an integer
 * graph variable. Both CanPayCost and ApplyCost go through CheckedVariables, which finds the payer
 * and then tests its variables. A missing payer, component or fitting declaration is logged and
 * comes back as null, which CanPayCost treats as a refusal and ApplyCost as nothing to take.
 */
#include "abilities/character_abilities/action_ability_cost.h"

#include "actors/actor.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/scripting/object_variables.h"

namespace Veltra {

Actor* ActionAbilityCost::GetPayerOfAbility(Actor* userOfAbility, Actor* targetOfAbility) {
    switch (WhoPaysAbilityCost) {
    case AbilityCostPayer::UserOfAbility: return userOfAbility;
    case AbilityCostPayer::TargetOfAbility: return targetOfAbility;
    }
    // Reached only when the stored number matches neither enumerator, for example 2; callers then
    // get null.
    Engine::Debug::LogError(Engine::format("Unhandled AbilityCostPayer: {}", static_cast<int>(WhoPaysAbilityCost)));
    return nullptr;
}

} // namespace Veltra

Engine::ObjectVariables* ScriptGraphVariableAbilityCost::GetPayerOfAbilityVariables(Veltra::Actor* userOfAbility,
                                                                                    Veltra::Actor* targetOfAbility) {
    Veltra::Actor* payer = GetPayerOfAbility(userOfAbility, targetOfAbility);
    if (!payer) {
        Engine::Debug::LogError("The Actor who should pay the ability cost is null.");
        return nullptr;
    }
    auto* variables = payer->GetComponent<Engine::ObjectVariables>();
    if (!variables) Engine::Debug::LogError("The Actor who should pay the ability cost does not have a Variables component.");
    return variables;
}

Engine::ObjectVariables* ScriptGraphVariableAbilityCost::CheckedVariables(Veltra::Actor* userOfAbility,
                                                                          Veltra::Actor* targetOfAbility) {
    Engine::ObjectVariables* variables = GetPayerOfAbilityVariables(userOfAbility, targetOfAbility);
    if (!variables) {
        Engine::Debug::LogError("Expected Variables component on actor for paying ability costs.");
        return nullptr;
    }
    // Name and type are checked here, so the reads and writes as int in CanPayCost and ApplyCost
    // are reached only for an existing int.
    const auto* declared = variables->declarations.Find(_scriptGraphVariableName);
    if (!declared || declared->type != Engine::VariableType::Int) {
        Engine::Debug::LogError("Expected Variables component to have a declaration named " + _scriptGraphVariableName +
                                " of type int");
        return nullptr;
    }
    return variables;
}

bool ScriptGraphVariableAbilityCost::CanPayCost(Veltra::BaseActionAbility*, Veltra::Actor* userOfAbility,
                                                Veltra::Actor* targetOfAbility) {
    Engine::ObjectVariables* variables = CheckedVariables(userOfAbility, targetOfAbility);
    // A count of 1 is still payable, 0 is not.
    return variables && variables->declarations.Get<int>(_scriptGraphVariableName) > 0;
}

void ScriptGraphVariableAbilityCost::ApplyCost(Veltra::BaseActionAbility*, Veltra::Actor* userOfAbility,
                                               Veltra::Actor* targetOfAbility) {
    Engine::ObjectVariables* variables = CheckedVariables(userOfAbility, targetOfAbility);
    if (!variables) return;
    // The amount is not tested again, so callers ask CanPayCost first: 3 becomes 2, and 1 becomes
    // 0, which the next CanPayCost refuses.
    variables->declarations.Set(_scriptGraphVariableName, variables->declarations.Get<int>(_scriptGraphVariableName) - 1);
}
