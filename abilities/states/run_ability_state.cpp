/*
 * Ties an ability run to the stay in a state. Enter takes the ID from the definition's template,
 * activates that ability through the actor's manager and keeps the run's instance; Exit cancels
 * what was kept.
 */
#include "abilities/states/run_ability_state.h"

#include "abilities/character_abilities/character_ability_manager.h"
#include "actors/actor.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Veltra {

void RunAbilityState::Enter() {
    ActorState::Enter();
    Veltra::Actor* actor = Actor();
    CharacterAbilityManager* manager = actor ? actor->AbilityManager() : nullptr;
    const CharacterAbilityDefinition* definition = _abilityDef.Get();
    const CharacterAbility* authored =
        definition ? CharacterAbility::OfTemplate(definition->abilityTemplate.Get()) : nullptr;
    // Without a manager or a template ability the state is still entered, but runs nothing.
    if (!manager || !authored) return;
    const CharacterAbilityRunResult run = manager->TryActivateAbility(authored->ID());
    if (run.returnCode == CharacterAbilityReturnCode::Success) {
        // Stored only on success, so after a failed start Exit has nothing to cancel.
        _ability = run.ability;
        return;
    }
    Engine::Debug::LogWarning(Engine::format("[RunAbilityState] failed to run ability {} for {}; code = {}",
                                             authored->ID(), actor->GetGameObject()->GetName(),
                                             ToString(run.returnCode)));
}

void RunAbilityState::Exit(bool forceExit) {
    // The reference is weak: an ability that is already gone is skipped.
    if (CharacterAbility* ability = _ability.Get()) ability->TryCancelAbility();
    _ability = nullptr;
    ActorState::Exit(forceExit);
}

} // namespace Veltra
