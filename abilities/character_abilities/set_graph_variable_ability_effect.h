#pragma once

// Sets a graph variable of the target actor's object (one it declares) to the effect's value at
// every play, and fires onTriggered. A target without graph variables is left alone.

#include "abilities/character_abilities/base_ability_effect.h"
#include "engine/assets/wired_event.h"
#include "engine/math/color.h"
#include "engine/scripting/variable_value.h"

#include <string>

class SetGraphVariableAbilityEffect : public Veltra::BaseAbilityEffect {
public:
    std::string VariableName;
    Engine::WiredEvent<> onTriggered;

    virtual Engine::VariableValue VariableValue() const = 0;
    void Play(Veltra::BaseActionAbility* ability, Veltra::Actor* target, Veltra::Actor* owner) override;
};

class SetGraphVariableColorAbilityEffect : public SetGraphVariableAbilityEffect {
public:
    Engine::Color ColorToSet = Engine::Color::White();

    Engine::VariableValue VariableValue() const override { return ColorToSet; }
};
