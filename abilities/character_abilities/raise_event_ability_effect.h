#pragma once

// Raises a game event with the target actor as its source and the target's object as its value.

#include "abilities/character_abilities/base_ability_effect.h"
#include "engine/assets/game_event.h"

class RaiseEventAbilityEffect : public Veltra::BaseAbilityEffect {
public:
    Engine::Weak<Engine::ObjectGameEvent> _eventToRaise;

    Engine::ObjectGameEvent* EventToRaise() const { return _eventToRaise.Get(); }
    void Play(Veltra::BaseActionAbility* ability, Veltra::Actor* target, Veltra::Actor* owner) override;
};
