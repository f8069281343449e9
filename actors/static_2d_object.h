#pragma once

#include "actors/base_2d_actor.h"

namespace Veltra {

class CharacterAbility;
class CharacterAbilityDefinition;

// The actor of fixed things: fields, machines, shelves, stands. Never grabbed, never turned,
// its layers stay as authored; it may still hold what is put on it. While enabled it runs its
// default ability, when it has one and an ability manager.
class Static2DObject : public Base2DActor {
public:
    // Set in the editor.
    Engine::Weak<CharacterAbilityDefinition> _defaultAbility;

    CharacterAbility* DefaultRunningAbility() const { return _defaultRunningAbility.Get(); }
    bool CanGrab() override { return false; }
    void UpdateSortingLayers(std::optional<std::int32_t> setSortingLayer, bool recurse) override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Weak<CharacterAbility> _defaultRunningAbility;
};

} // namespace Veltra
