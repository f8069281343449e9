#pragma once

// Fires an event wired on the effect.

#include "abilities/character_abilities/base_ability_effect.h"
#include "engine/assets/wired_event.h"

class WiredEventAbilityEffect : public Veltra::BaseAbilityEffect {
public:
    Engine::WiredEvent<> ToRaise;

    void Play(Veltra::BaseActionAbility* /*ability*/, Veltra::Actor* /*target*/, Veltra::Actor* /*owner*/) override { ToRaise.Invoke(); }
};
