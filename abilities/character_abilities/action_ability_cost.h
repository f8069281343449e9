#pragma once

#include "engine/assets/asset.h"

#include <cstdint>
#include <string>

namespace Engine {
class ObjectVariables;
}

namespace Veltra {

class Actor;
class BaseActionAbility;

enum class AbilityCostPayer : std::int32_t { UserOfAbility = 0, TargetOfAbility = 1 };

// What an action ability costs one of the two actors it acts between.
class ActionAbilityCost : public Engine::AssetType<ActionAbilityCost> {
public:
    AbilityCostPayer WhoPaysAbilityCost = AbilityCostPayer::UserOfAbility;

    virtual bool CanPayCost(BaseActionAbility* /*ability*/, Actor* /*userOfAbility*/, Actor* /*targetOfAbility*/) {
        return true;
    }
    // Kinds take what they cost; the base takes nothing.
    virtual void ApplyCost(BaseActionAbility* /*ability*/, Actor* /*userOfAbility*/, Actor* /*targetOfAbility*/) {}
    // None, with an error, for a payer value that is neither.
    virtual Actor* GetPayerOfAbility(Actor* userOfAbility, Actor* targetOfAbility);
};

} // namespace Veltra

// Takes one from an integer graph variable of the payer: payable while it is above 0.
class ScriptGraphVariableAbilityCost
    : public Engine::AssetType<ScriptGraphVariableAbilityCost, Veltra::ActionAbilityCost> {
public:
    std::string _scriptGraphVariableName;

    bool CanPayCost(Veltra::BaseActionAbility* ability, Veltra::Actor* userOfAbility,
                    Veltra::Actor* targetOfAbility) override;
    void ApplyCost(Veltra::BaseActionAbility* ability, Veltra::Actor* userOfAbility,
                   Veltra::Actor* targetOfAbility) override;
    virtual Engine::ObjectVariables* GetPayerOfAbilityVariables(Veltra::Actor* userOfAbility,
                                                                Veltra::Actor* targetOfAbility);

private:
    // The payer's variables when they declare the name as an int; errors otherwise.
    Engine::ObjectVariables* CheckedVariables(Veltra::Actor* userOfAbility, Veltra::Actor* targetOfAbility);
};
