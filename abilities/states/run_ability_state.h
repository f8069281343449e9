#pragma once

#include "actors/states/actor_state.h"

namespace Veltra {

class CharacterAbility;
class CharacterAbilityDefinition;

// Runs an ability of its actor for as long as it is the current state.
class RunAbilityState : public Engine::AssetType<RunAbilityState, ActorState> {
public:
    Engine::Weak<CharacterAbilityDefinition> _abilityDef;

    CharacterAbility* RunningAbility() const { return _ability.Get(); }
    void Enter() override;
    void Exit(bool forceExit) override;

private:
    Engine::Weak<CharacterAbility> _ability;
};

} // namespace Veltra
